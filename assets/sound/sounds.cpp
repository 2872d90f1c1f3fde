// The game's sounds and music, and the build-time program that writes them:
//   vorlen_synth OUTDIR   writes OUTDIR/<name>.wav for every sound, then OUTDIR/sounds.txt.
// Cue and track numbers are the game's own; the game plays most sounds by number.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "synth.hpp"

namespace vorlen::synth {
namespace {

double secondsOf(std::size_t i) {
    return static_cast<double>(i) / kSampleRate;
}

// Exponential glide from `from` to `to` hertz over `seconds`, held at `to` afterwards.
double glide(double from, double to, double t, double seconds) {
    return from * std::pow(to / from, std::min(t / seconds, 1.0));
}

// ---- Effect cues -----------------------------------------------------------------------------

// Cue 0: a gem is removed. A quick upward pop under a short bell.
Samples gemRemoved() {
    Samples out(toSample(0.32), 0.0);
    double phase = 0;
    for (std::size_t i = 0; i < toSample(0.06); ++i) {
        const double t = secondsOf(i);
        phase += glide(700, 1500, t, 0.018) / kSampleRate;
        out[i] +=
            0.45 * std::min(1.0, t / 0.001) * std::exp(-t / 0.014) * std::sin(2 * kPi * phase);
    }
    Instrument bell;
    bell.partials = {{1, 1, 0}, {2.76, 0.3, 22}, {5.4, 0.12, 45}};
    bell.envelope = {0.002, 0.085, 0.0, 0.05};
    addNote(out, 0.004, 0.24, pitchFrequency("E6"), 0.55, bell);
    return out;
}

// Cue 1: a falling piece lands. A soft low knock with a dull tick on top.
Samples pieceLands() {
    Samples out(toSample(0.16), 0.0);
    Noise noise(11);
    Filter dull;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsOf(i);
        phase += glide(175, 92, t, 0.045) / kSampleRate;
        const double knock =
            std::min(1.0, t / 0.002) * std::exp(-t / 0.035) * std::sin(2 * kPi * phase);
        const double tick = dull.process(noise.next(), 1400, 0.7).low * std::exp(-t / 0.006);
        out[i] = 0.8 * knock + 0.35 * tick;
    }
    return out;
}

// Cue 2: a grenade blast. Noise whose brightness falls fast, over a deep thump.
Samples grenadeBlast() {
    Samples out(toSample(0.9), 0.0);
    Noise noise(22);
    Filter body;
    Filter rumble;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsOf(i);
        const double attack = std::min(1.0, t / 0.003);
        const double cutoff = 200 + 5200 * std::exp(-t / 0.11);
        const double burst = body.process(noise.next(), cutoff, 0.8).low * std::exp(-t / 0.22);
        const double low = rumble.process(noise.next(), 140, 0.9).low * std::exp(-t / 0.35);
        phase += glide(92, 36, t, 0.3) / kSampleRate;
        const double thump = std::exp(-t / 0.17) * std::sin(2 * kPi * phase);
        out[i] = attack * (0.9 * burst + 1.6 * low + 0.9 * thump);
    }
    fadeEnds(out, 0, 0.15);
    return out;
}

// Cue 3: a panel opens, closes or confirms. A soft breath of noise with a round blip.
Samples panelWhoosh() {
    Samples out(toSample(0.3), 0.0);
    Noise noise(33);
    Filter air;
    const double span = 0.22;
    for (std::size_t i = 0; i < toSample(span); ++i) {
        const double t = secondsOf(i);
        const double swell = std::sin(kPi * t / span);
        const double cutoff = 450 + 2300 * swell;
        out[i] += 0.55 * swell * swell * air.process(noise.next(), cutoff, 1.4).band;
    }
    Instrument blip;
    blip.partials = {{1, 1, 0}, {2, 0.15, 20}};
    blip.envelope = {0.004, 0.035, 0.0, 0.04};
    addNote(out, 0.1, 0.12, pitchFrequency("A5"), 0.3, blip);
    return out;
}

