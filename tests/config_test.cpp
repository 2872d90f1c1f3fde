/*
 * Checks how GameConfig fills its fields from an ini file and where DebugLog sends its lines. A
 * default-constructed GameConfig is the reference for values that load must leave alone, and one
 * log is taken through its switches in turn: both off, stderr on, keeping on.
 */
#include "platform/config.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/debug_log.hpp"
#include "temp_folder.hpp"

namespace vorlen::platform {
namespace {

TEST(GameConfig, ReadsTheShippedConfig) {
    GameConfig config;
    std::string error;
    ASSERT_TRUE(config.load(std::string(VORLEN_TEST_SOURCE_DIR) + "/assets/config.ini", error))
        << error;
    EXPECT_EQ(config.lbChallenge, "vorlen_challenge");
    EXPECT_EQ(config.lbRank, "vorlen_rank");
    EXPECT_FALSE(config.ratePageUrl.empty());
}

TEST(GameConfig, MissingFileOrKeyKeepsTheBuiltInValues) {
    testing::TempFolder folder;
    const std::string path = folder.file("config.ini");
    testing::writeBytes(path, "[services]\nLB_RANK=other_rank\n[elsewhere]\nLB_CAMPAIGN=no\n");

    GameConfig config;
    std::string error;
    // A file that sets a single key still loads with success: the keys it lacks are no error.
    EXPECT_TRUE(config.load(path, error)) << error;
    EXPECT_EQ(config.lbRank, "other_rank");
    EXPECT_EQ(config.lbCampaign, GameConfig().lbCampaign) << "a key outside [services] is not read";

    GameConfig missing;
    EXPECT_FALSE(missing.load(folder.file("none.ini"), error));
    EXPECT_NE(error.find("none.ini"), std::string::npos);
    EXPECT_EQ(missing.lbChallenge, GameConfig().lbChallenge);
}

TEST(DebugLog, WritesToStderrAndKeepsOnlyWhenAsked) {
    DebugLog log;
    ::testing::internal::CaptureStderr();
    log.line("silent");
    log.setToStderr(true);
    log.line("HAY CERCA!");
    // "silent" went in before stderr was switched on, so the captured text holds just the second
    // line and its newline.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "HAY CERCA!\n");
    EXPECT_TRUE(log.kept().empty());

    log.setToStderr(false);
    log.setKeep(true);
    log.line("JUGADOR0: Ana");
    log.line("JUGADOR1: Bea");
    EXPECT_EQ(log.kept(), (std::vector<std::string>{"JUGADOR0: Ana", "JUGADOR1: Bea"}));
    log.clearKept();
    EXPECT_TRUE(log.kept().empty());
}

}  // namespace
}  // namespace vorlen::platform
