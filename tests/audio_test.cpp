/*
 * Drives the audio model frame by frame and compares its answers, and the text calls it sends to a
 * recording backend, with exact expectations; no sound is heard. The model counts whole frames, so
 * time passes only when a test calls endFrame. A second group loads small manifests written to a
 * temporary folder, good and broken. The last group reads the built WAV files through the real
 * manifest, using the sample reader and loudness measure defined here, and checks format, length,
 * peak and how each track loops.
 */
#include "platform/audio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "temp_folder.hpp"

namespace vorlen::platform {
namespace {

using Calls = std::vector<std::string>;

// Gives each test a fresh model over five made-up sounds. The short lengths (3, 1 and 5 frames)
// let a test step past a sound's end in a few calls, and the 600-frame tracks can be outrun to
// show looping.
class AudioTest : public ::testing::Test {
protected:
    // The body runs after audio has been built on the still empty catalogue, so the tests rely on
    // the model seeing entries added later.
    AudioTest() {
        catalogue.add({0, "cue0", "cue0.wav", 3, false});
        catalogue.add({1, "cue1", "cue1.wav", 1, false});
        catalogue.add({9, "sonidoWin", "sonidoWin.wav", 5, false});
        catalogue.add({6, "musicaIntro", "musicaIntro.wav", 600, true});
        catalogue.add({8, "musicaElegir", "musicaElegir.wav", 600, true});
    }

    void endFrames(int count) {
        for (int i = 0; i < count; ++i) audio.endFrame();
    }