// Cue 4: a tap that starts something. A crisp click and a bright two-partial chime.
Samples tapChime() {
    Samples out(toSample(0.26), 0.0);
    Noise noise(44);
    Filter crisp;
    for (std::size_t i = 0; i < toSample(0.01); ++i) {
        const double t = secondsOf(i);
        out[i] += 0.22 * crisp.process(noise.next(), 3500, 0.7).high * std::exp(-t / 0.002);
    }
    Instrument chime;
    chime.partials = {{1, 1, 0}, {1.5, 0.45, 12}, {3, 0.18, 35}};
    chime.envelope = {0.0015, 0.06, 0.0, 0.04};
    addNote(out, 0.002, 0.2, pitchFrequency("G6"), 0.5, chime);
    return out;
}

// Cue 11: a scimitar slash. Resonant noise swept up fast and cut off, like air parted.
Samples scimitarSlash() {
    Samples out(toSample(0.34), 0.0);
    Noise noise(111);
    Filter edge;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsOf(i);
        const double cutoff =
            t < 0.16 ? glide(700, 7000, t, 0.16) : glide(7000, 2500, t - 0.16, 0.15);
        const double level = t < 0.035 ? t / 0.035 : std::exp(-(t - 0.035) / 0.075);
        const auto filtered = edge.process(noise.next(), cutoff, 2.6);
        out[i] = level * (filtered.band + 0.25 * filtered.high);
    }
    fadeEnds(out, 0, 0.05);
    return out;
}

// Cue 12: a coin is gained or spent. Two bright notes, a fourth apart, the second ringing.
Samples coinDing() {
    Samples out;
    Instrument ding;
    ding.partials = {{1, 1, 0}, {2, 0.35, 8}, {3, 0.18, 16}, {4, 0.08, 26}};
    ding.envelope = {0.002, 0.15, 0.3, 0.03};
    addNote(out, 0.0, 0.07, pitchFrequency("B5"), 0.5, ding);
    ding.envelope = {0.002, 0.18, 0.0, 0.14};
    addNote(out, 0.075, 0.34, pitchFrequency("E6"), 0.55, ding);
    return out;
}

// Cue 14: a button that can do nothing now is pressed. Two soft low notes, the second a
// semitone below the first: a gentle "no", quieter in colour than any confirming cue.
Samples refusedKnock() {
    Samples out;
    Instrument knock;
    knock.partials = {{1, 1, 0}, {2, 0.25, 10}, {3, 0.1, 20}};
    knock.envelope = {0.003, 0.07, 0.0, 0.05};
    addNote(out, 0.0, 0.09, pitchFrequency("E4"), 0.55, knock);
    addNote(out, 0.11, 0.12, pitchFrequency("D#4"), 0.55, knock);
    return out;
}

// Cue 13: a death ray is fired. A buzzing tone that dives, warbling as it falls.
Samples deathRay() {
    Samples out(toSample(0.62), 0.0);
    Filter tame;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsOf(i);
        const double warble = 1 + 0.06 * std::sin(2 * kPi * 32 * t);
        phase += glide(1800, 140, t, 0.5) * warble / kSampleRate;
        phase -= std::floor(phase);
        double tone = 0;
        for (int h = 1; h <= 6; ++h) tone += std::sin(2 * kPi * h * phase) / h;
        const double level =
            std::min(1.0, t / 0.005) * (t < 0.4 ? 1.0 : std::exp(-(t - 0.4) / 0.06));
        out[i] = level * tame.process(tone, 4200, 0.7).low;
    }
    fadeEnds(out, 0, 0.04);
    return out;
}

// ---- Jingles ---------------------------------------------------------------------------------

Instrument jingleBell() {
    Instrument bell;
    bell.partials = {{1, 1, 0}, {2, 0.3, 3}, {3, 0.12, 6}, {4.2, 0.05, 14}};
    bell.fmRatio = 1;
    bell.fmIndex = 0.8;
    bell.fmFade = 5;
    bell.envelope = {0.004, 0.35, 0.4, 0.45};
    return bell;
}

