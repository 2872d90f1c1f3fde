// The window's rules that need no window: its settings file and size, the desktop stand-ins
// for touches, the mixer's channel choice, the device language and data folder (the same as
// the headless host's); and the host and mixer failing or degrading gracefully.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "device_environment.hpp"
#include "map_game.hpp"
#include "platform/audio.hpp"
#include "platform/environment.hpp"
#include "platform/player_sound.hpp"
#include "platform/desktop_touch.hpp"
#include "platform/sdl/host.hpp"
#include "platform/sdl/mixer_channels.hpp"
#include "platform/sdl/renderer_choice.hpp"
#include "platform/sdl/window_events.hpp"
#include "platform/sdl/window_settings.hpp"
#include "platform/sprites.hpp"
#include "temp_folder.hpp"

namespace vorlen::platform {
namespace {

namespace fs = std::filesystem;

// ---- window settings ----

TEST(WindowSettingsTest, SavedSettingsReadBack) {
    const testing::TempFolder folder;
    const std::string path = folder.file("window.ini");
    std::string error;
    ASSERT_TRUE(saveWindowSettings(path, WindowSettings{427, 640, true}, error)) << error;
    WindowSettings read = loadWindowSettings(path);
    EXPECT_EQ(read.width, 427);
    EXPECT_EQ(read.height, 640);
    EXPECT_TRUE(read.fullscreen);
    // Saving again replaces the file; no temporary file is left behind.
    ASSERT_TRUE(saveWindowSettings(path, WindowSettings{600, 900, false}, error)) << error;
    read = loadWindowSettings(path);
    EXPECT_EQ(read.width, 600);
    EXPECT_FALSE(read.fullscreen);
    // Counts the folder's entries, so a leftover under whatever name would show, not just one the
    // test thought of.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 1);
}

// The window's file holds the player's sound settings too; saving either keeps the other.
TEST(WindowSettingsTest, TheWindowAndTheSoundShareTheirFile) {
    const testing::TempFolder folder;
    const std::string path = folder.file("window.ini");
    // Sound goes in first, then the window is saved twice, then sound again: each side is
    // rewritten over a file that already holds the other's section.
    PlayerSound sound;
    sound.musicOn = false;
    sound.effectsVolume = 3;
    std::string error;
    ASSERT_TRUE(savePlayerSound(path, sound, error)) << error;
    ASSERT_TRUE(saveWindowSettings(path, WindowSettings{500, 750, true}, error)) << error;
    ASSERT_TRUE(saveWindowSettings(path, WindowSettings{520, 780, false}, error)) << error;
    EXPECT_EQ(loadPlayerSound(path), sound);
    sound.effectsOn = false;
    ASSERT_TRUE(savePlayerSound(path, sound, error)) << error;
    const WindowSettings window = loadWindowSettings(path);
    EXPECT_EQ(window.width, 520);
    EXPECT_EQ(window.height, 780);
    EXPECT_FALSE(window.fullscreen);
    EXPECT_EQ(loadPlayerSound(path), sound);
}

// The window's file is read and written as the save files are: a byte-order mark and CRLF
// line ends read as any file's, a fullscreen choice saved over them is what the file then
// says (one [window] section), and a line that is not text is kept aside with the whole file
// before the rewrite drops it; the sound settings keep their values either way.
TEST(WindowSettingsTest, TheWindowsFileIsReadAndWrittenAsTheSavesAre) {
    // All three files say 500 x 750 in a window with music off, so one set of checks serves them;
    // only keptAside differs.
    struct Case {
        const char* what;
        std::string bytes;
        bool keptAside;
    };
    const Case cases[] = {
        {"a byte-order mark and CRLF line ends",
         "\xEF\xBB\xBF[window]\r\nwidth=500\r\nheight=750\r\nfullscreen=0\r\n[sound]\r\nmusic=0\r\n",
         false},
        {"a line that is not text in the sound's section",
         "[window]\nwidth=500\nheight=750\nfullscreen=0\n[sound]\nmusic=0\nname=\xff\xfe\n", true},
        {"the window's section after the sound's",
         "[sound]\nmusic=0\n[window]\nwidth=500\nheight=750\nfullscreen=0\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::TempFolder folder;
        const std::string path = folder.file("window.ini");
        testing::writeBytes(path, c.bytes);
        WindowSettings window = loadWindowSettings(path);
        EXPECT_EQ(window.width, 500);
        EXPECT_FALSE(window.fullscreen);
        // Only this one field changes. Width and height go back as they were loaded, which is why
        // 750 is checked again after the save.
        window.fullscreen = true;  // F11
        std::string error;
        ASSERT_TRUE(saveWindowSettings(path, window, error)) << error;

        const std::string after = testing::readBytes(path);
        const WindowSettings read = loadWindowSettings(path);
        EXPECT_TRUE(read.fullscreen) << after;
        EXPECT_EQ(read.width, 500);
        EXPECT_EQ(read.height, 750);
        EXPECT_FALSE(loadPlayerSound(path).musicOn) << after;
        // The search restarts one character after each hit, so a second [window] header appended
        // to the file instead of replacing the first would be counted.
        std::size_t headers = 0;
        for (std::size_t at = after.find("[window]"); at != std::string::npos;
             at = after.find("[window]", at + 1))
            ++headers;
        EXPECT_EQ(headers, 1u) << after;
        // Looks for any single one of these bytes: the carriage return, the first byte of the
        // byte-order mark, and the 0xFF of the line that is not text.
        EXPECT_EQ(after.find_first_of("\r\xEF\xFF"), std::string::npos) << "clean lines only";
        EXPECT_EQ(fs::exists(path + ".bad"), c.keptAside);
        if (c.keptAside) {
            // The copy is compared byte for byte with the original, the unreadable line included,
            // so nothing the rewrite drops is lost.
            EXPECT_EQ(testing::readBytes(path + ".bad"), c.bytes);
        }
    }
}

TEST(WindowSettingsTest, UnreadableFilesGiveDefaults) {
    const testing::TempFolder folder;
    struct Case {
        const char* what;
        const char* text;
        int width, height;
        bool fullscreen;
    };
    // A size counts only as a pair: a width alone, or a height beside a negative width, gives 0 x
    // 0. A number must be whole text too, so 7x is not read as 7. Blanks around names and values,
    // comment lines and a stray carriage return do no harm.
    const Case cases[] = {
        {"empty", "", 0, 0, false},
        {"other section", "[sound]\nwidth=500\nheight=700\n", 0, 0, false},
        {"not numbers", "[window]\nwidth=wide\nheight=7x\nfullscreen=yes\n", 0, 0, false},
        {"width only", "[window]\nwidth=500\n", 0, 0, false},
        {"negative", "[window]\nwidth=-5\nheight=700\n", 0, 0, false},
        {"spaces and comments", "; mine\n[ window ]\n width = 500 \nheight=700\r\nfullscreen=1\n",
         500, 700, true},
    };
    for (const Case& c : cases) {
        // The same name is used for each row, and writeBytes replaces the last row's text before
        // it is loaded.
        const std::string path = folder.file("window.ini");
        testing::writeBytes(path, c.text);
        const WindowSettings s = loadWindowSettings(path);
        EXPECT_EQ(s.width, c.width) << c.what;
        EXPECT_EQ(s.height, c.height) << c.what;
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.what;
    }
    // An absent file reads like an empty one, with width 0 standing for no saved size.
    EXPECT_EQ(loadWindowSettings(folder.file("absent.ini")).width, 0);
    std::string error;
    // A missing folder is made, as for the saves; a file standing where it should be is not.
    testing::writeBytes(folder.file("a-file"), "x");
    // a-file was just written as a plain file, so no folder of that name can be made; the save has
    // to report this through error instead of returning true.
    EXPECT_FALSE(saveWindowSettings(folder.file("a-file/w.ini"), {}, error));
    EXPECT_EQ(error, "cannot write w.ini (its folder is a file) in " + folder.file("a-file"));
}

TEST(WindowSizeTest, PortraitWindowFitsNinetyPercentOfTheScreen) {
    struct Case {
        int usableW, usableH;
        int width, height;
    };
    // Every result keeps the 2:3 shape exactly. On 1366 x 738, 90% of the height is 664.2; the
    // largest whole pair below it is 442 x 663. On 1080 x 2200 the width rules instead: 90% of
    // 1080 is 972, which gives a height of 1458, far below 90% of 2200.
    const Case cases[] = {
        {1366, 738, 442, 663},  // smaller than the logical screen
        {800, 600, 360, 540},
        {1920, 1050, 640, 960},   // 91% of the height: pixel-exact 640x960 rather than 630x945
        {1600, 980, 588, 882},    // 640x960 would take 98%
        {2560, 1400, 840, 1260},  // 1.3 times
        {3840, 2100, 1260, 1890},
        {1080, 2200, 972, 1458},  // a tall screen: the width limits
    };
    for (const Case& c : cases) {
        const WindowSize s = fitPortraitWindow(c.usableW, c.usableH);
        EXPECT_EQ(s.width, c.width) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(s.height, c.height) << c.usableW << "x" << c.usableH;
    }
}

TEST(WindowSizeTest, SavedSizeIsKeptOnTheScreen) {
    const WindowSize fits = clampWindowSize({500, 750}, 1920, 1050);
    EXPECT_EQ(fits.width, 500);
    EXPECT_EQ(fits.height, 750);
    // Each side is cut to the screen by itself, so a size that is too big may lose its 2:3 shape:
    // 1400 x 2100 becomes 1366 x 738.
    const WindowSize tooBig = clampWindowSize({1400, 2100}, 1366, 738);
    EXPECT_EQ(tooBig.width, 1366);
    EXPECT_EQ(tooBig.height, 738);
    // The lower limit is 160 x 240, so a window saved at a few pixels comes back large enough to
    // see.
    const WindowSize tiny = clampWindowSize({20, 30}, 1920, 1050);
    EXPECT_EQ(tiny.width, 160);
    EXPECT_EQ(tiny.height, 240);
}

// ---- desktop touches ----

struct Seen {
    InputEvent::Kind kind;
    int touch;
    double x, y;
};

// Order counts: events are compared by position. The ASSERT on the sizes leaves only this helper,
// before the loop could index past the end of got, and the calling test runs on. One frame number
// is expected of the whole list.
void expectEvents(const std::vector<InputEvent>& got, const std::vector<Seen>& want, long frame) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        EXPECT_EQ(got[i].touch, want[i].touch) << i;
        EXPECT_DOUBLE_EQ(got[i].x, want[i].x) << i;
        EXPECT_DOUBLE_EQ(got[i].y, want[i].y) << i;
        EXPECT_EQ(got[i].frame, frame) << i;
    }
}

TEST(DesktopTouchTest, LeftButtonIsTouchZero) {
    DesktopTouch touch;
    std::vector<InputEvent> out;
    touch.motion(1, 10, 10, out);  // no hover
    EXPECT_TRUE(out.empty());
    // Only now do motions give events; the one before, with no button held, gave none. Positions
    // are held to the 640 x 960 screen: (-30, 2000) arrives as (0, 960), and the release at x 700
    // as 640.
    touch.buttonDown(2, 100, 200, false, out);
    touch.motion(2, 120, 210, out);
    touch.motion(2, -30, 2000, out);  // dragged off the picture: kept on the screen
    touch.buttonUp(2, 700, 300, out);
    expectEvents(out,
                 {{InputEvent::Down, 0, 100, 200},
                  {InputEvent::Move, 0, 120, 210},
                  {InputEvent::Move, 0, 0, 960},
                  {InputEvent::Up, 0, 640, 300}},
                 2);
}

TEST(DesktopTouchTest, CtrlDragMirrorsTouchOneAroundWhereTheDragBegan) {
    DesktopTouch touch;
    std::vector<InputEvent> out;
    // The point of the press, (300, 400), is the centre of the mirror for the whole drag. Touch 1
    // sits at twice the centre less the mouse: for (340, 380) that is 600 - 340 = 260 and 800 -
    // 380 = 420.
    touch.buttonDown(5, 300, 400, true, out);
    touch.motion(5, 340, 380, out);
    touch.buttonUp(5, 350, 370, out);
    expectEvents(out,
                 {{InputEvent::Down, 0, 300, 400},
                  {InputEvent::Down, 1, 300, 400},
                  {InputEvent::Move, 0, 340, 380},
                  {InputEvent::Move, 1, 260, 420},
                  {InputEvent::Up, 0, 350, 370},
                  {InputEvent::Up, 1, 250, 430}},
                 5);
    // The next drag without Ctrl is a single touch again.
    out.clear();
    // Ctrl is read at the press, so this drag must give just two events, a Down and a Move of
    // touch 0; a mirror left over from the last drag would add touch 1's.
    touch.buttonDown(6, 10, 10, false, out);
    touch.motion(6, 20, 20, out);
    EXPECT_EQ(out.size(), 2u);
}

// Plays polls from `frame` until the pinch is over; the gap between touches at each poll
// while both stand. Touch 0 only ever moves: the pinch is touch 1 going down, moving, lifting.
std::vector<double> playPinch(DesktopTouch& touch, long frame, std::vector<InputEvent>& all) {
    // Holds one gap for each poll that gave both touches, so its size is the number of such polls;
    // the poll in which touch 1 lifts adds none.
    std::vector<double> gaps;
    // The first poll is played whatever pinching() says. The limit of 50 makes a pinch that never
    // ends fail the caller's checks instead of hanging the test.
    for (int poll = 0; poll < 50 && (poll == 0 || touch.pinching()); ++poll) {
        std::vector<InputEvent> out;
        touch.step(frame + poll, out);
        if (out.empty()) break;
        for (const InputEvent& e : out) EXPECT_EQ(e.frame, frame + poll);
        // The number of events tells the phases apart: a pair while both touches stand, a lone
        // event for the lift. Touch 0 gets no Up, since it never went down.
        if (out.size() == 1) {  // the end: touch 1 lifts
            EXPECT_EQ(out[0].touch, 1);
            EXPECT_EQ(out[0].kind, InputEvent::Up);
        } else {
            EXPECT_EQ(out.size(), 2u);
            EXPECT_EQ(out[0].touch, 0);
            EXPECT_EQ(out[0].kind, InputEvent::Move);
            EXPECT_EQ(out[1].touch, 1);
            EXPECT_NE(out[1].kind, InputEvent::Up);
            // Touch 1 stands to the right of touch 0, so the gap is positive; zero or less would
            // mean that the touches had met or crossed.
            gaps.push_back(out[1].x - out[0].x);
        }
        all.insert(all.end(), out.begin(), out.end());
    }
    return gaps;
}

// Counts the events of one kind for one touch, for checks on a whole gesture where the positions
// do not matter.
int count(const std::vector<InputEvent>& events, InputEvent::Kind kind, int touch) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const InputEvent& e) {
        return e.kind == kind && e.touch == touch;
    }));
}

