/*
 * Turns notes written as text, or single notes, into sound and stores it as 16-bit mono WAV. Notes
 * are added into one growing buffer of doubles, so chords, overlapping releases and separate lines
 * mix by plain addition. Echoes and fades then work on that buffer in place. Loudness is measured
 * last, since these steps change it, and the result goes to the scaling step, which must succeed
 * before the file is written. The noise source and the filters carry state from sample to sample,
 * so each needs its own instance per signal; the sine table is shared and only read.
 */
#include "synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace vorlen::synth {

namespace {

// sin(2 pi turns) from a table with linear interpolation: its error (under 1e-6) is far below
// one step of 16-bit audio, and it keeps a full build of the sounds within a few seconds even
// in an unoptimised build.
constexpr int kSineSize = 4096;
// The extra entry at the end repeats the start of the cycle, so that interpolating from the last
// step can read its right-hand neighbour without wrapping the index.
struct SineTable {
    double values[kSineSize + 1];
    SineTable() {
        for (int i = 0; i <= kSineSize; ++i) values[i] = std::sin(2 * kPi * i / kSineSize);
    }
};
const SineTable kSineTable;

// Takes negative turns too, which frequency modulation produces. The cast truncates toward zero,
// so a negative value needs one more step down to reach its floor: -0.25 gives whole = -1,
// position 0.75 * 4096 = 3072, and the table's value there is -1.
inline double sineOfTurns(double turns) {
    long whole = static_cast<long>(turns);
    if (turns < whole) --whole;
    const double position = (turns - whole) * kSineSize;
    const int index = static_cast<int>(position);
    const double* at = kSineTable.values + index;
    return at[0] + (at[1] - at[0]) * (position - index);
}

}  // namespace

// The level at t seconds into a note whose key is held for `held` seconds: a linear attack, an
// exponential fall toward the sustain level, then the release. A zero attack, decay or release
// skips its stage without dividing by zero.
double envelopeAt(const Envelope& envelope, double t, double held) {
    if (t < 0) return 0;
    auto sustained = [&](double at) {
        if (at < envelope.attack) return at / envelope.attack;
        const double since = at - envelope.attack;
        const double fall = envelope.decay > 0 ? std::exp(-since / envelope.decay) : 0;
        return envelope.sustain + (1 - envelope.sustain) * fall;
    };
    if (t < held) return sustained(t);
    // The release starts from the level reached at `held`, not from the sustain level, so a note
    // let go during its attack does not jump. With held 0.01 and attack 0.02 it starts from 0.5.
    const double into = t - held;
    if (into >= envelope.release) return 0;
    // A squared ramp: the level leaves its held value smoothly and lands softly on zero.
    const double left = 1 - into / envelope.release;
    return sustained(held) * left * left;
}