// The match is won: a rising C major arpeggio that opens onto a ringing chord.
Samples sonidoWin() {
    Samples out;
    const Instrument bell = jingleBell();
    const char* rising[] = {"C5", "E5", "G5", "C6"};
    for (int n = 0; n < 4; ++n) addNote(out, 0.13 * n, 0.14, pitchFrequency(rising[n]), 0.45, bell);
    for (const char* pitch : {"C5", "E5", "G5", "C6"})
        addNote(out, 0.56, 0.95, pitchFrequency(pitch), 0.26, bell);
    Instrument sparkle = bell;
    sparkle.envelope = {0.002, 0.1, 0.0, 0.1};
    addNote(out, 0.6, 0.2, pitchFrequency("G6"), 0.15, sparkle);
    addNote(out, 0.72, 0.25, pitchFrequency("C7"), 0.12, sparkle);
    Instrument bass;
    bass.partials = {{1, 1, 0}, {2, 0.3, 2}};
    bass.envelope = {0.01, 0.5, 0.5, 0.4};
    addNote(out, 0.56, 0.95, pitchFrequency("C3"), 0.4, bass);
    addRoom(out, 0.3);
    fadeEnds(out, 0, 0.02);
    return out;
}

// The match is lost: a falling A minor phrase that sinks onto a low chord.
Samples sonidoLose() {
    Samples out;
    Instrument soft;
    soft.partials = {{1, 1, 0}, {2, 0.2, 2}, {3, 0.06, 4}};
    soft.envelope = {0.02, 0.4, 0.6, 0.35};
    soft.vibratoHz = 4.5;
    soft.vibratoDepth = 0.004;
    soft.vibratoDelay = 0.15;
    const char* falling[] = {"E5", "C5", "B4", "A4"};
    const double starts[] = {0.0, 0.3, 0.6, 0.9};
    for (int n = 0; n < 4; ++n)
        addNote(out, starts[n], 0.26, pitchFrequency(falling[n]), 0.45, soft);
    Instrument low = soft;
    low.envelope = {0.04, 0.6, 0.5, 0.5};
    for (const char* pitch : {"A3", "C4", "E4"})
        addNote(out, 1.2, 0.35, pitchFrequency(pitch), 0.22, low);
    addNote(out, 1.2, 0.35, pitchFrequency("A2"), 0.3, low);
    addRoom(out, 0.3);
    fadeEnds(out, 0, 0.02);
    return out;
}

// ---- Music -----------------------------------------------------------------------------------

// A piece in three sections of eight bars, A B A': the A' ends on the dominant with a line
// that leads into the first note of A, so the piece runs round without an end.
struct Track {
    double bpm;
    std::string melody;
    std::string bass;
    std::string pad;  // one chord a bar; also the source of the arpeggio
    Instrument lead;
    double arpGain;  // 0 = no arpeggio
};

Instrument padVoice() {
    Instrument pad;
    pad.partials = {{1, 1, 0}, {2, 0.3, 0}, {3, 0.08, 0}};
    pad.envelope = {0.5, 1.2, 0.8, 0.7};
    pad.chorusCents = 7;
    return pad;
}

Instrument bassVoice() {
    Instrument bass;
    bass.partials = {{1, 1, 0}, {2, 0.35, 2}, {3, 0.1, 4}};
    bass.envelope = {0.012, 0.4, 0.6, 0.15};
    return bass;
}

Instrument pluckVoice() {
    Instrument pluck;
    pluck.partials = {{1, 1, 0}, {2, 0.4, 6}, {3, 0.15, 12}};
    pluck.envelope = {0.003, 0.18, 0.0, 0.08};
    return pluck;
}