TEST(DesktopTouchTest, WheelPlaysAShortPinchAroundTheMouse) {
    struct Case {
        const char* what;
        int notches;
        bool spreads;
    };
    for (const Case c : {Case{"wheel up", 1, true}, Case{"wheel down", -1, false}}) {
        DesktopTouch touch;
        touch.wheel(320, 500, c.notches);
        std::vector<InputEvent> all;
        const std::vector<double> gaps = playPinch(touch, 10, all);
        // The 1 is the opening poll, in which touch 1 goes down at the starting gap; each step of
        // the notch then adds one gap. An ASSERT, because the checks below index into the lists.
        ASSERT_EQ(gaps.size(), 1u + DesktopTouch::kPinchStepsPerNotch) << c.what;
        // Pairs are stored touch 0 first, so all[1] is touch 1's first event.
        EXPECT_EQ(all[1].kind, InputEvent::Down) << c.what;
        EXPECT_EQ(all.back().kind, InputEvent::Up) << c.what;
        // Touch 0 never goes down, so the pinch taps nothing beside the mouse.
        EXPECT_EQ(count(all, InputEvent::Down, 0) + count(all, InputEvent::Up, 0), 0) << c.what;
        // Compares neighbouring gaps, so the pinch must open or close at every step, with no pause
        // and no step back.
        for (size_t i = 1; i < gaps.size(); ++i) {
            if (c.spreads)
                EXPECT_GT(gaps[i], gaps[i - 1]) << c.what;
            else
                EXPECT_LT(gaps[i], gaps[i - 1]) << c.what;
        }
        for (const InputEvent& e : all) EXPECT_DOUBLE_EQ(e.y, 500) << c.what;
        // Centred on the mouse all along.
        for (size_t i = 0; i + 1 < all.size(); i += 2)
            EXPECT_DOUBLE_EQ((all[i].x + all[i + 1].x) / 2, 320) << c.what;
        // The lift has been played by now, so the gesture must count as over.
        EXPECT_FALSE(touch.pinching());
    }
}

