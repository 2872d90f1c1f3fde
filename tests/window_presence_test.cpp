// The game stands still while its window is away: minimised, hidden or without the focus. The
// runner then runs no frames and holds the music, and a timed board loses no time.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menus/game_setup.hpp"
#include "platform/runner.hpp"
#include "platform/runner_host.hpp"
#include "platform/window_presence.hpp"
#include "temp_folder.hpp"
#include "windowed_host.hpp"

namespace vorlen::testing {
namespace {

struct PresenceCase {
    const char* what;
    std::vector<Presence> events;
    bool suspended;
    bool resumed;  // the window came back since the last look
};

TEST(WindowPresence, AwayWhileMinimisedHiddenOrWithoutTheFocus) {
    const PresenceCase cases[] = {
        {"a new window", {}, false, false},
        {"focus lost", {Presence::FocusLost}, true, false},
        {"focus lost and back", {Presence::FocusLost, Presence::FocusGained}, false, true},
        {"minimised", {Presence::Minimised}, true, false},
        {"minimised and restored", {Presence::Minimised, Presence::Restored}, false, true},
        {"hidden and shown", {Presence::Hidden, Presence::Shown}, false, true},
        {"restored but still without the focus",
         {Presence::FocusLost, Presence::Minimised, Presence::Restored}, true, false},
        {"focus back but still minimised",
         {Presence::Minimised, Presence::FocusLost, Presence::FocusGained}, true, false},
        {"both back",
         {Presence::Minimised, Presence::FocusLost, Presence::Restored, Presence::FocusGained},
         false, true},
        {"restored without having been away", {Presence::Restored, Presence::Shown}, false, false},
    };
    for (const PresenceCase& c : cases) {
        platform::WindowPresence presence;
        for (Presence e : c.events) presence.apply(e);
        EXPECT_EQ(presence.suspended(), c.suspended) << c.what;
        EXPECT_EQ(presence.takeResumed(), c.resumed) << c.what;
        EXPECT_FALSE(presence.takeResumed()) << c.what << ": told twice";
    }
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first timed competition, past its booster menu (a tap on "pass" at frame 40), played to
// frame 200: 160 frames of the countdown, whatever happened to the window in between.
int playTimedBoard(platform::RunnerHost& host, const TempFolder& folder, const std::string& name,
                   bool headless) {
    std::ofstream(folder.path() / "pass.txt") << "40 tap 170 645\n";
    std::vector<std::string> args = {"--assets", VORLEN_TEST_ASSET_DIR,
                                     "--data-dir", (folder.path() / name).string(),
                                     "--play", "Competicion1",
                                     "--seed", "3",
                                     "--lang", "en",
                                     "--input", (folder.path() / "pass.txt").string(),
                                     "--frames", "200",
                                     "--dump", "120:" + (folder.path() / (name + ".json")).string(),
                                     "--dump", "200:" + (folder.path() / (name + ".json")).string()};
    if (headless) args.push_back("--headless");
    return platform::runGame(args, menus::gameSetup(), host);
}

struct AwayCase {
    const char* what;
    std::multimap<long, Presence> events;
    long pollsAway;
};

TEST(WindowAway, ATimedBoardLosesNoTimeAndTheMusicHolds) {
    TempFolder folder;
    platform::HeadlessHost headless("vorlen");
    ASSERT_EQ(playTimedBoard(headless, folder, "still", true), 0);
    const std::string still = readAll((folder.path() / "still.json").string());
    // The countdown ran in those frames: the comparison below would catch a lost second.
    ASSERT_NE(still.find("\"globalTiempo\":58"), std::string::npos);

    // A minute away is the whole countdown of the board: had it run, the board would be over.
    const AwayCase cases[] = {
        {"focus lost for a minute",
         {{100, Presence::FocusLost}, {1900, Presence::FocusGained}}, 1800},
        {"minimised, then restored, then focused",
         {{100, Presence::FocusLost},
          {100, Presence::Minimised},
          {1000, Presence::Restored},
          {1900, Presence::FocusGained}},
         1800},
        {"hidden for a minute", {{150, Presence::Hidden}, {1950, Presence::Shown}}, 1800},
    };
    for (const AwayCase& c : cases) {
        SCOPED_TRACE(c.what);
        WindowedHost host(c.events);
        ASSERT_EQ(playTimedBoard(host, folder, "away", false), 0);
        EXPECT_EQ(readAll((folder.path() / "away.json").string()), still);
        EXPECT_EQ(host.polls, 200 + c.pollsAway);
        // Not one frame ran between the window going and coming back.
        ASSERT_GE(host.framesAtEvents.size(), 2u);
        EXPECT_EQ(host.framesAtEvents.front(), host.framesAtEvents.back());
        // The board's music started once, held while away and went on; never restarted.
        ASSERT_EQ(host.mixerCalls.size(), 3u);
        EXPECT_EQ(host.mixerCalls[0].rfind("music ", 0), 0u) << host.mixerCalls[0];
        EXPECT_EQ(host.mixerCalls[1], "pause");
        EXPECT_EQ(host.mixerCalls[2], "resume");
        std::filesystem::remove_all(folder.path() / "away");
        std::filesystem::remove(folder.path() / "away.json");
    }
}

}  // namespace
}  // namespace vorlen::testing
