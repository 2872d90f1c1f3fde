#include "platform/ini_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "temp_folder.hpp"

namespace vorlen::platform {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
namespace fs = std::filesystem;
using namespace std::string_literals;

class IniStoreTest : public ::testing::Test {
protected:
    IniStoreTest() : store(folder.path().string()) {
        store.setWarningSink(
            [](void* context, const std::string& line) {
                static_cast<std::vector<std::string>*>(context)->push_back(line);
            },
            &warnings);
    }

    std::string path(const std::string& name = "save.tyl") const { return folder.file(name); }

    TempFolder folder;
    IniStore store;
    std::vector<std::string> warnings;
};

TEST_F(IniStoreTest, RealsReadBackBitExactly) {
    const double values[] = {0.0,
                             -0.0,
                             1500,
                             -3,
                             0.1,
                             1e-300,
                             1.0 / 3,
                             123456789.123456789,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::denorm_min()};
    store.open("save.tyl");
    for (std::size_t i = 0; i < std::size(values); ++i)
        store.writeReal("NUMBERS", std::string("n").append(std::to_string(i)), values[i]);
    ASSERT_TRUE(store.close());

    store.open("save.tyl");
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        const double back =
            store.readReal("NUMBERS", std::string("n").append(std::to_string(i)), 42);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(values[i]));
    }
    store.close();
}

TEST_F(IniStoreTest, FileIsPlainTextWithWholeNumbersWithoutPoint) {
    store.open("save.tyl");
    store.writeReal("COINS", "CANTIDAD", 50);
    store.writeReal("MAPA", "xx", 2.5);
    store.writeText("Players", "name0", "Ana");
    ASSERT_TRUE(store.close());

    const std::string text = readBytes(path());
    EXPECT_NE(text.find("[COINS]\nCANTIDAD=50\n"), std::string::npos) << text;
    EXPECT_NE(text.find("xx=2.5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("name0=Ana\n"), std::string::npos) << text;
}

TEST_F(IniStoreTest, TextsReadBackAsWritten) {
    const std::string texts[] = {"Ana", "José Ñandú 日本", "a = b", "semi;colon", "#hash", "",
                                 "1500"};
    store.open("save.tyl");
    for (std::size_t i = 0; i < std::size(texts); ++i)
        store.writeText("Players", "name" + std::to_string(i), texts[i]);
    ASSERT_TRUE(store.close());

    store.open("save.tyl");
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(store.readText("Players", "name" + std::to_string(i), "fallback"), texts[i]);
    EXPECT_EQ(store.readReal("Players", "name6", 0), 1500);
    store.close();
}

TEST_F(IniStoreTest, LineBreakInTextCannotForgeAnotherKey) {
    store.open("save.tyl");
    store.writeText("COINS", "note", "hello\nCANTIDAD=999\r\n[ACTUALIZACION]\nRECOMPENSA=1");
    ASSERT_TRUE(store.close());

    store.open("save.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 0);
    EXPECT_EQ(store.readReal("ACTUALIZACION", "RECOMPENSA", 0), 0);
    EXPECT_EQ(store.readText("COINS", "note", "").substr(0, 5), "hello");
    store.close();
}

TEST_F(IniStoreTest, MissingFileSectionOrKeyGivesTheDefault) {
    store.open("save.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 7), 7);
    EXPECT_EQ(store.readText("Players", "name0", "nobody"), "nobody");
    EXPECT_TRUE(store.close());
    EXPECT_FALSE(fs::exists(path())) << "reading alone must not create the file";

    writeBytes(path(), "[COINS]\nCANTIDAD=12\nwords=abc\nmixed=12abc\nblank=\n");
    struct Case {
        const char* section;
        const char* key;
        double expected;
    };
    const Case cases[] = {
        {"COINS", "CANTIDAD", 12},    // present
        {"ESTRELLAS", "Nivel1", -1},  // no such section
        {"COINS", "other", -1},       // no such key
        {"COINS", "words", -1},       // not a number
        {"COINS", "mixed", -1},       // a number with more after it
        {"COINS", "blank", -1},       // empty value
    };
    store.open("save.tyl");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(store.readReal(c.section, c.key, -1), c.expected);
    }
    EXPECT_EQ(store.readText("COINS", "words", "x"), "abc");
    EXPECT_EQ(store.readText("COINS", "missing", "x"), "x");
    store.close();
}

TEST_F(IniStoreTest, SectionsAndKeysAreCaseSensitive) {
    store.open("save.tyl");
    store.writeReal("COINS", "CANTIDAD", 5);
    store.writeReal("coins", "cantidad", 7);
    store.writeReal("COINS", "Cantidad", 9);
    ASSERT_TRUE(store.close());

    store.open("save.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 5);
    EXPECT_EQ(store.readReal("coins", "cantidad", 0), 7);
    EXPECT_EQ(store.readReal("COINS", "Cantidad", 0), 9);
    EXPECT_EQ(store.readReal("Coins", "CANTIDAD", 0), 0);
    store.close();
}

TEST_F(IniStoreTest, ReadsSeeWritesOfTheSameOpen) {
    store.open("save.tyl");
    store.writeReal("COINS", "CANTIDAD", 3);
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 3);
    store.writeReal("COINS", "CANTIDAD", 4);
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 4);
    store.close();
}

TEST_F(IniStoreTest, WritesReachTheNextOpenOnlyAfterClose) {
    IniStore other(folder.path().string());
    store.open("save.tyl");
    store.writeReal("COINS", "CANTIDAD", 50);

    other.open("save.tyl");
    EXPECT_EQ(other.readReal("COINS", "CANTIDAD", 0), 0);
    other.close();

    ASSERT_TRUE(store.close());
    other.open("save.tyl");
    EXPECT_EQ(other.readReal("COINS", "CANTIDAD", 0), 50);
    other.close();
}

TEST_F(IniStoreTest, OtherKeysSurviveARewrite) {
    writeBytes(path(), "; kept comment\n[ESTRELLAS]\nNivel3=2\n[COINS]\nCANTIDAD=4\n");
    store.open("save.tyl");
    store.writeReal("COINS", "CANTIDAD", 5);
    ASSERT_TRUE(store.close());

    store.open("save.tyl");
    EXPECT_EQ(store.readReal("ESTRELLAS", "Nivel3", 0), 2);
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 5);
    store.close();
}

TEST_F(IniStoreTest, NoFileOpenReadsDefaultsAndIgnoresWrites) {
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 8), 8);
    EXPECT_EQ(store.readText("Players", "name0", "x"), "x");
    store.writeReal("COINS", "CANTIDAD", 50);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(store.close());
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(IniStoreTest, OpeningWhileOpenCommitsTheFirstAndWarns) {
    store.open("vorlen.tyl");
    store.writeReal("COINS", "CANTIDAD", 1);
    store.open("players.tyl");
    EXPECT_TRUE(store.isOpen());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("vorlen.tyl"), std::string::npos);
    store.writeText("Players", "name0", "Ana");
    EXPECT_TRUE(store.close());
    EXPECT_FALSE(store.isOpen());

    store.open("vorlen.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 1);
    EXPECT_EQ(store.readText("Players", "name0", ""), "");
    store.close();
}