Instrument electricPiano() {
    Instrument piano;
    piano.partials = {{1, 1, 0}, {2, 0.25, 3}, {3, 0.08, 6}};
    piano.fmRatio = 1;
    piano.fmIndex = 0.9;
    piano.fmFade = 4;
    piano.envelope = {0.008, 0.5, 0.45, 0.3};
    piano.vibratoHz = 5;
    piano.vibratoDepth = 0.003;
    piano.vibratoDelay = 0.25;
    return piano;
}

Instrument softFlute() {
    Instrument flute;
    flute.partials = {{1, 1, 0}, {2, 0.15, 0}, {3, 0.05, 0}};
    flute.envelope = {0.06, 0.3, 0.8, 0.25};
    flute.vibratoHz = 5;
    flute.vibratoDepth = 0.004;
    flute.vibratoDelay = 0.2;
    return flute;
}

Instrument marimba() {
    Instrument mallet;
    mallet.partials = {{1, 1, 0}, {4, 0.25, 25}, {10, 0.05, 60}};
    mallet.envelope = {0.002, 0.3, 0.0, 0.12};
    return mallet;
}

// Eighth notes over each chord of the pad, up an octave, in a rocking up-down pattern.
Sequence arpeggioOf(const Sequence& pad) {
    std::map<double, std::vector<double>> chords;
    std::map<double, double> lengths;
    for (const Note& note : pad.notes) {
        chords[note.startBeat].push_back(note.frequency * 2);
        lengths[note.startBeat] = note.beats;
    }
    static constexpr int kPattern[] = {0, 1, 2, 1};
    Sequence arp;
    arp.beats = pad.beats;
    for (auto& [start, tones] : chords) {
        std::sort(tones.begin(), tones.end());
        const int steps = static_cast<int>(lengths[start] * 2);
        for (int step = 0; step < steps; ++step) {
            const int index = kPattern[step % 4] % static_cast<int>(tones.size());
            arp.notes.push_back({start + step * 0.5, 0.5, tones[index]});
        }
    }
    return arp;
}

// Music lasts at least this long before it repeats, so that the loop is not heard as one.
constexpr double kShortestTrackSeconds = 60;

// A piece that loops: every line lasts the same number of beats, and what still rings at the
// end (the last notes' release, the room) sounds over the start, as it does when the mixer
// goes round. The last sample thus leads into the first like any two neighbours: no fade, no
// silence, no seam.
Samples renderTrack(const Track& track) {
    const double secondsPerBeat = 60.0 / track.bpm;
    const Sequence melody = parseSequence(track.melody);
    const Sequence bass = parseSequence(track.bass);
    const Sequence pad = parseSequence(track.pad);
    if (melody.beats != bass.beats || melody.beats != pad.beats)
        throw std::runtime_error("music lines of different lengths");
    if (melody.beats * secondsPerBeat < kShortestTrackSeconds)
        throw std::runtime_error("a music track shorter than a minute");
    const std::size_t loop = toSample(melody.beats * secondsPerBeat);

    Samples out(loop, 0.0);
    addSequence(out, pad, secondsPerBeat, 0.11, padVoice(), 1.0);
    addSequence(out, bass, secondsPerBeat, 0.32, bassVoice(), 0.92);
    if (track.arpGain > 0)
        addSequence(out, arpeggioOf(pad), secondsPerBeat, track.arpGain, pluckVoice(), 0.8);
    addSequence(out, melody, secondsPerBeat, 0.3, track.lead, 0.92);
    addRoom(out, 0.28);

    if (out.size() > 2 * loop) throw std::runtime_error("a note rings longer than the piece");
    for (std::size_t i = loop; i < out.size(); ++i) out[i - loop] += out[i];
    out.resize(loop);
    // The file turns a quarter beat before the top, inside the held note that leads back in,
    // not on the downbeat's attack: the turn falls where the sound is steady, and the first
    // play opens with a touch of that lead-in.
    const std::size_t leadIn = toSample(secondsPerBeat / 4);
    std::rotate(out.begin(), out.begin() + static_cast<long>(loop - leadIn), out.end());
    return out;
}

