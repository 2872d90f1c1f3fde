// The device language and the user's data folder as the headless host reads them from the
// environment, with no SDL: the rules SDL follows on Linux, then the POSIX ones.

#include "platform/environment.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "device_environment.hpp"
#include "temp_folder.hpp"

namespace vorlen::platform {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;

TEST(DeviceLanguageTest, LocaleNamesGiveTwoLowerCaseLetters) {
    struct Case {
        const char* name;
        const char* code;
    };
    for (const Case c : {Case{"es_ES.UTF-8", "es"}, Case{"en_GB", "en"}, Case{"ES", "es"},
                         Case{"pt-BR", "pt"}, Case{"fr", "fr"}, Case{"C", ""}, Case{"C.UTF-8", ""},
                         Case{"POSIX", ""}, Case{"", ""}, Case{"spa", ""}, Case{"e1", ""}})
        EXPECT_EQ(languageFromLocaleName(c.name), c.code) << c.name;
}

TEST(DeviceLanguageTest, PreferredLocalesDecideThenThePosixOrder) {
    for (const testing::LanguageEnvironment& c : testing::languageEnvironments()) {
        ScopedEnvironment env;
        applyLanguageEnvironment(env, c);
        EXPECT_EQ(environmentLanguageCode(), c.code) << c.what;
    }
}

mode_t modeOf(const fs::path& folder) {
    struct stat info {};
    EXPECT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    return info.st_mode & 0777;
}

TEST(DataFolderTest, XdgDataHomeComesFirstThenHome) {
    const testing::TempFolder folder;
    struct Case {
        const char* what;
        std::string xdg;  // "-": unset
        std::string home;
        std::string expected;
    };
    const std::string base = folder.str();
    const Case cases[] = {
        {"XDG_DATA_HOME", base + "/data", base + "/home", base + "/data/vorlen/vorlen"},
        {"XDG_DATA_HOME with a slash", base + "/data2/", "-", base + "/data2/vorlen/vorlen"},
        {"HOME", "-", base + "/home", base + "/home/.local/share/vorlen/vorlen"},
        {"HOME with a slash", "-", base + "/home2/", base + "/home2/.local/share/vorlen/vorlen"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment env;
        env.set("XDG_DATA_HOME", c.xdg == "-" ? nullptr : c.xdg.c_str());
        env.set("HOME", c.home == "-" ? nullptr : c.home.c_str());
        EXPECT_EQ(xdgDataFolder(), c.expected) << c.what;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.what;
        // Made for the user alone, every folder on the way that was not there.
        EXPECT_EQ(modeOf(c.expected) & 0077, 0u) << c.what;
        EXPECT_EQ(modeOf(fs::path(c.expected).parent_path()) & 0077, 0u) << c.what;
        // Asking again finds the same folder.
        EXPECT_EQ(xdgDataFolder(), c.expected) << c.what;
    }
}

TEST(DataFolderTest, WithoutAnXdgFolderTheFallbackServes) {
    const testing::TempFolder folder;
    ScopedEnvironment env;
    env.set("XDG_DATA_HOME", nullptr);
    env.set("HOME", nullptr);
    EXPECT_EQ(xdgDataFolder(), "");

    // A file where a folder must go: nothing can be made under it.
    testing::writeBytes(folder.file("plain"), "not a folder");
    env.set("XDG_DATA_HOME", folder.file("plain").c_str());
    env.set("HOME", folder.file("home").c_str());
    EXPECT_EQ(xdgDataFolder(), "");
    const std::string fallback = folder.file("home") + "/.local/share/vorlen";
    EXPECT_EQ(environmentDataFolder(), fallback);
    EXPECT_TRUE(fs::is_directory(fallback));

    env.set("XDG_DATA_HOME", folder.file("data").c_str());
    EXPECT_EQ(environmentDataFolder(), folder.file("data") + "/vorlen/vorlen");
}

}  // namespace
}  // namespace vorlen::platform
