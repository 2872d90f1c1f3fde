#pragma once
// The game's sound synthesizer: additive and FM voices, filtered noise and note sequences,
// rendered offline at build time into 16-bit mono WAV files. Everything is computed from the
// code alone (the noise has its own fixed seed), so every build writes the same sounds.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlen::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

inline std::size_t toSample(double seconds) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}

// Attack and release in seconds; the decay is the time constant in seconds of the fall from
// the peak to the sustain level.
struct Envelope {
    double attack = 0.01;
    double decay = 0.2;
    double sustain = 0.7;
    double release = 0.2;
};

// Level of a note `t` seconds after its start when it is held for `held` seconds; reaches
// exactly zero at held + release, with no step anywhere.
double envelopeAt(const Envelope& envelope, double t, double held);

// One sine of an additive voice: frequency ratio to the note, gain, and how fast (per
// second) it fades on its own, so that upper partials die before the fundamental.
struct Partial {
    double ratio = 1;
    double gain = 1;
    double fade = 0;
};

struct Instrument {
    std::vector<Partial> partials;  // up to 8; none: a plain sine
    Envelope envelope;
    // Phase modulation of every partial by a sine at note * fmRatio; the index falls from
    // fmIndex at a rate of fmFade per second (a bell's bright strike that mellows).
    double fmRatio = 0;
    double fmIndex = 0;
    double fmFade = 0;
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the frequency
    double vibratoDelay = 0;  // seconds before the vibrato fades in
    // A second copy of the voice, this many cents sharp, for width; 0 = none.
    double chorusCents = 0;
};

// Adds one note: `start` and `held` in seconds, pitch in hertz. The note sounds for held +
// release seconds; the buffer grows to hold it.
void addNote(Samples& out, double start, double held, double frequency, double gain,
             const Instrument& instrument);

// A deterministic noise source in [-1, 1).
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed | 1) {}
    double next();

private:
    std::uint64_t state_;
};

// A state-variable filter (trapezoidal form, stable at any cutoff), for sweeps.
class Filter {
public:
    struct Outputs {
        double low, band, high;
    };
    Outputs process(double input, double cutoffHz, double resonance);

private:
    double state1_ = 0;
    double state2_ = 0;
};

// Note sequences in text: tokens "E5:1" (a pitch held for beats), "A3+C4+E4:4" (a chord),
// "r:2" (a rest). Sharps and flats as "F#4", "Bb2".
struct Note {
    double startBeat;
    double beats;
    double frequency;
};
struct Sequence {
    std::vector<Note> notes;
    double beats = 0;  // total length, rests included
};
Sequence parseSequence(std::string_view text);
double pitchFrequency(std::string_view pitch);

// Renders a sequence. `legato` is the part of each note's length it is held before its
// release starts (1 = the full length).
void addSequence(Samples& out, const Sequence& sequence, double secondsPerBeat, double gain,
                 const Instrument& instrument, double legato = 0.9);

// Short linear fades at both ends, so that a file starts and ends at silence.
void fadeEnds(Samples& samples, double fadeInSeconds, double fadeOutSeconds);
// Adds two short echoes (a small room), without feedback so the tail is bounded.
void addRoom(Samples& samples, double wet);

// Loudness as broadcast meters measure it (ITU-R BS.1770: K-weighted, in LUFS), so that the
// sounds are matched by how loud they are heard, not by their peaks. Integrated: the whole
// file, gated. Momentary: the loudest 400 ms, for cues shorter than any gate.
double integratedLoudness(const Samples& samples);
double loudestMomentary(const Samples& samples);
// Scales to the given loudness; false (and nothing changed) if that would take the peak above
// 0.89 of full scale.
bool scaleToLoudness(Samples& samples, double measured, double target);

bool writeWav(const std::string& path, const Samples& samples);

}  // namespace vorlen::synth