// Track 6, the title: warm and inviting, C major.
Samples musicaIntro() {
    const std::string melodyA =
        "E5:1 G5:1 C6:1.5 B5:0.5 | A5:2 E5:1 C5:1 | F5:1 A5:1 C6:1 A5:1 | G5:3 r:1 |"
        "E5:1 G5:1 E5:1 D5:1 | C5:1.5 D5:0.5 E5:2 | D5:1 F5:1 A5:1 G5:1 | D5:2 r:2 |";
    const std::string melodyB =
        "A5:1.5 G5:0.5 E5:1 C5:1 | F5:2 A5:1 G5:1 | E5:1 D5:1 C5:1 E5:1 | D5:3 G4:1 |"
        "A4:1 C5:1 E5:1.5 D5:0.5 | F5:1 E5:1 D5:1 C5:1 | B4:1 C5:1 D5:1 F5:1 | E5:2 D5:2 |";
    const std::string melodyA2 =
        "E5:1 G5:1 C6:1.5 B5:0.5 | A5:2 E5:1 C5:1 | F5:1 A5:1 C6:1 A5:1 | G5:3 E5:1 |"
        "F5:1 E5:1 D5:1 C5:1 | A4:1.5 B4:0.5 C5:2 | D5:1 F5:1 A5:1 G5:1 | D5:1.5 C5:0.5 B4:1 D5:1";
    const std::string bassA =
        "C3:2 G2:2 | A2:2 E2:2 | F2:2 C3:2 | G2:2 D3:2 |"
        "C3:2 G2:2 | A2:2 E3:2 | D3:2 F2:2 | G2:2 D3:2 |";
    const std::string bassB =
        "A2:2 E3:2 | F2:2 C3:2 | C3:2 G2:2 | G2:2 D3:2 |"
        "A2:2 E3:2 | F2:2 A2:2 | G2:2 B2:2 | G2:2 D3:2 |";
    const std::string bassA2 =
        "C3:2 G2:2 | A2:2 E2:2 | F2:2 C3:2 | G2:2 D3:2 |"
        "F2:2 C3:2 | A2:2 E3:2 | D3:2 F2:2 | G2:2 B2:2";
    const std::string padA =
        "C4+E4+G4:4 | A3+C4+E4:4 | F3+A3+C4:4 | G3+B3+D4:4 |"
        "C4+E4+G4:4 | A3+C4+E4:4 | D4+F4+A4:4 | G3+B3+D4:4 |";
    const std::string padB =
        "A3+C4+E4:4 | F3+A3+C4:4 | C4+E4+G4:4 | G3+B3+D4:4 |"
        "A3+C4+E4:4 | F3+A3+C4:4 | G3+B3+F4:4 | G3+B3+D4:4 |";
    const std::string padA2 =
        "C4+E4+G4:4 | A3+C4+E4:4 | F3+A3+C4:4 | G3+B3+D4:4 |"
        "F3+A3+C4:4 | A3+C4+E4:4 | D4+F4+A4:4 | G3+B3+D4:4";
    return renderTrack({84, melodyA + melodyB + melodyA2, bassA + bassB + bassA2,
                        padA + padB + padA2, electricPiano(), 0});
}

