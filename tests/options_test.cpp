// The command line: the window's renderer and the frame-time file, and their bad values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/options.hpp"

namespace vorlen::platform {
namespace {

TEST(OptionsTest, RendererAndStats) {
    struct Case {
        std::vector<std::string> args;
        RendererRequest renderer;
        std::string stats;
    };
    // When an option is repeated the later value wins, as gpu followed by software shows.
    const Case cases[] = {
        {{}, RendererRequest::Auto, ""},
        {{"--renderer", "software"}, RendererRequest::Software, ""},
        {{"--renderer", "gpu", "--stats", "times.txt"}, RendererRequest::Gpu, "times.txt"},
        {{"--renderer", "gpu", "--renderer", "software"}, RendererRequest::Software, ""},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so the empty command line shows the defaults: Auto and no
        // statistics file.
        Options options;
        std::string error;
        ASSERT_TRUE(parseOptions(c.args, options, error)) << error;
        EXPECT_EQ(options.renderer, c.renderer);
        EXPECT_EQ(options.statsFile, c.stats);
    }
}

TEST(OptionsTest, BadRendererOrStatsIsRefusedWithItsReason) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A missing value and an unknown one get different messages, and the match is case-sensitive,
    // so GPU is refused though gpu is accepted. The text is compared whole, so a change of wording
    // must be made here too.
    const Case cases[] = {
        {{"--renderer"}, "--renderer needs a value"},
        {{"--renderer", "opengl"}, "--renderer must be software or gpu, found 'opengl'"},
        {{"--renderer", "GPU"}, "--renderer must be software or gpu, found 'GPU'"},
        {{"--stats"}, "--stats needs a value"},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        EXPECT_FALSE(parseOptions(c.args, options, error));
        EXPECT_EQ(error, c.message);
    }
}

TEST(OptionsTest, TheUsageNamesTheWindowOptionsOnlyWhereThereIsAWindow) {
    EXPECT_NE(usageText().find("--renderer software|gpu"), std::string::npos);
    EXPECT_NE(usageText().find("--stats FILE"), std::string::npos);
    // Called without a program, usageText lists the window options; with both flags false, as
    // here, it leaves them out.
    const Program sim{"vorlen-sim", false, false};
    EXPECT_EQ(usageText(sim).find("--renderer"), std::string::npos);
    EXPECT_EQ(usageText(sim).find("--stats"), std::string::npos);
}

}  // namespace
}  // namespace vorlen::platform
