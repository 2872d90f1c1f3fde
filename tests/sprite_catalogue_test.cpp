// The sprite manifest's window-icon line: the game's manifests name the picture the window
// shows as its icon, and a line that names no sprite is an error with its file and line.

#include <gtest/gtest.h>

#include <string>

#include "platform/sprites.hpp"
#include "temp_folder.hpp"

namespace vorlen::platform {
namespace {

class WindowIconTest : public ::testing::Test {
protected:
    // Puts the picture beside the manifest in the test's own folder and returns the manifest's
    // full path. A second call in the same test overwrites app.txt, so a loop can load one text
    // after another.
    std::string writeManifest(const std::string& text) {
        testing::writeBytes(folder.file("logo.svg"), "<svg/>");
        const std::string path = folder.file("app.txt");
        testing::writeBytes(path, text);
        return path;
    }
    // GoogleTest builds a new fixture for each test, so no test finds another's manifest here.
    testing::TempFolder folder;
};

TEST_F(WindowIconTest, TheManifestNamesTheIcon) {
    SpriteCatalogue catalogue;
    std::string error;
    // The icon names the second of two sprites that share one picture, so taking the first sprite,
    // or matching by picture file, would not do. The trailing remark after # must be ignored.
    ASSERT_TRUE(catalogue.load(writeManifest("plain logo.svg 1 8 8 0 0\n"
                                             "logo  logo.svg 1 8 8 0 0\n"
                                             "window-icon logo   # the desktop shows it\n"),
                               error))
        << error;
    EXPECT_EQ(catalogue.windowIcon(), catalogue.find("logo"));
    // The window-icon line is no sprite of its own: three lines give two sprites.
    EXPECT_EQ(catalogue.size(), 2);
}

TEST_F(WindowIconTest, WithoutAWindowIconLineThereIsNoIcon) {
    SpriteCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.load(writeManifest("logo logo.svg 1 8 8 0 0\n"), error)) << error;
    EXPECT_EQ(catalogue.windowIcon(), -1);
}

TEST_F(WindowIconTest, RejectsAWindowIconLineThatNamesNoSprite) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"window-icon", "app.txt:2: expected: window-icon name"},
        {"window-icon logo extra", "app.txt:2: expected: window-icon name"},
        {"window-icon unknown", "app.txt:2: window-icon unknown names no sprite listed before it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new catalogue for each case keeps the sprite loaded by the case before out of this
        // one.
        SpriteCatalogue catalogue;
        std::string error;
        EXPECT_FALSE(catalogue.load(
            writeManifest(std::string("logo logo.svg 1 8 8 0 0\n") + c.line + "\n"), error));
        // Only part of the error is compared, since the temp folder's name changes from run to
        // run.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // The icon's sprite must come first: a manifest is read line by line.
    SpriteCatalogue catalogue;
    std::string error;
    EXPECT_FALSE(
        catalogue.load(writeManifest("window-icon logo\nlogo logo.svg 1 8 8 0 0\n"), error));
    EXPECT_NE(error.find("app.txt:1:"), std::string::npos) << error;
}

TEST(GameWindowIcon, TheGamesManifestsNameTheIconPicture) {
    SpriteCatalogue sprites;
    std::string error;
    ASSERT_TRUE(sprites.loadFolder(std::string(VORLEN_TEST_ASSET_DIR) + "/sprites", error))
        << error;
    // Stops the test at -1, the value for no icon, before at() is given it as an index.
    ASSERT_GE(sprites.windowIcon(), 0);
    EXPECT_EQ(sprites.at(sprites.windowIcon()).name, "Qspr_icono");
}

}  // namespace
}  // namespace vorlen::platform