// Track 8, the menus: light and gently bouncing, F major.
Samples musicaElegir() {
    const std::string melodyA =
        "C5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 A5:1 | D5:1 F5:0.5 A5:0.5 D6:1.5 C6:0.5 |"
        "Bb5:1 A5:0.5 G5:0.5 F5:1 D5:1 | E5:1 G5:1 C6:2 |"
        "A5:0.5 G5:0.5 F5:1 C5:1 F5:1 | A5:1.5 G5:0.5 F5:1 D5:1 |"
        "D5:0.5 F5:0.5 Bb5:1 A5:1 G5:1 | E5:1 G5:1.5 r:1.5 |";
    const std::string melodyB =
        "Bb4:1 D5:1 G5:1.5 F5:0.5 | E5:1 G5:0.5 E5:0.5 C5:2 |"
        "C5:0.5 E5:0.5 A5:1 G5:1 E5:1 | F5:1.5 E5:0.5 D5:2 |"
        "D5:0.5 G5:0.5 Bb5:1 A5:1 G5:1 | G5:1 E5:1 C5:1 E5:1 |"
        "F5:1 A5:1 C6:1 A5:1 | G5:2 E5:1 C5:1 |";
    const std::string melodyA2 =
        "C5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 A5:1 | D5:1 F5:0.5 A5:0.5 D6:1.5 C6:0.5 |"
        "Bb5:1 A5:0.5 G5:0.5 F5:1 D5:1 | E5:1 G5:1 C6:2 |"
        "A5:0.5 G5:0.5 F5:1 C5:1 F5:1 | A5:1.5 G5:0.5 F5:1 D5:1 |"
        "D5:0.5 F5:0.5 Bb5:1 A5:1 G5:1 | E5:1 G5:1 Bb5:1 G5:0.5 E5:0.5";
    const std::string bassA =
        "F2:1 C3:1 F2:1 C3:1 | D2:1 A2:1 D3:1 A2:1 | Bb1:1 F2:1 Bb2:1 F2:1 |"
        "C2:1 G2:1 C3:1 G2:1 | F2:1 C3:1 F2:1 C3:1 | D2:1 A2:1 D3:1 A2:1 |"
        "Bb1:1 F2:1 Bb2:1 F2:1 | C2:1 G2:1 C3:1 G2:1 |";
    const std::string bassB =
        "G2:1 D3:1 G2:1 D3:1 | C2:1 G2:1 C3:1 G2:1 | A2:1 E3:1 A2:1 E3:1 |"
        "D2:1 A2:1 D3:1 A2:1 | G2:1 D3:1 G2:1 D3:1 | C2:1 G2:1 C3:1 G2:1 |"
        "F2:1 C3:1 F2:1 C3:1 | C2:1 G2:1 C3:1 E2:1 |";
    const std::string padA =
        "F3+A3+C4:4 | F3+A3+D4:4 | F3+Bb3+D4:4 | E3+G3+C4:4 |"
        "F3+A3+C4:4 | F3+A3+D4:4 | F3+Bb3+D4:4 | E3+G3+C4:4 |";
    const std::string padB =
        "G3+Bb3+D4:4 | G3+C4+E4:4 | A3+C4+E4:4 | F3+A3+D4:4 |"
        "G3+Bb3+D4:4 | G3+C4+E4:4 | F3+A3+C4:4 | E3+G3+C4:4 |";
    std::string bassA2 = bassA, padA2 = padA;
    bassA2.pop_back();
    padA2.pop_back();
    return renderTrack({92, melodyA + melodyB + melodyA2, bassA + bassB + bassA2,
                        padA + padB + padA2, marimba(), 0});
}