// Mixes one note into `out`, adding to what is there. The buffer grows to hold the note and its
// release but never shrinks, so notes may be added in any order.
void addNote(Samples& out, double start, double held, double frequency, double gain,
             const Instrument& instrument) {
    const std::size_t first = toSample(start);
    const std::size_t length = toSample(held + instrument.envelope.release) + 1;
    if (out.size() < first + length) out.resize(first + length, 0.0);

    // An instrument without partials sounds as one default partial.
    static const std::vector<Partial> kSine = {Partial{}};
    const std::vector<Partial>& partials =
        instrument.partials.empty() ? kSine : instrument.partials;
    // Chorus splits the note into two copies, the second detuned upward. Each gets half the gain,
    // so together they peak no higher than one. At 7 cents, 440 Hz is paired with about 441.8 Hz,
    // and the two beat a little under twice a second.
    const int copies = instrument.chorusCents != 0 ? 2 : 1;
    // The per-partial arrays below hold eight entries; further partials are ignored.
    const std::size_t count = std::min<std::size_t>(partials.size(), 8);
    for (int copy = 0; copy < copies; ++copy) {
        const double pitch =
            frequency * (copy == 0 ? 1.0 : std::pow(2.0, instrument.chorusCents / 1200.0));
        const double copyGain = gain / copies;
        double phases[8] = {};
        double steps[8] = {};
        double gains[8] = {};
        // Fades run as per-sample factors: the same curves as exp(-fade * t), far cheaper.
        double fades[8] = {};
        double fadeSteps[8] = {};
        for (std::size_t p = 0; p < count; ++p) {
            steps[p] = pitch * partials[p].ratio / kSampleRate;
            // Partials above the Nyquist limit would fold back as noise.
            gains[p] = pitch * partials[p].ratio < kSampleRate / 2.0 ? partials[p].gain : 0;
            fades[p] = 1;
            fadeSteps[p] = std::exp(-partials[p].fade / kSampleRate);
        }
        double index = instrument.fmIndex;
        const double indexStep = std::exp(-instrument.fmFade / kSampleRate);
        const double modulatorStep = pitch * instrument.fmRatio / kSampleRate;
        double modulatorPhase = 0;
        // Taken after the resize above, which may have moved the buffer.
        double* target = out.data() + first;
        for (std::size_t i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double level = envelopeAt(instrument.envelope, t, held);
            // Vibrato scales every phase step, the modulator's included, so the ratios between the
            // partials hold while the pitch moves. It grows to full depth over 0.3 s after its
            // delay rather than setting in at once.
            double bend = 1;
            if (instrument.vibratoDepth > 0 && t > instrument.vibratoDelay) {
                const double rise = std::min(1.0, (t - instrument.vibratoDelay) / 0.3);
                bend += instrument.vibratoDepth * rise * sineOfTurns(instrument.vibratoHz * t);
            }
            double modulationTurns = 0;  // the index is in radians, the phases in turns
            // The modulator shifts the phase of each partial by the same amount. Its index shrinks
            // with every sample, so a note starts bright and grows plainer. With an index of zero
            // the whole step is skipped.
            if (index > 0) {
                modulationTurns = index * sineOfTurns(modulatorPhase) / (2 * kPi);
                index *= indexStep;
                modulatorPhase += modulatorStep * bend;
                if (modulatorPhase >= 1) modulatorPhase -= 1;
            }
            double value = 0;
            for (std::size_t p = 0; p < count; ++p) {
                value += gains[p] * fades[p] * sineOfTurns(phases[p] + modulationTurns);
                fades[p] *= fadeSteps[p];
                phases[p] += steps[p] * bend;
                if (phases[p] >= 1) phases[p] -= 1;
            }
            target[i] += copyGain * level * value;
        }
    }
}

// Returns values from -1 up to but not including 1: the top 53 bits times 2^-52 lie in [0, 2),
// then 1 is taken off. The state must not be zero, because the shifts would keep it zero for good.
double Noise::next() {
    // xorshift64*: plenty for audio, and the same on every machine.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t value = state_ * 0x2545F4914F6CDD1DULL;
    return static_cast<double>(value >> 11) * 0x1.0p-52 - 1.0;
}

// A state-variable filter that gives low, band and high outputs from one pass. The coefficients
// are worked out anew on each call, so a caller can sweep the cutoff sample by sample. One call
// advances the filter by one sample.
Filter::Outputs Filter::process(double input, double cutoffHz, double resonance) {
    // The tangent below grows without bound toward half the sample rate, so the cutoff stops short
    // of it.
    const double limited = std::clamp(cutoffHz, 10.0, kSampleRate * 0.45);
    const double g = std::tan(kPi * limited / kSampleRate);
    const double k = 1.0 / std::max(resonance, 0.1);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - state2_;
    const double v1 = a1 * state1_ + a2 * v3;
    const double v2 = state2_ + a2 * state1_ + a3 * v3;
    state1_ = 2 * v1 - state1_;
    state2_ = 2 * v2 - state2_;
    // v2 is the low-pass and v1 the band-pass; the high-pass is what remains, so input = low + k *
    // band + high.
    return {v2, v1, input - k * v1 - v2};
}