TEST(DesktopTouchTest, MoreNotchesCarryThePinchOn) {
    DesktopTouch touch;
    touch.wheel(320, 500, 2);
    std::vector<InputEvent> all;
    // Two notches make one longer gesture: a single opening poll and twice the steps.
    EXPECT_EQ(playPinch(touch, 0, all).size(), 1u + 2 * DesktopTouch::kPinchStepsPerNotch);

    // A notch arriving mid-pinch extends the same gesture: one Down, one Up.
    DesktopTouch again;
    again.wheel(320, 500, -1);
    // step() appends to the list it is given, so out gathers both polls before the second notch,
    // among them the only Down of touch 1.
    std::vector<InputEvent> out;
    again.step(0, out);
    again.step(1, out);
    again.wheel(320, 500, -1);
    all.clear();
    // Goes on at poll 2, since polls 0 and 1 were played by hand above.
    playPinch(again, 2, all);
    EXPECT_EQ(count(out, InputEvent::Down, 1), 1);
    EXPECT_EQ(count(all, InputEvent::Up, 1), 1);
    // With 4 steps to a notch, say, the two notches would make 1 + 8 = 9 paired polls. Two are
    // already in out, so 7 pairs and the lift remain: 2 x 7 + 1 = 15 events.
    EXPECT_EQ(all.size(), 2u * (2 * DesktopTouch::kPinchStepsPerNotch - 1) + 1);
    // Pinching together never crosses the touches over.
    for (size_t i = 0; i + 1 < all.size(); i += 2) EXPECT_GT(all[i + 1].x, all[i].x);
}