TEST_F(IniStoreTest, CloseCreatesAMissingFolder) {
    IniStore nested((folder.path() / "a" / "b").string());
    nested.open("save.tyl");
    nested.writeReal("COINS", "CANTIDAD", 2);
    ASSERT_TRUE(nested.close());
    EXPECT_TRUE(fs::exists(folder.path() / "a" / "b" / "save.tyl"));
}

// Files the game did not write, or that were torn: they read as empty, stay untouched until
// something is written, and are then kept aside byte for byte.
TEST_F(IniStoreTest, UnreadableFilesReadAsEmptyAndAreKeptAside) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"binary junk",
         "\x7f"
         "ELF\x02\x01\x01\0\0\0[COINS]\nCANTIDAD=9\n"s},
        {"invalid UTF-8", "[COINS]\nCANTIDAD=9\nname=\xff\xfe\xc0\xaf\n"},
        {"truncated section", "[COINS]\nCANTIDAD=9\n[ESTRE"},
        {"truncated key", "[COINS]\nCANTIDAD=9\nRECOMP"},
        {"cut inside a character", "[COINS]\nCANTIDAD=9\nname=Jos\xc3"},
        {"a huge line", "[COINS]\nCANTIDAD=9\nname=" + std::string(200000, 'x') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder own;
        IniStore local(own.path().string());
        int warned = 0;
        local.setWarningSink(
            [](void* context, const std::string&) { ++*static_cast<int*>(context); }, &warned);
        const std::string file = own.file("vorlen.tyl");
        writeBytes(file, c.bytes);

        local.open("vorlen.tyl");
        EXPECT_EQ(local.readReal("COINS", "CANTIDAD", 0), 0);
        EXPECT_EQ(warned, 1);
        EXPECT_TRUE(local.close());
        EXPECT_EQ(readBytes(file), c.bytes) << "a read-only visit must leave the file alone";
        EXPECT_FALSE(fs::exists(file + ".bad"));

        local.open("vorlen.tyl");
        local.writeReal("COINS", "CANTIDAD", 50);
        EXPECT_TRUE(local.close());
        EXPECT_EQ(readBytes(file + ".bad"), c.bytes);

        local.open("vorlen.tyl");
        EXPECT_EQ(local.readReal("COINS", "CANTIDAD", 0), 50);
        local.close();
    }
}

