#pragma once
// The sound catalogue by number: effect cues through `sonido`, the sound flag, the music that a
// scene starts, and the jingles of the end screens.

#include "platform/runtime.hpp"

namespace vorlen::core {

// Effect cues.
inline constexpr int kCueGemRemoved = 0;
inline constexpr int kCueLanding = 1;
inline constexpr int kCueGrenade = 2;
inline constexpr int kCuePanel = 3;
inline constexpr int kCueStart = 4;
inline constexpr int kCueSlash = 11;
inline constexpr int kCueCoin = 12;
inline constexpr int kCueDeathRay = 13;
// A button that cannot do what it shows: a locked node, a booster the coins do not reach.
inline constexpr int kCueRefused = 14;
// Music tracks.
inline constexpr int kMusicBoardA = 5;
inline constexpr int kMusicIntro = 6;  // musicaIntro
inline constexpr int kMusicBoardB = 7;
inline constexpr int kMusicaElegir = 8;  // musicaElegir
// Jingles, played directly (not through sonido) by the end screens.
inline constexpr int kSonidoWin = 9;
inline constexpr int kSonidoLose = 10;

inline constexpr int kSoundPriority = 10;

// Plays cue n once at priority 10 when the sound flag is on.
void sonido(platform::Runtime& rt, int cue);
// Switches the sound flag on.
void gestionSonido(platform::Runtime& rt);
// The music rule of a scene's start: a track that already plays goes on; otherwise whatever
// plays stops and the track starts, looping.
void startMusic(platform::Runtime& rt, int track);
// The jingles of the end screens: once, at priority 10, whatever the sound flag says.
void playJingle(platform::Runtime& rt, int jingle);
void stopJingles(platform::Runtime& rt);

}  // namespace vorlen::core