TEST(DesktopTouchTest, APressEndsAPinchAndTheWheelWaitsForARelease) {
    DesktopTouch touch;
    touch.wheel(320, 500, 1);
    std::vector<InputEvent> out;
    touch.step(0, out);  // touch 1 down, touch 0 beside it
    out.clear();
    touch.buttonDown(1, 100, 100, false, out);
    // Touch 1 must lift before touch 0 goes down, and in the same frame, or the game would see the
    // press as the second finger of a pinch. It lifts where it stood, half the starting gap to the
    // right of the wheel's position.
    expectEvents(out,
                 {{InputEvent::Up, 1, 320 + DesktopTouch::kPinchStartGap / 2, 500},
                  {InputEvent::Down, 0, 100, 100}},
                 1);
    out.clear();
    touch.wheel(100, 100, 1);  // ignored while held
    // The notch is dropped while the button is held: this poll gives no event, and no pinch is
    // waiting.
    touch.step(2, out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(touch.pinching());
}

// The wheel beside a level node zooms the world map and opens nothing: the pinch's touch 0
// stands on the node but never goes down on it.
TEST(DesktopTouchTest, AWheelPinchBesideANodeZoomsTheMapAndOpensNothing) {
    // Both directions are played, each on a map of its own, so the second does not start from the
    // zoom the first one left.
    for (const int notches : {1, -1}) {
        testing::MapGame game;
        game.startMap();
        game.frames(10);
        const Point disc = game.discOf(1);
        DesktopTouch touch;
        // The pinch is centred half a starting gap to the right of the disc, which puts touch 0,
        // the left one, exactly on the node when the gesture begins.
        touch.wheel(disc.x + DesktopTouch::kPinchStartGap / 2, disc.y, notches);
        // Every poll is followed by a game frame, even when it gave no events, and the menu is
        // looked for each time, so one that opened and closed again would still be caught.
        for (int poll = 0; poll < 20; ++poll) {
            std::vector<InputEvent> out;
            // The events are stamped with the number of the frame about to run, one past the
            // current one.
            touch.step(game.rt->frameNumber() + 1, out);
            game.frame(out);
            EXPECT_FALSE(game.rt->exists<menus::QmenuNivel>()) << notches << " poll " << poll;
        }
        // Shows that the pinch reached the map at all; without it, a gesture the game ignored
        // would also open no menu and pass the loop above.
        EXPECT_NE(game.cursor().v_scale, 1) << notches;
        // v_scale shrinks as the map comes closer, so wheel up must leave it below 1 and wheel
        // down above.
        EXPECT_EQ(game.cursor().v_scale < 1, notches > 0) << "wheel up zooms in";
    }
}

TEST(DesktopTouchTest, PinchAtTheEdgeStaysOnTheScreen) {
    DesktopTouch touch;
    // The centre is 5 pixels from the left edge and 5 from the bottom. Three notches spread the
    // touches furthest, and once half the gap passes 5 pixels, touch 0 would fall left of 0 if it
    // were not held back.
    touch.wheel(5, 955, 3);
    std::vector<InputEvent> all;
    playPinch(touch, 0, all);
    for (const InputEvent& e : all) {
        EXPECT_GE(e.x, 0);
        EXPECT_LE(e.x, 640);
        EXPECT_LE(e.y, 960);
    }
}

TEST(FingerSlotsTest, FingersTakeTouchesInOrder) {
    // The ids stand for what the system calls its fingers; the game knows only touches 0 and 1,
    // and -1 means that a finger has none.
    FingerSlots slots;
    EXPECT_EQ(slots.press(700), 0);
    EXPECT_EQ(slots.press(701), 1);
    EXPECT_EQ(slots.press(702), -1);  // a third finger
    EXPECT_EQ(slots.find(701), 1);
    EXPECT_EQ(slots.find(702), -1);
    EXPECT_EQ(slots.release(700), 0);
    // 702 never got a touch, so its release must free nothing; otherwise lifting a third finger
    // would end a touch that is still down.
    EXPECT_EQ(slots.release(702), -1);
    // Touch 0 was freed by 700 while 701 kept touch 1: fingers do not move up when another one
    // lifts.
    EXPECT_EQ(slots.press(703), 0);   // the free touch
    EXPECT_EQ(slots.press(701), -1);  // already down
}

// ---- window presence ----

// Minimising, hiding, sending the app to the background and taking the focus away stop the
// game; the events that bring the window back start it; other window events say nothing.
TEST(WindowEventsTest, PresenceFromSdlEvents) {
    using P = WindowPresence::Event;
    struct Case {
        Uint32 type;
        Uint8 windowEvent;
        std::optional<P> expected;
    };
    // Maximising counts as coming back, since a minimised window can return that way. A change of
    // size or the mouse leaving the window must give no event, or either would stop or start the
    // game.
    const Case cases[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, P::Minimised},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, P::Restored},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MAXIMIZED, P::Restored},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, P::Hidden},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, P::Shown},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, P::FocusLost},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, P::FocusGained},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, std::nullopt},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_LEAVE, std::nullopt},
        {SDL_APP_WILLENTERBACKGROUND, 0, P::Hidden},
        {SDL_APP_DIDENTERFOREGROUND, 0, P::Shown},
        {SDL_KEYDOWN, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        // Zeroed first, so that nothing presenceEvent reads is left undefined.
        SDL_Event e{};
        e.type = c.type;
        // SDL_Event is a union, so the window's field is filled in only for window events; for
        // other types the same bytes belong to something else.
        if (c.type == SDL_WINDOWEVENT) e.window.event = c.windowEvent;
        EXPECT_EQ(presenceEvent(e), c.expected) << c.type << " " << int(c.windowEvent);
    }
}

