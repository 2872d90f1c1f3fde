/*
 * Sends sounds to the device's audio: effect cues depend on a flag in the match state, while music
 * and jingles bypass it.
 */
#include "core/present/sound.hpp"

#include "core/match_state.hpp"
#include "platform/audio.hpp"

namespace vorlen::core {

void sonido(platform::Runtime& rt, int cue) {
    if (matchState(rt).sonidoFX) rt.devices().audio.playSound(cue, kSoundPriority);
}

void gestionSonido(platform::Runtime& rt) { matchState(rt).sonidoFX = true; }

void startMusic(platform::Runtime& rt, int track) {
    platform::Audio& audio = rt.devices().audio;
    // Returning before the stop keeps a track unbroken when the next scene asks for the same one.
    if (audio.isPlaying(track)) return;
    audio.stopMusic();
    audio.playMusic(track);
}

void playJingle(platform::Runtime& rt, int jingle) {
    rt.devices().audio.playSound(jingle, kSoundPriority);
}

// Stops both jingles, so the caller need not know which one was played.
void stopJingles(platform::Runtime& rt) {
    rt.devices().audio.stopSound(kSonidoWin);
    rt.devices().audio.stopSound(kSonidoLose);
}

}  // namespace vorlen::core
