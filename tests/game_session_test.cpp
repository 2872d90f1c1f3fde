// A windowed game driven one turn at a time from outside (a browser's animation frames) plays
// as the runner's own loop plays it: the same frames, dumps and save files.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menus/game_setup.hpp"
#include "platform/runner.hpp"
#include "temp_folder.hpp"
#include "windowed_host.hpp"

namespace vorlen::testing {
namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Board 1 past its booster menu, a group tapped twice, to frame 150; `name` keeps the run's
// save folder and dump apart.
std::vector<std::string> boardRun(const TempFolder& folder, const std::string& name) {
    std::ofstream(folder.path() / "play.txt") << "40 tap 170 645\n90 tap 96 608\n100 tap 96 608\n";
    return {"--assets", VORLEN_TEST_ASSET_DIR, "--data-dir", (folder.path() / name).string(),
            "--play", "Nivel1", "--seed", "5", "--lang", "en",
            "--input", (folder.path() / "play.txt").string(), "--frames", "150",
            "--dump", "100:" + (folder.path() / (name + ".json")).string(),
            "--dump", "150:" + (folder.path() / (name + ".json")).string()};
}

TEST(GameSession, TurnsDrivenFromOutsidePlayAsTheRunnersOwnLoop) {
    TempFolder folder;
    WindowedHost looped;
    ASSERT_EQ(platform::runGame(boardRun(folder, "loop"), menus::gameSetup(), looped), 0);

    WindowedHost driven;
    int code = -1;
    std::unique_ptr<platform::GameSession> session =
        platform::startGame(boardRun(folder, "turns"), menus::gameSetup(), driven, code);
    ASSERT_TRUE(session);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(session->runtime().sceneName(), "Nivel1");
    int turns = 0;
    while ((code = session->step()) < 0) ++turns;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(session->runtime().frameNumber(), 150);
    EXPECT_EQ(turns, 150);
    session.reset();

    const std::string dump = readAll(folder.path() / "loop.json");
    ASSERT_NE(dump.find("\"frame\":150"), std::string::npos);
    EXPECT_EQ(readAll(folder.path() / "turns.json"), dump);
    EXPECT_EQ(readAll(folder.path() / "turns" / "vorlen.tyl"),
              readAll(folder.path() / "loop" / "vorlen.tyl"));
    EXPECT_EQ(driven.mixerCalls, looped.mixerCalls);
}

// What ends before any turn gives no session, only its exit code.
TEST(GameSession, ARunOverAtOnceGivesItsExitCode) {
    TempFolder folder;
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {"a bad command line", {"--frames", "many"}, 2},
        {"--help", {"--help"}, 0},
        {"an unknown scene", {"--assets", VORLEN_TEST_ASSET_DIR, "--scene", "Nowhere"}, 2},
        {"a headless run, played out",
         {"--assets", VORLEN_TEST_ASSET_DIR, "--data-dir", (folder.path() / "h").string(),
          "--headless", "--frames", "5"},
         0},
    };
    for (const Case& c : cases) {
        WindowedHost host;
        int code = -1;
        EXPECT_FALSE(platform::startGame(c.args, menus::gameSetup(), host, code)) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
    }
}

}  // namespace
}  // namespace vorlen::testing