// Accepts a capital letter, an optional # or b, and exactly one octave digit; anything else
// throws. "C#5" gives semitone 1 and MIDI number 12 * 6 + 1 = 73, four semitones above A4 (69), so
// about 554.4 Hz.
double pitchFrequency(std::string_view pitch) {
    static constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (pitch.size() < 2 || pitch[0] < 'A' || pitch[0] > 'G')
        throw std::runtime_error("bad pitch " + std::string(pitch));
    int semitone = kSemitones[pitch[0] - 'A'];
    std::size_t at = 1;
    if (pitch[at] == '#') {
        ++semitone;
        ++at;
    } else if (pitch[at] == 'b') {
        --semitone;
        ++at;
    }
    // The length is tested first, so that a pitch such as "A#", which ends before its octave, is
    // refused without reading past its end.
    if (at + 1 != pitch.size() || pitch[at] < '0' || pitch[at] > '9')
        throw std::runtime_error("bad pitch " + std::string(pitch));
    const int midi = 12 * (pitch[at] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Reads tokens of the form pitch:beats, with + joining the pitches of a chord and r for a rest.
// Bar lines count as spaces: nothing checks that a bar is full. The total in `beats` includes
// rests, which lets callers compare the lengths of lines.
Sequence parseSequence(std::string_view text) {
    Sequence sequence;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '|')) ++at;
        if (at >= text.size()) break;
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '|')
            ++end;
        const std::string_view token = text.substr(at, end - at);
        at = end;
        const std::size_t colon = token.find(':');
        if (colon == std::string_view::npos)
            throw std::runtime_error("note without a length: " + std::string(token));
        const double beats = std::stod(std::string(token.substr(colon + 1)));
        std::string_view pitches = token.substr(0, colon);
        if (pitches != "r") {
            while (!pitches.empty()) {
                const std::size_t plus = pitches.find('+');
                // All notes of a chord get the same start, because the position moves on only
                // after the whole token. "F3+A3+C4:4" at beat 8 adds three notes at 8, and the
                // next token starts at 12.
                sequence.notes.push_back(
                    {sequence.beats, beats, pitchFrequency(pitches.substr(0, plus))});
                pitches.remove_prefix(plus == std::string_view::npos ? pitches.size() : plus + 1);
            }
        }
        sequence.beats += beats;
    }
    return sequence;
}

// `legato` is the share of a note's length for which it is held; the release follows and may ring
// into the next note. At 0.92, a beat of 0.5 s is held for 0.46 s.
void addSequence(Samples& out, const Sequence& sequence, double secondsPerBeat, double gain,
                 const Instrument& instrument, double legato) {
    for (const Note& note : sequence.notes)
        addNote(out, note.startBeat * secondsPerBeat, note.beats * secondsPerBeat * legato,
                note.frequency, gain, instrument);
}

// The first and last samples become exactly zero when their fade is at least one sample long. A
// fade of zero length leaves its end alone, and one longer than the sound is cut to the sound's
// length.
void fadeEnds(Samples& samples, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t in = std::min(toSample(fadeInSeconds), samples.size());
    const std::size_t out = std::min(toSample(fadeOutSeconds), samples.size());
    for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<double>(i) / in;
    for (std::size_t i = 0; i < out; ++i)
        samples[samples.size() - 1 - i] *= static_cast<double>(i) / out;
}

void addRoom(Samples& samples, double wet) {
    const std::size_t first = toSample(0.083);
    const std::size_t second = toSample(0.131);
    // The echoes read from this copy. Reading from `samples` would feed echoes back into further
    // echoes. The buffer keeps its length, so an echo that would fall past the end is dropped.
    const Samples dry = samples;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i >= first) samples[i] += wet * 0.6 * dry[i - first];
        if (i >= second) samples[i] += wet * 0.35 * dry[i - second];
    }
}