    // Declaration order matters here: members are built from top to bottom, so catalogue and
    // backend exist before audio is given them, and they outlive it on destruction.
    SoundCatalogue catalogue;
    RecordingAudioBackend backend;
    Audio audio{catalogue, backend};
};

// A sound of 3 frames is playing before each of the 3 endFrame calls and silent after the last.
// The expected calls hold no stop: a sound that runs out is not reported to the backend.
TEST_F(AudioTest, SoundPlaysForExactlyItsFrames) {
    for (int id : {0, 1, 9}) {
        const int frames = catalogue.find(id)->frames;
        SCOPED_TRACE(id);
        audio.playSound(id, 10);
        for (int frame = 0; frame < frames; ++frame) {
            EXPECT_TRUE(audio.isPlaying(id)) << "frame " << frame;
            audio.endFrame();
        }
        EXPECT_FALSE(audio.isPlaying(id));
    }
    EXPECT_EQ(backend.calls, (Calls{"sound 0 10", "sound 1 10", "sound 9 10"}));
}

// The first start would run out at the third endFrame. Restarted after two, the sound has 3 frames
// again, so it is still playing at the fourth endFrame and ends at the fifth. The backend gets a
// stop before the second start, because the sound was still playing.
TEST_F(AudioTest, PlayingAPlayingSoundRestartsIt) {
    audio.playSound(0, 10);
    endFrames(2);
    audio.playSound(0, 10);
    endFrames(2);
    EXPECT_TRUE(audio.isPlaying(0)) << "the restart counts its frames from the new start";
    audio.endFrame();
    EXPECT_FALSE(audio.isPlaying(0));
    EXPECT_EQ(backend.calls, (Calls{"sound 0 10", "stop 0", "sound 0 10"}));
}

// cue1 lasts one frame, so it is over by the second start and no stop goes between the two.
TEST_F(AudioTest, FinishedSoundStartsWithoutAStop) {
    audio.playSound(1, 10);
    audio.endFrame();
    audio.playSound(1, 10);
    EXPECT_EQ(backend.calls, (Calls{"sound 1 10", "sound 1 10"}));
}

TEST_F(AudioTest, LoopingSoundPlaysUntilStopped) {
    audio.playSound(0, 10, true);
    endFrames(100);
    EXPECT_TRUE(audio.isPlaying(0));
    audio.stopSound(0);
    EXPECT_FALSE(audio.isPlaying(0));
    audio.stopSound(0);  // already silent: nothing to tell the backend
    EXPECT_EQ(backend.calls, (Calls{"loop 0 10", "stop 0"}));
}

// The later call without the loop flag replaces the loop, so the sound is back to its one-frame
// length.
TEST_F(AudioTest, LoopingSoundPlayedOnceMoreEndsAfterItsFrames) {
    audio.playSound(1, 10, true);
    audio.playSound(1, 10);
    audio.endFrame();
    EXPECT_FALSE(audio.isPlaying(1));
}

TEST_F(AudioTest, StoppingCutsASoundShort) {
    audio.playSound(9, 10);
    audio.endFrame();
    audio.stopSound(9);
    EXPECT_FALSE(audio.isPlaying(9));
    audio.endFrame();
    EXPECT_FALSE(audio.isPlaying(9));
    EXPECT_EQ(backend.calls, (Calls{"sound 9 10", "stop 9"}));
}

// Starting a track while another plays sends stopmusic first, then the new music. The second
// stopMusic finds nothing playing and adds no call; music() is -1 when there is no track.
TEST_F(AudioTest, OneMusicAtATime) {
    EXPECT_EQ(audio.music(), -1);
    audio.playMusic(6);
    endFrames(1000);
    EXPECT_TRUE(audio.isPlaying(6)) << "music loops past its length";
    audio.playMusic(8);
    EXPECT_EQ(audio.music(), 8);
    EXPECT_FALSE(audio.isPlaying(6));
    EXPECT_TRUE(audio.isPlaying(8));
    audio.stopMusic();
    EXPECT_EQ(audio.music(), -1);
    EXPECT_FALSE(audio.isPlaying(8));
    audio.stopMusic();
    EXPECT_EQ(backend.calls, (Calls{"music 6", "stopmusic", "music 8", "stopmusic"}));
}

// Music and sounds share one list, and a restart is listed again, hence 0 twice. endFrame empties
// it, so a reader must look before the frame ends.
TEST_F(AudioTest, StartedListHoldsTheFramesStartsInOrder) {
    audio.playMusic(6);
    audio.playSound(0, 10);
    audio.playSound(0, 10);
    EXPECT_EQ(audio.startedThisFrame(), (std::vector<int>{6, 0, 0}));
    audio.endFrame();
    EXPECT_TRUE(audio.startedThisFrame().empty());
    audio.playSound(1, 10);
    EXPECT_EQ(audio.startedThisFrame(), (std::vector<int>{1}));
}

TEST_F(AudioTest, UnknownIdsDoNothing) {
    audio.playMusic(6);
    // Clearing the calls and ending the frame wipe the traces of track 6, so what is checked below
    // can come only from id 77.
    backend.calls.clear();
    audio.endFrame();
    audio.playSound(77, 10);
    audio.stopSound(77);
    audio.playMusic(77);
    EXPECT_FALSE(audio.isPlaying(77));
    EXPECT_EQ(audio.music(), 6);
    EXPECT_TRUE(audio.startedThisFrame().empty());
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(AudioTest, ModelIsTheSameWhateverTheBackend) {
    SilentAudioBackend silent;
    audio.playSound(0, 10);
    // The swap itself sends nothing to either backend, and the start of 9 goes to the silent one.
    // The recorder later gets "stop 9" for a sound it was never told to start, because playing
    // state lives in the model.
    audio.setBackend(silent);
    audio.playSound(9, 10);
    audio.endFrame();
    EXPECT_TRUE(audio.isPlaying(0));
    EXPECT_TRUE(audio.isPlaying(9));
    // Puts the fixture's backend back before the local silent one goes out of scope.
    audio.setBackend(backend);
    audio.stopSound(9);
    EXPECT_EQ(backend.calls, (Calls{"sound 0 10", "stop 9"}));
}

// ---- The manifest ----------------------------------------------------------------------------

class SoundCatalogueTest : public ::testing::Test {
protected:
    // Creates the two sound files the manifests name, since load reports a missing file as an
    // error. Four bytes are enough for it to succeed, so loading does not demand a complete WAV.
    std::string writeManifest(const std::string& text) {
        testing::writeBytes(folder.file("a.wav"), "RIFF");
        testing::writeBytes(folder.file("b.wav"), "RIFF");
        const std::string path = folder.file("sounds.txt");
        testing::writeBytes(path, text);
        return path;
    }
    testing::TempFolder folder;
};

TEST_F(SoundCatalogueTest, ReadsEveryLineOfTheManifest) {
    SoundCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.load(writeManifest("# written by the synthesizer\n"
                                             "\n"
                                             "0 cue0 a.wav 10 cue   # gem removed\n"
                                             "6 musicaIntro b.wav 686 music\n"),
                               error))
        << error;
    ASSERT_EQ(catalogue.all().size(), 2u);
    // The folder is the manifest's own, and file names stay relative to it; callers join the two
    // to open a sound.
    EXPECT_EQ(catalogue.folder(), folder.path().string());
    const SoundInfo* cue = catalogue.find(0);
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->name, "cue0");
    EXPECT_EQ(cue->file, "a.wav");
    EXPECT_EQ(cue->frames, 10);
    EXPECT_FALSE(cue->music);
    const SoundInfo* track = catalogue.find(std::string_view("musicaIntro"));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->id, 6);
    EXPECT_TRUE(track->music);
    EXPECT_EQ(catalogue.find(1), nullptr);
    EXPECT_EQ(catalogue.find(std::string_view("cue1")), nullptr);
}