// Track 5, board music A: calm and focused, D minor.
Samples musica5() {
    const std::string melodyA =
        "A4:2 D5:1 E5:1 | F5:3 D5:1 | C5:2 A4:1 C5:1 | E5:2 G5:1 E5:1 |"
        "F5:2 E5:1 D5:1 | D5:2 F5:1 Bb5:1 | A5:1.5 G5:0.5 F5:1 D5:1 | E5:2 C#5:0.5 r:1.5 |";
    const std::string melodyB =
        "C5:1 F5:1 A5:2 | G5:1.5 E5:0.5 C5:2 | D5:1 F5:1 A5:1.5 G5:0.5 | E5:3 C5:1 |"
        "D5:1 F5:1 Bb5:2 | A5:1 F5:1 C5:2 | Bb4:1 D5:1 G5:1 F5:1 | E5:2 A4:2 |";
    const std::string melodyA2 =
        "A4:2 D5:1 E5:1 | F5:3 D5:1 | C5:2 A4:1 C5:1 | E5:2 G5:1 E5:1 |"
        "F5:2 E5:1 D5:1 | D5:2 F5:1 Bb5:1 | A5:1.5 G5:0.5 F5:1 D5:1 |"
        "E5:1 C#5:1 E5:1 C#5:0.5 B4:0.5";
    const std::string bassA =
        "D3:2 A2:2 | Bb2:2 F2:2 | F2:2 C3:2 | C3:2 G2:2 |"
        "D3:2 A2:2 | Bb2:2 F2:2 | G2:2 D3:2 | A2:2 E2:2 |";
    const std::string bassB =
        "F2:2 C3:2 | C3:2 G2:2 | D3:2 A2:2 | A2:2 E2:2 |"
        "Bb2:2 F2:2 | F2:2 C3:2 | G2:2 D3:2 | A2:2 C#3:2 |";
    const std::string padA =
        "D3+F3+A3:4 | D3+F3+Bb3:4 | C3+F3+A3:4 | C3+E3+G3:4 |"
        "D3+F3+A3:4 | D3+F3+Bb3:4 | D3+G3+Bb3:4 | C#3+E3+A3:4 |";
    const std::string padB =
        "C3+F3+A3:4 | C3+E3+G3:4 | D3+F3+A3:4 | C3+E3+A3:4 |"
        "D3+F3+Bb3:4 | C3+F3+A3:4 | D3+G3+Bb3:4 | C#3+E3+G3:4 |";
    std::string bassA2 = bassA, padA2 = padA;
    bassA2.pop_back();
    padA2.pop_back();
    return renderTrack({88, melodyA + melodyB + melodyA2, bassA + bassB + bassA2,
                        padA + padB + padA2, softFlute(), 0.07});
}

// Track 7, board music B (most boards): unhurried and bright, G major.
Samples musica7() {
    const std::string melodyA =
        "B4:1 D5:1 G5:2 | E5:1.5 F#5:0.5 G5:1 B4:1 | C5:1 E5:1 G5:1.5 E5:0.5 | F#5:2 D5:2 |"
        "G5:1 A5:1 B5:2 | F#5:1.5 D5:0.5 B4:2 | C5:1 E5:1 A5:1 G5:1 | F#5:1 E5:0.5 D5:1 r:1.5 |";
    const std::string melodyB =
        "G5:1 F#5:1 E5:2 | E5:1 G5:1 C6:1.5 B5:0.5 | B5:1 A5:1 G5:1 D5:1 | F#5:2 A5:2 |"
        "G5:1 B5:1 E5:2 | E5:1 D5:1 C5:1 E5:1 | A4:1 C5:1 E5:1 G5:1 | F#5:3 D5:1 |";
    const std::string melodyA2 =
        "B4:1 D5:1 G5:2 | E5:1.5 F#5:0.5 G5:1 B4:1 | C5:1 E5:1 G5:1.5 E5:0.5 | F#5:2 D5:2 |"
        "G5:1 A5:1 B5:2 | F#5:1.5 D5:0.5 B4:2 | C5:1 E5:1 A5:1 G5:1 | F#5:1 E5:0.5 D5:1.5 A4:1";
    const std::string bassA =
        "G2:2 D3:2 | E2:2 B2:2 | C3:2 G2:2 | D3:2 A2:2 |"
        "G2:2 D3:2 | B2:2 F#2:2 | C3:2 G2:2 | D3:2 A2:2 |";
    const std::string bassB =
        "E2:2 B2:2 | C3:2 G2:2 | G2:2 D3:2 | D3:2 A2:2 |"
        "E2:2 B2:2 | C3:2 G2:2 | A2:2 E3:2 | D3:2 F#2:2 |";
    const std::string padA =
        "G3+B3+D4:4 | G3+B3+E4:4 | G3+C4+E4:4 | F#3+A3+D4:4 |"
        "G3+B3+D4:4 | F#3+B3+D4:4 | G3+C4+E4:4 | F#3+A3+D4:4 |";
    const std::string padB =
        "G3+B3+E4:4 | G3+C4+E4:4 | G3+B3+D4:4 | F#3+A3+D4:4 |"
        "G3+B3+E4:4 | G3+C4+E4:4 | A3+C4+E4:4 | F#3+A3+C4:4 |";
    std::string bassA2 = bassA, padA2 = padA;
    bassA2.pop_back();
    padA2.pop_back();
    return renderTrack({76, melodyA + melodyB + melodyA2, bassA + bassB + bassA2,
                        padA + padB + padA2, electricPiano(), 0.06});
}