TEST_F(IniStoreTest, ALaterUnreadableFileDoesNotReplaceAnEarlierOneKeptAside) {
    writeBytes(path(), "first\0junk"s);
    writeBytes(path() + ".bad", "older junk");
    store.open("save.tyl");
    store.writeReal("COINS", "CANTIDAD", 1);
    ASSERT_TRUE(store.close());
    EXPECT_EQ(readBytes(path() + ".bad"), "older junk");
    EXPECT_EQ(readBytes(path() + ".bad2"), "first\0junk"s);
}

TEST_F(IniStoreTest, LeftoverTemporaryFromACrashIsIgnoredAndReplaced) {
    writeBytes(path(), "[COINS]\nCANTIDAD=40\n");
    writeBytes(path() + ".tmp", "[COINS]\nCANTI");  // a run killed halfway through a commit

    store.open("save.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 40);
    store.writeReal("COINS", "CANTIDAD", 41);
    ASSERT_TRUE(store.close());
    EXPECT_FALSE(fs::exists(path() + ".tmp"));

    store.open("save.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 41);
    store.close();
}

TEST_F(IniStoreTest, FailedCommitLeavesTheOldFileWhole) {
    const std::string old = "[COINS]\nCANTIDAD=40\n";
    writeBytes(path(), old);
    // The temporary cannot be made: its name is taken by a folder.
    fs::create_directory(path() + ".tmp");
    writeBytes(path() + ".tmp/inside", "x");

    store.open("save.tyl");
    store.writeReal("COINS", "CANTIDAD", 41);
    EXPECT_FALSE(store.close());
    EXPECT_EQ(readBytes(path()), old);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(store.isOpen());
}

TEST_F(IniStoreTest, FailedCommitInAReadOnlyFolderLeavesTheOldFileWhole) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string old = "[COINS]\nCANTIDAD=40\n";
    writeBytes(path(), old);
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);

    store.open("save.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 40);
    store.writeReal("COINS", "CANTIDAD", 41);
    EXPECT_FALSE(store.close());
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(readBytes(path()), old);
}

TEST_F(IniStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
    // The save file's name is taken by a folder: nothing can be read, and nothing is replaced.
    fs::create_directory(path());
    store.open("save.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 3), 3);
    store.writeReal("COINS", "CANTIDAD", 4);
    EXPECT_FALSE(store.close());
    EXPECT_TRUE(fs::is_directory(path()));
}

TEST(WriteFileAtomically, ReplacesWholeOrNotAtAll) {
    TempFolder folder;
    const std::string target = folder.file("file.ini");
    EXPECT_TRUE(writeFileAtomically(target, "one"));
    EXPECT_TRUE(writeFileAtomically(target, "two"));
    EXPECT_EQ(readBytes(target), "two");
    EXPECT_FALSE(fs::exists(target + ".tmp"));

    // The rename fails when the target is a folder with something in it.
    const std::string blocked = folder.file("blocked");
    fs::create_directory(blocked);
    writeBytes(blocked + "/inside", "kept");
    EXPECT_FALSE(writeFileAtomically(blocked, "new"));
    EXPECT_EQ(readBytes(blocked + "/inside"), "kept");
    EXPECT_FALSE(fs::exists(blocked + ".tmp"));
}

TEST(IniDocument, LoadsSavesAndDefaults) {
    TempFolder folder;
    const std::string file = folder.file("window.ini");
    IniDocument missing;
    EXPECT_FALSE(missing.load(file));
    EXPECT_EQ(missing.real("window", "width", 640), 640);
    EXPECT_EQ(missing.text("window", "title", "vorlen"), "vorlen");

    missing.setReal("window", "width", 480);
    missing.setText("window", "title", "Vorlen");
    ASSERT_TRUE(missing.save(file));

    IniDocument loaded;
    EXPECT_TRUE(loaded.load(file));
    EXPECT_EQ(loaded.real("window", "width", 0), 480);
    EXPECT_EQ(loaded.text("window", "title", ""), "Vorlen");
    EXPECT_EQ(loaded.real("Window", "width", -1), -1);

    const std::string nested = (folder.path() / "deeper" / "window.ini").string();
    EXPECT_TRUE(loaded.save(nested));
    EXPECT_EQ(readBytes(nested), readBytes(file));
}

TEST(IniDocument, UnreadableDocumentIsKeptAsideBeforeItIsSaved) {
    TempFolder folder;
    const std::string file = folder.file("window.ini");
    const std::string junk = "\0\1\2 not settings"s;
    writeBytes(file, junk);

    IniDocument document;
    EXPECT_FALSE(document.load(file));
    EXPECT_EQ(document.real("window", "width", 640), 640);
    document.setReal("window", "width", 480);
    ASSERT_TRUE(document.save(file));
    EXPECT_EQ(readBytes(file + ".bad"), junk);
    IniDocument again;
    EXPECT_TRUE(again.load(file));
    EXPECT_EQ(again.real("window", "width", 0), 480);
}

}  // namespace
}  // namespace vorlen::platform