// ---- mixer channels ----

TEST(MixerChannelTest, FreeChannelFirstThenLowestPriorityOldest) {
    struct Case {
        const char* what;
        std::vector<ChannelUse> channels;
        int priority;
        int expected;
    };
    // In the rows a channel is whether it is busy, its priority and when it started, a lower
    // number being older. Priority comes before age: the 3 that began at 8 gives way before the 5
    // that began at 2. An equal priority may be replaced, a higher one may not, so a request at 10
    // against 20 and 30 gets -1.
    const Case cases[] = {
        {"first free", {{true, 10, 1}, {false, 0, 0}, {false, 0, 0}}, 10, 1},
        {"oldest of equals", {{true, 10, 5}, {true, 10, 2}, {true, 10, 9}}, 10, 1},
        {"lowest priority", {{true, 10, 1}, {true, 3, 8}, {true, 5, 2}}, 10, 1},
        {"nothing less important", {{true, 20, 1}, {true, 30, 2}}, 10, -1},
        {"no channels", {}, 10, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseChannel(c.channels, c.priority), c.expected) << c.what;
}

// ---- device language ----

TEST(DeviceLanguageTest, CodeIsEmptyOrTwoLetters) {
    // Runs under whatever language the machine has, so only the shape of the code can be checked;
    // exact codes come in the next test.
    const std::string code = deviceLanguageCode();
    EXPECT_TRUE(code.empty() ||
                (code.size() == 2 && std::islower(code[0]) && std::islower(code[1])))
        << code;
}

// vorlen-sim reads the language without SDL; its dumps match vorlen's only if both read the
// same one from every environment.
TEST(DeviceLanguageTest, SdlAndTheHeadlessHostReadTheSameLanguage) {
    for (const testing::LanguageEnvironment& c : testing::languageEnvironments()) {
        // Built anew for each row, so that variables set for one row do not reach the next.
        testing::ScopedEnvironment env;
        applyLanguageEnvironment(env, c);
        // The window's reading is held to the expected code as well as to the headless one: two
        // readers that agree on a wrong language still fail.
        EXPECT_EQ(deviceLanguageCode(), c.code) << c.what;
        EXPECT_EQ(deviceLanguageCode(), environmentLanguageCode()) << c.what;
    }
}

TEST(UserDataFolderTest, SdlAndTheHeadlessHostMakeTheSameFolder) {
    const testing::TempFolder folder;
    struct Case {
        const char* what;
        std::string xdg;  // "-": unset
        std::string home;
    };
    const std::string base = folder.str();
    // The first two rows set HOME as well, and to another folder, so they show which variable
    // wins; the slash at the end of the second must not make the two hosts' paths differ.
    for (const Case& c : {Case{"XDG_DATA_HOME", base + "/data", base + "/home"},
                          Case{"XDG_DATA_HOME with a slash", base + "/data2/", base + "/home"},
                          Case{"HOME", "-", base + "/home3"}}) {
        testing::ScopedEnvironment env;
        env.set("XDG_DATA_HOME", c.xdg == "-" ? nullptr : c.xdg.c_str());
        env.set("HOME", c.home.c_str());
        const std::string sdl = userDataFolder();
        // Asks whether the path begins with the temporary folder, so a host that passed over the
        // variables and used the real home folder would fail here.
        EXPECT_EQ(sdl.rfind(base, 0), 0u) << c.what << ": " << sdl;
        EXPECT_EQ(environmentDataFolder(), sdl) << c.what;
    }
}

// ---- graceful failures ----

// Saves an environment variable, unsets it, and puts it back.
class UnsetEnv {
public:
    explicit UnsetEnv(const char* name) : name_(name) {
        // Copied into a string before the variable is unset, because the pointer getenv gives need
        // not stay valid after that.
        if (const char* v = std::getenv(name)) old_ = v;
        unsetenv(name);
    }
    ~UnsetEnv() {
        // Acts only if the variable was set before; otherwise it stays unset, which is not the
        // same as being set to nothing. The 1 lets setenv overwrite a value the test may have put
        // there.
        if (old_) setenv(name_, old_->c_str(), 1);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(WindowHostTest, NoDisplayIsAnErrorThatPointsAtHeadless) {
    // Both go, since either one could lead SDL to a real desktop on the machine that runs the
    // tests. They come back when the test ends.
    UnsetEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    SpriteCatalogue sprites;
    std::string error;
    auto host =
        createWindowHost(WindowOptions{}, AssetPaths{VORLEN_TEST_ASSET_DIR}, sprites, error);
    EXPECT_FALSE(host);
    // Only the opening is compared, because the text in the brackets may differ from machine to
    // machine.
    EXPECT_EQ(error.rfind("no display available (", 0), 0u) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

// While a text field takes typing (the name pop-up), every key types into it and none of the
// window's shortcuts acts: not the sound keys, not fullscreen. Once it has gone they act again.
TEST(WindowHostTest, WhileAFieldTakesTypingNoKeyShortcutActs) {
    testing::ScopedEnvironment env;
    env.set("SDL_VIDEODRIVER", "dummy");  // a window with no display
    // The dummy driver connects to no display server, so the value serves only to have one of the
    // two variables set on a machine without a desktop.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) env.set("DISPLAY", ":0");
    const testing::TempFolder folder;
    WindowOptions options;
    // In the temporary folder, so that the fullscreen switches below are saved there and the
    // file's absence can be checked.
    options.settingsPath = folder.file("window.ini");
    options.renderer = RendererRequest::Software;
    SpriteCatalogue sprites;
    std::string error;
    std::unique_ptr<WindowHost> host =
        createWindowHost(options, AssetPaths{VORLEN_TEST_ASSET_DIR}, sprites, error);
    ASSERT_TRUE(host) << error;

    struct Shortcut {
        const char* what;
        // A shortcut is known by its key code, not by the text it types: N with Shift types a
        // capital and must still toggle the effects.
        SDL_Keycode code;
        Uint16 mod;
        const char* typed;  // what the keyboard types with it ("" for none)
        std::optional<SoundCommand> command;  // nothing: it switches fullscreen
    };
    const Shortcut shortcuts[] = {
        {"M", SDLK_m, KMOD_NONE, "m", SoundCommand::ToggleMusic},
        {"N", SDLK_n, KMOD_LSHIFT, "N", SoundCommand::ToggleEffects},
        {"minus", SDLK_MINUS, KMOD_NONE, "-", SoundCommand::MusicQuieter},
        {"plus", SDLK_PLUS, KMOD_NONE, "+", SoundCommand::MusicLouder},
        {"equals", SDLK_EQUALS, KMOD_NONE, "=", SoundCommand::MusicLouder},
        {"[", SDLK_LEFTBRACKET, KMOD_NONE, "[", SoundCommand::EffectsQuieter},
        {"]", SDLK_RIGHTBRACKET, KMOD_NONE, "]", SoundCommand::EffectsLouder},
        {"F11", SDLK_F11, KMOD_NONE, "", std::nullopt},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, "", std::nullopt},
    };
    long frame = 0;
    // One press and release, with the text the keyboard types for it; the events it gave.
    auto press = [&](const Shortcut& key) {
        // The event goes into SDL's own queue and comes out through poll(), so the whole path of a
        // real key press is tried. The text sits between press and release, as a keyboard would
        // send it.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key.code;
        e.key.keysym.mod = key.mod;
        SDL_PushEvent(&e);
        // An empty text means that the key types nothing, so no text event is pushed for F11 or
        // Alt+Enter.
        if (*key.typed) {
            SDL_Event t{};
            t.type = SDL_TEXTINPUT;
            std::snprintf(t.text.text, sizeof t.text.text, "%s", key.typed);
            SDL_PushEvent(&t);
        }
        // The same event is used again with its key and modifiers unchanged, so the release
        // matches the press.
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        std::vector<InputEvent> events;
        EXPECT_TRUE(host->poll(++frame, events));
        std::string text;
        for (const InputEvent& event : events)
            if (event.kind == InputEvent::Text) text += event.text;
        return text;
    };
    // Reads the file afresh each time, so it tells what was saved and not what the host has in
    // memory; with no file yet it gives false.
    auto fullscreenSaved = [&] { return loadWindowSettings(options.settingsPath).fullscreen; };

    host->setTyping(true);
    for (const Shortcut& key : shortcuts) {
        SCOPED_TRACE(std::string("typing: ") + key.what);
        EXPECT_EQ(press(key), key.typed) << "the key types into the field";
        EXPECT_TRUE(host->takeSoundCommands().empty()) << "the sound stays as it was";
        EXPECT_FALSE(fullscreenSaved()) << "the window stays as it was";
    }
    // Says more than the check in the loop: F11 and Alt+Enter together would switch fullscreen on
    // and off again, and a file saved with the final false would still read as never switched.
    EXPECT_FALSE(fs::exists(options.settingsPath)) << "nothing was switched, nothing saved";

    host->setTyping(false);
    // Follows what the host should have saved: F11 turns it to true, then Alt+Enter back to false,
    // so both directions are tried.
    bool fullscreen = false;
    for (const Shortcut& key : shortcuts) {
        SCOPED_TRACE(std::string("not typing: ") + key.what);
        EXPECT_EQ(press(key), "") << "nothing takes typing";
        // Taking the commands also empties the host's list, so each key must account for exactly
        // one command and none left over from the key before.
        const std::vector<SoundCommand> commands = host->takeSoundCommands();
        if (key.command) {
            EXPECT_EQ(commands, std::vector<SoundCommand>{*key.command});
        } else {
            EXPECT_TRUE(commands.empty());
            fullscreen = !fullscreen;
            EXPECT_EQ(fullscreenSaved(), fullscreen) << "switched, and the choice saved";
        }
    }
}

// A short silent WAV: 0.1 s of 16-bit mono at 22050 Hz.
void writeWav(const std::string& path) {
    // 22050 samples a second for 0.1 s make 2205, and at two bytes each 4410 bytes of data.
    const std::uint32_t samples = 2205, dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // The number's bytes go out as they lie in memory, so this relies on a little-endian machine,
    // the order that WAV files use.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts what follows this field: 36 bytes of headers and the data, 4446 here, in a
    // file of 4454 bytes.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    // Bytes a second: one channel of two-byte samples at 22050 makes 44100. It must agree with the
    // rate before it and the two values after it.
    u32(22050 * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) u16(0);
}

TEST(MixerBackendTest, PlaysWhatLoadedAndNamesWhatDidNot) {
    // A driver chosen by whoever runs the tests is kept; otherwise the dummy one lets the mixer
    // open on a machine without a sound card.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    const testing::TempFolder folder;
    writeWav(folder.file("ding.wav"));
    const std::string manifest = folder.file("sounds.txt");
    // The stream is a temporary, closed at the end of this statement, so the manifest is complete
    // on disk before it is loaded. Both entries share one WAV, once as a cue and once as music.
    std::ofstream(manifest) << "0 ding ding.wav 3 cue\n"
                               "2 tune ding.wav 3 music\n";
    SoundCatalogue sounds;
    std::string error;
    ASSERT_TRUE(sounds.load(manifest, error)) << error;
    // Added after the load, straight to the catalogue, so the manifest itself loads cleanly and
    // the mixer is the first to find that the file is absent.
    sounds.add(SoundInfo{1, "gone", "gone.wav", 3, false});  // the file went missing since

    ::testing::internal::CaptureStderr();
    auto mixer = createMixerBackend(sounds, error);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // One missing file must not cost the player all sound: the mixer is still made, and the loss
    // is only reported on stderr.
    ASSERT_TRUE(mixer) << error;
    EXPECT_NE(said.find("gone.wav (sound gone)"), std::string::npos) << said;
    // The word is part of the file name too, so this covers the cue and the music: whatever loaded
    // is not mentioned.
    EXPECT_EQ(said.find("ding"), std::string::npos) << said;

    // More sounds than channels, a sound that never loaded, music, pausing: none may fail.
    for (int i = 0; i < 40; ++i) mixer->playSound(*sounds.find(0), 10, i % 7 == 0);
    // Sound 1 is in the catalogue but has no samples behind it, so the mixer has to pass over it
    // quietly.
    mixer->playSound(*sounds.find(1), 10, false);
    mixer->stopSound(*sounds.find(0));
    mixer->playMusic(*sounds.find(2));
    mixer->setPaused(true);
    mixer->setPaused(false);
    mixer->stopMusic();
    // Destroyed inside the test, right after the calls above, so that a failure in closing down
    // counts against it as well.
    mixer.reset();
}

}  // namespace
}  // namespace vorlen::platform

namespace vorlen::platform {
namespace {

// The window's renderer, from what the machine showed: a table of graphics seen.
TEST(RendererChoiceTest, SoftwareWhereOpenGlRunsOnTheCpu) {
    struct Case {
        RendererRequest request;
        GraphicsSeen seen;
        RendererKind kind;
        const char* reason;
    };
    // The first value says whether a GPU device was seen, the second whether opening a renderer
    // was tried; then come the driver that opened and the name it gave for its hardware, both
    // empty if none did.
    const GraphicsSeen noDevice{false, false, "", ""};
    const GraphicsSeen llvmpipe{true, true, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"};
    const GraphicsSeen intel{true, true, "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"};
    const GraphicsSeen nothingOpened{true, true, "", ""};
    // In Auto the hardware's name decides: a known software rasteriser gives Software even where a
    // device was seen. A driver that gives no name, as direct3d11 here, counts as a GPU. A request
    // for Gpu is kept even on llvmpipe, but with nothing opened it too ends in Software, and the
    // reason then says so.
    const Case cases[] = {
        {RendererRequest::Auto, noDevice, RendererKind::Software, "no GPU device on this machine"},
        {RendererRequest::Auto, llvmpipe, RendererKind::Software,
         "opengl on llvmpipe (LLVM 15.0.6, 256 bits) is a software rasteriser"},
        {RendererRequest::Auto, {true, true, "opengl", "softpipe"}, RendererKind::Software,
         "opengl on softpipe is a software rasteriser"},
        {RendererRequest::Auto, {true, true, "opengles2", "Software Rasterizer"},
         RendererKind::Software, "opengles2 on Software Rasterizer is a software rasteriser"},
        {RendererRequest::Auto, {true, true, "opengl", "D3D12 (Microsoft Basic Render Driver)"},
         RendererKind::Software,
         "opengl on D3D12 (Microsoft Basic Render Driver) is a software rasteriser"},
        {RendererRequest::Auto, intel, RendererKind::Gpu,
         "opengl on Mesa Intel(R) UHD Graphics 620 (KBL GT2)"},
        {RendererRequest::Auto, {true, true, "opengl", "NVIDIA GeForce GTX 1060/PCIe/SSE2"},
         RendererKind::Gpu, "opengl on NVIDIA GeForce GTX 1060/PCIe/SSE2"},
        {RendererRequest::Auto, {true, true, "direct3d11", ""}, RendererKind::Gpu, "direct3d11"},
        {RendererRequest::Auto, nothingOpened, RendererKind::Software,
         "no GPU-backed renderer opened"},
        // The player's word overrides what the machine shows, as far as it can be kept.
        {RendererRequest::Software, intel, RendererKind::Software, "asked for by --renderer"},
        {RendererRequest::Gpu, llvmpipe, RendererKind::Gpu,
         "opengl on llvmpipe (LLVM 15.0.6, 256 bits), asked for by --renderer"},
        {RendererRequest::Gpu, nothingOpened, RendererKind::Software,
         "no GPU-backed renderer opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const RendererChoice choice = chooseRenderer(c.request, c.seen);
        // Compared by name, so that a failure prints the renderers as words and not as bare enum
        // values.
        EXPECT_EQ(rendererName(choice.kind), rendererName(c.kind));
        EXPECT_EQ(choice.reason, c.reason);
    }
}

TEST(RendererChoiceTest, OpenGlIsTriedOnlyWhereItCouldBeAGpu) {
    // Opening a renderer is skipped where its result could not change the choice: in Auto without
    // a device, and whenever Software was asked for. A request for Gpu is always tried, even with
    // no device seen.
    EXPECT_FALSE(needsProbe(RendererRequest::Auto, {false, false, "", ""}));
    EXPECT_TRUE(needsProbe(RendererRequest::Auto, {true, false, "", ""}));
    EXPECT_TRUE(needsProbe(RendererRequest::Gpu, {false, false, "", ""}));
    EXPECT_FALSE(needsProbe(RendererRequest::Software, {true, false, "", ""}));
}

}  // namespace
}  // namespace vorlen::platform