struct SoundDesign {
    int id;
    const char* name;
    bool music;
    std::function<Samples()> render;
};

// Every cue is heard as loud as every other at its loudest moment, and every track as loud as
// every other over its length; the music sits below the cues so that they stay clear over it.
constexpr double kCueLufs = -19;    // the loudest 400 ms
constexpr double kMusicLufs = -22;  // integrated over the loop

const std::vector<SoundDesign>& designs() {
    static const std::vector<SoundDesign> all = {
        {0, "cue0", false, gemRemoved},
        {1, "cue1", false, pieceLands},
        {2, "cue2", false, grenadeBlast},
        {3, "cue3", false, panelWhoosh},
        {4, "cue4", false, tapChime},
        {5, "musica5", true, musica5},
        {6, "musicaIntro", true, musicaIntro},
        {7, "musica7", true, musica7},
        {8, "musicaElegir", true, musicaElegir},
        {9, "sonidoWin", false, sonidoWin},
        {10, "sonidoLose", false, sonidoLose},
        {11, "cue11", false, scimitarSlash},
        {12, "cue12", false, coinDing},
        {13, "cue13", false, deathRay},
        {14, "cue14", false, refusedKnock},
    };
    return all;
}

// Game frames (30 a second) a sound lasts, rounded up so the game never thinks it finished
// while the mixer still plays it.
long framesOf(std::size_t samples) {
    return static_cast<long>((samples * 30 + kSampleRate - 1) / kSampleRate);
}

int run(const std::string& folder) {
    std::filesystem::create_directories(folder);
    std::string manifest =
        "# Written by vorlen_synth. id name file frames music|cue; frames at 30 a second.\n";
    for (const SoundDesign& design : designs()) {
        Samples samples = design.render();
        // Every file starts and ends at silence: no click when a sound starts, ends or is cut.
        if (!design.music) fadeEnds(samples, 0.0005, 0.008);
        const double measured =
            design.music ? integratedLoudness(samples) : loudestMomentary(samples);
        if (!scaleToLoudness(samples, measured, design.music ? kMusicLufs : kCueLufs)) {
            std::fprintf(stderr, "vorlen_synth: %s would clip at its loudness\n", design.name);
            return 1;
        }
        const std::string file = std::string(design.name) + ".wav";
        if (!writeWav(folder + "/" + file, samples)) {
            std::fprintf(stderr, "vorlen_synth: cannot write %s/%s\n", folder.c_str(),
                         file.c_str());
            return 1;
        }
        manifest += std::to_string(design.id) + " " + design.name + " " + file + " " +
                    std::to_string(framesOf(samples.size())) + " " +
                    (design.music ? "music" : "cue") + "\n";
    }
    // The manifest is the build's mark that the sounds are done: it is written last, whole.
    const std::string temporary = folder + "/sounds.txt.tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out || std::fwrite(manifest.data(), 1, manifest.size(), out) != manifest.size() ||
        std::fclose(out) != 0 ||
        std::rename(temporary.c_str(), (folder + "/sounds.txt").c_str()) != 0) {
        std::fprintf(stderr, "vorlen_synth: cannot write %s/sounds.txt\n", folder.c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace vorlen::synth

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorlen_synth OUTDIR\n");
        return 2;
    }
    try {
        return vorlen::synth::run(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlen_synth: %s\n", error.what());
        return 1;
    }
}