TEST_F(SoundCatalogueTest, RejectsBrokenManifests) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"0 cue0 a.wav 10", "sounds.txt:2:"},           {"0 cue0 a.wav 10 jingle", "sounds.txt:2:"},
        {"0 cue0 a.wav 10 cue extra", "sounds.txt:2:"}, {"0 cue0 a.wav 0 cue", "sounds.txt:2:"},
        {"0 cue0 a.wav ten cue", "sounds.txt:2:"},      {"zero cue0 a.wav 10 cue", "sounds.txt:2:"},
        {"5 cue5 a.wav 10 cue", "listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SoundCatalogue catalogue;
        std::string error;
        EXPECT_FALSE(catalogue.load(
            writeManifest(std::string("5 cue1 b.wav 3 cue\n") + c.line + "\n"), error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    SoundCatalogue catalogue;
    std::string error;
    EXPECT_FALSE(catalogue.load(writeManifest("0 cue0 missing.wav 10 cue\n"), error));
    EXPECT_EQ(error, "missing asset: sound " + folder.file("missing.wav"));
    // Emptied so that the last check sees only the message of the second load.
    error.clear();
    EXPECT_FALSE(catalogue.load(folder.file("nothing.txt"), error));
    EXPECT_FALSE(error.empty());
}

// ---- The sounds the build made ---------------------------------------------------------------

struct Wav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

// Accepts only the plain layout: a 44-byte header with PCM format 1, and a data chunk that fills
// the rest of the file exactly. Samples are read as 16-bit whatever the header says, so callers
// must check bits and channels.
bool readWav(const std::string& path, Wav& wav) {
    const std::string bytes = testing::readBytes(path);
    // Reads a little-endian number: bytes 0x44 0xAC 0 0 give 68 + 172 * 256 = 44100. The cast to
    // unsigned char keeps bytes from 0x80 up from being sign-extended over the higher ones.
    auto word = [&](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]))
                     << (8 * i);
        return value;
    };
    // The size test comes first because the others read at fixed offsets up to byte 43.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 ||
        bytes.compare(8, 8, "WAVEfmt ") != 0 || word(20, 2) != 1 ||
        bytes.compare(36, 4, "data") != 0 || word(40, 4) != bytes.size() - 44)
        return false;
    wav.channels = static_cast<int>(word(22, 2));
    wav.rate = static_cast<int>(word(24, 4));
    wav.bits = static_cast<int>(word(34, 2));
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
        wav.samples.push_back(static_cast<std::int16_t>(word(at, 2)));
    return true;
}

TEST(BuiltSounds, EverySoundOfTheGameIsThereAndWellFormed) {
    SoundCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.load(std::string(VORLEN_TEST_ASSET_DIR) + "/sound/sounds.txt", error))
        << error;

    struct Expected {
        int id;
        const char* name;
        bool music;
        double shortest, longest;  // seconds
    };
    const Expected expected[] = {
        {0, "cue0", false, 0.05, 1},       {1, "cue1", false, 0.05, 1},
        {2, "cue2", false, 0.05, 1.5},     {3, "cue3", false, 0.05, 1},
        {4, "cue4", false, 0.05, 1},       {11, "cue11", false, 0.05, 1},
        {12, "cue12", false, 0.05, 1},     {13, "cue13", false, 0.05, 1},
        {14, "cue14", false, 0.05, 1},
        {9, "sonidoWin", false, 1.5, 2.5}, {10, "sonidoLose", false, 1.5, 2.5},
        // A minute or more, so that the loop is not heard as one.
        {5, "musica5", true, 60, 90},      {6, "musicaIntro", true, 60, 90},
        {7, "musica7", true, 60, 90},      {8, "musicaElegir", true, 60, 90},
    };
    // With the counts equal and each expected id found below, the manifest can hold no extra
    // sound.
    EXPECT_EQ(catalogue.all().size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const SoundInfo* sound = catalogue.find(e.id);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->name, e.name);
        EXPECT_EQ(sound->music, e.music);

        Wav wav;
        ASSERT_TRUE(readWav(catalogue.folder() + "/" + sound->file, wav));
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.rate, 44100);
        EXPECT_EQ(wav.bits, 16);
        const double seconds = wav.samples.size() / 44100.0;
        EXPECT_GE(seconds, e.shortest);
        EXPECT_LE(seconds, e.longest);
        // The model runs at 30 frames a second and a part frame counts as a whole one: 14700
        // samples are 10 frames, 14701 are 11. The tiny subtraction stops rounding error from
        // pushing an exact length up by one.
        EXPECT_EQ(sound->frames, static_cast<int>(std::ceil(seconds * 30 - 1e-9)));

        int peak = 0;
        for (std::int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LE(peak, static_cast<int>(0.89 * 32767) + 1) << "headroom on every mixer";
        EXPECT_GT(peak, 0.2 * 32767) << "a sound that is barely there";
        // A cue ends at silence: no click on start or end. A track runs round instead (below).
        if (e.music) continue;
        EXPECT_LE(std::abs(wav.samples.front()), 0.01 * 32767);
        EXPECT_LE(std::abs(wav.samples.back()), 0.01 * 32767);
    }
}