namespace {

// A second-order filter with its coefficients already divided by a0. z1 and z2 carry the past, so
// one instance serves one signal, fed in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double process(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The K-weighting of BS.1770 for our sample rate: a high shelf of +4 dB above about 1.7 kHz
// (the head), then a high pass at 38 Hz; both from the recommendation's analogue prototypes.
Samples kWeighted(const Samples& samples) {
    const double shelfK = std::tan(kPi * 1681.974450955533 / kSampleRate);
    const double shelfQ = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + shelfK / shelfQ + shelfK * shelfK;
    Biquad shelf{(vh + vb * shelfK / shelfQ + shelfK * shelfK) / a0,
                 2 * (shelfK * shelfK - vh) / a0,
                 (vh - vb * shelfK / shelfQ + shelfK * shelfK) / a0,
                 2 * (shelfK * shelfK - 1) / a0,
                 (1 - shelfK / shelfQ + shelfK * shelfK) / a0};
    const double passK = std::tan(kPi * 38.13547087602444 / kSampleRate);
    const double passQ = 0.5003270373238773;
    const double p0 = 1 + passK / passQ + passK * passK;
    // The numerator stays 1, -2, 1, as BS.1770 has it; dividing it by p0 as well would shift every
    // reading slightly.
    Biquad pass{1, -2, 1, 2 * (passK * passK - 1) / p0, (1 - passK / passQ + passK * passK) / p0};
    Samples out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = pass.process(shelf.process(samples[i]));
    return out;
}

// Silence has no logarithm, so it reads as -200, far below any gate used here.
double lufsOf(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200;
}

// Mean squares of the 400 ms blocks, 100 ms apart; a sound shorter than a block is one block,
// padded with silence as a meter would hear it.
std::vector<double> blockPowers(const Samples& samples) {
    const Samples weighted = kWeighted(samples);
    const std::size_t block = toSample(0.4), hop = toSample(0.1);
    std::vector<double> powers;
    // The test for start == 0 guarantees at least one block, which the search for the loudest
    // block relies on. One second of sound gives seven blocks, starting at 0 to 0.6 s.
    for (std::size_t start = 0; start == 0 || start + block <= weighted.size(); start += hop) {
        double sum = 0;
        for (std::size_t i = start; i < std::min(start + block, weighted.size()); ++i)
            sum += weighted[i] * weighted[i];
        powers.push_back(sum / static_cast<double>(block));
    }
    return powers;
}

}  // namespace

// Averages powers, not decibels, in two passes: the blocks above -70 give a first loudness, and
// those above that value less 10 give the result. A first loudness of -20 thus sets the second
// gate at -30.
double integratedLoudness(const Samples& samples) {
    const std::vector<double> powers = blockPowers(samples);
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (double p : powers)
            if (lufsOf(p) > gate) {
                sum += p;
                ++count;
            }
        return count ? sum / count : 0.0;
    };
    // The absolute gate leaves out silence, the relative gate the quiet passages.
    return lufsOf(gatedMean(lufsOf(gatedMean(-70)) - 10));
}

double loudestMomentary(const Samples& samples) {
    const std::vector<double> powers = blockPowers(samples);
    return lufsOf(*std::max_element(powers.begin(), powers.end()));
}

// Going from -25 to -19 is 6 dB, a factor of about 2. The scaled peak is checked before anything
// is changed, so on false the samples are as they were.
bool scaleToLoudness(Samples& samples, double measured, double target) {
    const double scale = std::pow(10.0, (target - measured) / 20);
    double peak = 0;
    for (double s : samples) peak = std::max(peak, std::fabs(s) * scale);
    if (peak > 0.89) return false;
    for (double& s : samples) s *= scale;
    return true;
}

namespace {

// Writes the low byte first, as WAV requires, whatever the byte order of the machine.
void putWord(std::FILE* file, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

}  // namespace

bool writeWav(const std::string& path, const Samples& samples) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fputs("RIFF", file);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    putWord(file, 36 + dataBytes, 4);
    std::fputs("WAVEfmt ", file);
    putWord(file, 16, 4);  // format chunk size
    putWord(file, 1, 2);   // PCM
    putWord(file, 1, 2);   // mono
    putWord(file, kSampleRate, 4);
    putWord(file, kSampleRate * 2, 4);  // bytes per second
    putWord(file, 2, 2);                // bytes per frame
    putWord(file, 16, 2);               // bits per sample
    std::fputs("data", file);
    putWord(file, dataBytes, 4);
    for (double s : samples) {
        // Scaling by 32767 on both sides keeps the range symmetric. A sample of -0.5 rounds to
        // -16384 and is stored as 0xC000.
        const long value = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        putWord(file, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xFFFF, 2);
    }
    // Failed writes above leave the stream's error flag set, so one test covers them all. It must
    // come before fclose, which ends the stream; fclose itself can still fail while flushing.
    const bool ok = std::ferror(file) == 0;
    return std::fclose(file) == 0 && ok;
}

}  // namespace vorlen::synth