// Loudness of samples from up to but not including to, in decibels below full scale; to must be
// greater than from. The floor of 1e-6 keeps the logarithm finite, so pure silence gives about
// -150 dB.
double rmsDb(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return 10 * std::log10(std::max(sum / double(to - from), 1e-6) / (32768.0 * 32768.0));
}

// A track goes round without a seam: its last 50 ms lead into its first 50 ms as any two
// neighbouring stretches of it do, with no fade, no silence, no jump and no kink where the
// mixer turns back to the start.
TEST(BuiltSounds, EveryTrackEndsLeadingIntoItsStart) {
    SoundCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.load(std::string(VORLEN_TEST_ASSET_DIR) + "/sound/sounds.txt", error))
        << error;
    for (const SoundInfo& sound : catalogue.all()) {
        if (!sound.music) continue;
        SCOPED_TRACE(sound.name);
        Wav wav;
        ASSERT_TRUE(readWav(catalogue.folder() + "/" + sound.file, wav));
        const std::vector<std::int16_t>& s = wav.samples;
        // 50 ms is 2205 samples. The length check below keeps n - window from wrapping round and
        // the two end windows apart.
        const std::size_t window = 44100 / 20, n = s.size();
        ASSERT_GT(n, 4 * window);

        // Level: the two ends are as loud as each other, and not far below the track as a
        // whole; a fade-out or a gap would leave one of them quiet.
        const double last = rmsDb(s, n - window, n), first = rmsDb(s, 0, window);
        EXPECT_NEAR(last, first, 2.0) << "last " << last << " dB, first " << first << " dB";
        EXPECT_GT(std::min(last, first), rmsDb(s, 0, n) - 6) << "an end is near silence";

        // Slope: across the turn the wave moves no more steeply, and bends no more sharply,
        // than anywhere within the two ends.
        const long size = static_cast<long>(n), half = static_cast<long>(window);
        // Treats the track as a ring, so at(-1) is its last sample and at(0) its first. The index
        // is signed for this reason.
        auto at = [&](long i) { return double(s[static_cast<std::size_t>((i + size) % size)]); };
        double steepest = 0, sharpest = 0;
        for (long i = -half + 1; i < half - 1; ++i) {
            // Leaving these out keeps the turn from setting its own limits, which would make the
            // checks below pass whatever the samples were.
            if (i == -1 || i == 0) continue;  // the steps that cross the turn
            steepest = std::max(steepest, std::fabs(at(i + 1) - at(i)));
            // The second difference measures bend: 0, 100, 200 gives 0, while 0, 100, 0 gives 200.
            sharpest = std::max(sharpest, std::fabs(at(i + 1) - 2 * at(i) + at(i - 1)));
        }
        EXPECT_LE(std::fabs(at(0) - at(-1)), steepest) << "a jump at the turn";
        // Two bends straddle the turn, one centred on the last sample and one on the first, so
        // both are checked.
        EXPECT_LE(std::fabs(at(0) - 2 * at(-1) + at(-2)), sharpest) << "a kink at the turn";
        EXPECT_LE(std::fabs(at(1) - 2 * at(0) + at(-1)), sharpest) << "a kink at the turn";
    }
}

}  // namespace
}  // namespace vorlen::platform
