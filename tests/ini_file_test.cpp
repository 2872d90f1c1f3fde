/*
 * Checks the settings files from the bytes on disk up to the values read back, mostly through real
 * files in temporary folders. A store opens one file at a time, answers reads and writes from
 * memory, and puts its changes on disk in `close`, by way of a `.tmp` file that replaces the old
 * one whole. Damaged content is first copied to a `.bad` file, and a file that cannot be read is
 * not overwritten. The later tests cover the shared atomic write and `IniDocument`, which loads
 * and saves by explicit path.
 */
#include "platform/ini_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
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

// Gives each test an empty folder of its own, a store on it, and the list of warnings the store
// has issued so far.
class IniStoreTest : public ::testing::Test {
protected:
    IniStoreTest() : store(folder.path().string()) {
        // The lambda captures nothing; the store hands the second argument back as `context`, and
        // the cast restores the vector's type. The two must agree, as the compiler cannot check
        // the cast.
        store.setWarningSink(
            [](void* context, const std::string& line) {
                static_cast<std::vector<std::string>*>(context)->push_back(line);
            },
            &warnings);
    }

    std::string path(const std::string& name = "save.tyl") const { return folder.file(name); }

    // Must stay declared before `store`: members are built in the order of declaration, and the
    // store's constructor takes this folder's path.
    TempFolder folder;
    IniStore store;
    std::vector<std::string> warnings;
};

TEST_F(IniStoreTest, RealsReadBackBitExactly) {
    // Values that careless formatting would lose: a negative zero, fractions without an exact
    // decimal form, and both ends of the range of a double.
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
        // Compared by bits, since -0.0 == 0.0 is true and would hide a lost sign. The fallback of
        // 42 is not among the values, so a failed read shows as well.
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
    // 50 is stored as `50`, not `50.0`, and the key follows its header directly. The raw bytes are
    // searched because a read through the store would accept either spelling.
    EXPECT_NE(text.find("[COINS]\nCANTIDAD=50\n"), std::string::npos) << text;
    EXPECT_NE(text.find("xx=2.5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("name0=Ana\n"), std::string::npos) << text;
}

TEST_F(IniStoreTest, TextsReadBackAsWritten) {
    // These hold signs that mean something in the file: the separator inside a value, and comment
    // marks in the middle and at the start. The empty text has to come back empty and not as the
    // fallback.
    const std::string texts[] = {"Ana", "José Ñandú 日本", "a = b", "semi;colon", "#hash", "",
                                 "1500"};
    store.open("save.tyl");
    for (std::size_t i = 0; i < std::size(texts); ++i)
        store.writeText("Players", "name" + std::to_string(i), texts[i]);
    ASSERT_TRUE(store.close());

    store.open("save.tyl");
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(store.readText("Players", "name" + std::to_string(i), "fallback"), texts[i]);
    // Entry 6 was written as the text `1500`. The file keeps no types, so the same value can be
    // read as a number.
    EXPECT_EQ(store.readReal("Players", "name6", 0), 1500);
    store.close();
}

TEST_F(IniStoreTest, LineBreakInTextCannotForgeAnotherKey) {
    store.open("save.tyl");
    // Written as it stands, this value would turn into lines of its own and set a coin count and a
    // gift. The reads below give 0 because the breaks do not reach the file.
    store.writeText("COINS", "note", "hello\nCANTIDAD=999\r\n[ACTUALIZACION]\nRECOMPENSA=1");
    ASSERT_TRUE(store.close());

    store.open("save.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 0);
    EXPECT_EQ(store.readReal("ACTUALIZACION", "RECOMPENSA", 0), 0);
    // Just the start is compared, as this test does not fix what the breaks are turned into.
    EXPECT_EQ(store.readText("COINS", "note", "").substr(0, 5), "hello");
    store.close();
}

TEST_F(IniStoreTest, MissingFileSectionOrKeyGivesTheDefault) {
    store.open("save.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 7), 7);
    EXPECT_EQ(store.readText("Players", "name0", "nobody"), "nobody");
    // Closing succeeds when nothing was written, and leaves the disk alone.
    EXPECT_TRUE(store.close());
    EXPECT_FALSE(fs::exists(path())) << "reading alone must not create the file";

    // The same file holds a good value and several that are not numbers, so each falls back for
    // its own reason.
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
    // A default of -1 differs from anything a partial parse would give: `12abc` must not read as
    // 12, nor an empty value as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(store.readReal(c.section, c.key, -1), c.expected);
    }
    // The word that fails as a number is still there as a text, so the fallback belongs to the
    // number conversion and not to the key.
    EXPECT_EQ(store.readText("COINS", "words", "x"), "abc");
    EXPECT_EQ(store.readText("COINS", "missing", "x"), "x");
    store.close();
}

TEST_F(IniStoreTest, SectionsAndKeysAreCaseSensitive) {
    store.open("save.tyl");
    store.writeReal("COINS", "CANTIDAD", 5);
    // Three spellings are stored side by side; if case were ignored, the later writes would
    // replace the first and 5 would be lost.
    store.writeReal("coins", "cantidad", 7);
    store.writeReal("COINS", "Cantidad", 9);
    ASSERT_TRUE(store.close());

    store.open("save.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 5);
    EXPECT_EQ(store.readReal("coins", "cantidad", 0), 7);
    EXPECT_EQ(store.readReal("COINS", "Cantidad", 0), 9);
    // A section spelled in a fourth way was never written, so it does not borrow a value from its
    // neighbours.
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
    // A second store on the same folder sees just what is on disk, which tells memory and file
    // apart.
    IniStore other(folder.path().string());
    store.open("save.tyl");
    store.writeReal("COINS", "CANTIDAD", 50);

    other.open("save.tyl");
    EXPECT_EQ(other.readReal("COINS", "CANTIDAD", 0), 0);
    other.close();

    ASSERT_TRUE(store.close());
    // Opened anew, since this store's earlier visit was made before the commit.
    other.open("save.tyl");
    EXPECT_EQ(other.readReal("COINS", "CANTIDAD", 0), 50);
    other.close();
}

TEST_F(IniStoreTest, OtherKeysSurviveARewrite) {
    writeBytes(path(), "; kept comment\n[ESTRELLAS]\nNivel3=2\n[COINS]\nCANTIDAD=4\n");
    // The file is written anew from all that was read, so a section this visit never touched has
    // to be carried over.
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
    // The one warning comes from the write, whose value is lost; the reads before it fall back
    // silently.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(store.close());
    // The ignored write leaves no file behind, not even an empty one.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(IniStoreTest, OpeningWhileOpenCommitsTheFirstAndWarns) {
    store.open("vorlen.tyl");
    store.writeReal("COINS", "CANTIDAD", 1);
    // Opening a second file does not drop the first: its pending writes are committed, and a
    // warning names it so that the missing `close` can be found.
    store.open("players.tyl");
    EXPECT_TRUE(store.isOpen());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("vorlen.tyl"), std::string::npos);
    store.writeText("Players", "name0", "Ana");
    EXPECT_TRUE(store.close());
    EXPECT_FALSE(store.isOpen());

    store.open("vorlen.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 1);
    // The name written after the second open went to the other file, so the first must not have
    // it.
    EXPECT_EQ(store.readText("Players", "name0", ""), "");
    store.close();
}

TEST_F(IniStoreTest, CloseCreatesAMissingFolder) {
    // Two levels are missing, so creating just the last folder would not be enough.
    IniStore nested((folder.path() / "a" / "b").string());
    nested.open("save.tyl");
    nested.writeReal("COINS", "CANTIDAD", 2);
    ASSERT_TRUE(nested.close());
    EXPECT_TRUE(fs::exists(folder.path() / "a" / "b" / "save.tyl"));
}

// Files the game did not write, or that were torn: they read as empty, stay untouched until
// something is written, and are then kept aside byte for byte.
// Whatever else a file holds, every well-formed line keeps its value; each other line is named
// in the warnings, and the untouched file is kept aside before the first rewrite drops it.
TEST_F(IniStoreTest, EveryWellFormedLineKeepsItsValueAndTheRestIsKeptAside) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> skipped;  // "LINE: why" as the warnings name them
        double coins, gift;                // COINS/CANTIDAD and ACTUALIZACION/RECOMPENSA read
    };
    // A sound section that most cases put after the damage, to show that reading goes on past a
    // bad line.
    const std::string tail = "[ACTUALIZACION]\nRECOMPENSA=1\n";
    const Case cases[] = {
        {"a stray line with no '='", "[COINS]\nCANTIDAD=9\nstray\n" + tail, {"3: no '='"}, 9, 1},
        {"binary junk before the settings",
         "\x7f"
         "ELF\x02\x01\x01\0\0\0\n[COINS]\nCANTIDAD=9\n"s +
             tail,
         {"1: not text"},
         9,
         1},
        {"invalid UTF-8 in one line",
         "[COINS]\nCANTIDAD=9\nname=\xff\xfe\xc0\xaf\n" + tail,
         {"3: not text"},
         9,
         1},
        {"a carriage return inside a header: its keys have no section",
         "[ACTUALIZACION]\nRECOMPENSA=1\n[COINS\r]\nCANTIDAD=9\n",
         {"3: a broken section header", "4: no '='", "5: under a broken section header"},
         0,
         1},
        {"a header that never closes",
         "[COINS]\nCANTIDAD=9\n[ESTRE\nNivel1=2\n" + tail,
         {"3: a broken section header", "4: under a broken section header"},
         9,
         1},
        {"truncated key", tail + "[COINS]\nCANTIDAD=9\nRECOMP", {"5: no '='"}, 9, 1},
        {"no key before '='", "[COINS]\n=4\nCANTIDAD=9\n" + tail, {"2: no key before '='"}, 9, 1},
        {"cut inside a character",
         tail + "[COINS]\nCANTIDAD=9\nname=Jos\xc3",
         {"5: not text"},
         9,
         1},
        {"a huge line",
         "[COINS]\nCANTIDAD=9\nname=" + std::string(200000, 'x') + "\n" + tail,
         {"3: longer than 4096 bytes"},
         9,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so a `.bad` copy left by one cannot take the name the next one
        // expects.
        TempFolder own;
        IniStore local(own.path().string());
        std::vector<std::string> warned;
        local.setWarningSink(
            [](void* context, const std::string& line) {
                static_cast<std::vector<std::string>*>(context)->push_back(line);
            },
            &warned);
        const std::string file = own.file("vorlen.tyl");
        writeBytes(file, c.bytes);

        local.open("vorlen.tyl");
        EXPECT_EQ(local.readReal("COINS", "CANTIDAD", 0), c.coins);
        EXPECT_EQ(local.readReal("ACTUALIZACION", "RECOMPENSA", 0), c.gift);
        std::vector<std::string> expected;
        for (const std::string& line : c.skipped)
            expected.push_back("settings file " + file + ":" + line + "; skipped");
        // The whole list is compared, so a warning too many fails as much as one that is missing.
        EXPECT_EQ(warned, expected);
        EXPECT_TRUE(local.close());
        EXPECT_EQ(readBytes(file), c.bytes) << "a read-only visit must leave the file alone";
        EXPECT_FALSE(fs::exists(file + ".bad"));

        // The second visit writes an unrelated key. That rewrite would drop the skipped lines, so
        // the original bytes must be in the `.bad` copy by the time `close` returns.
        local.open("vorlen.tyl");
        local.writeReal("MAPA", "xx", 50);
        EXPECT_TRUE(local.close());
        EXPECT_EQ(readBytes(file + ".bad"), c.bytes);

        // The third visit reads the rewritten file: the values rescued from the damaged one are
        // still there beside the new key.
        local.open("vorlen.tyl");
        EXPECT_EQ(local.readReal("COINS", "CANTIDAD", 0), c.coins);
        EXPECT_EQ(local.readReal("ACTUALIZACION", "RECOMPENSA", 0), c.gift);
        EXPECT_EQ(local.readReal("MAPA", "xx", 0), 50);
        local.close();
    }
}

// The lines are split the same way however they end, a byte-order mark may open any line,
// and a rewrite of what was read reads back the same: the reader never accepts what the
// writer would turn into something else.
TEST(SettingsText, LineBreaksAndByteOrderMarksReadAlikeAndSurviveARewrite) {
    const std::vector<SettingsEntry> expected = {
        {"COINS", "CANTIDAD", "9"}, {"COINS", "note", "a = b"}, {"ESTRELLAS", "Nivel1", "2"}};
    const std::string bom = "\xEF\xBB\xBF";
    // One content in five forms: line feeds, both characters, lone carriage returns, byte-order
    // marks with stray blanks, and a mixture. Some lack a final line break. Blanks around names
    // and values are trimmed, and a line is split at its first `=`, so `note=a = b` gives the
    // value `a = b`.
    const std::string texts[] = {
        "[COINS]\nCANTIDAD=9\nnote=a = b\n[ESTRELLAS]\nNivel1=2\n",
        "[COINS]\r\nCANTIDAD=9\r\nnote=a = b\r\n[ESTRELLAS]\r\nNivel1=2\r\n",
        "[COINS]\rCANTIDAD=9\rnote=a = b\r[ESTRELLAS]\rNivel1=2",
        bom + "[COINS]\nCANTIDAD=9\n" + bom + "note = a = b \n\n; comment\n" + bom +
            " [ESTRELLAS]\n\tNivel1=2\n",
        "[COINS]\n\rCANTIDAD=9\r\n\r\nnote=a = b\n[ ESTRELLAS ]\nNivel1=2",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::vector<SettingsEntry> entries;
        std::vector<std::string> skipped;
        EXPECT_TRUE(readSettingsText(text, entries, skipped));
        EXPECT_EQ(skipped, std::vector<std::string>());
        EXPECT_EQ(entries, expected);
        // Reading, writing and reading again must end at the same entries; a difference would mean
        // values drift with each save.
        const std::string rewritten = settingsTextOf(entries);
        std::vector<SettingsEntry> again;
        EXPECT_TRUE(readSettingsText(rewritten, again, skipped)) << rewritten;
        EXPECT_EQ(again, expected);
    }
}

// What the game writes as a text (leaderboard names from the services) is made one clean
// line on the way in, so no write can make the file unreadable.
TEST_F(IniStoreTest, TextsAreMadeCleanTextOnTheWayIn) {
    // One byte over the limit, with the limit falling in the middle of the last character. Cutting
    // there would leave half a character, so it is dropped whole and the result is one byte short
    // of the limit.
    const std::string longName = std::string(kMaxTextBytes - 1, 'a') + "ñ";  // ñ is 2 bytes
    // Each byte that is not valid UTF-8 becomes one replacement character, so `\xc0\xaf` gives
    // two. Control characters become spaces one for one: `\x01\x7f` gives two, while the two bytes
    // `\xc2\x85` are one character and give one. Blanks at the ends are trimmed.
    const struct {
        std::string written, read;
    } cases[] = {
        {"Ana\xff\xfe", "Ana\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"Jos\xc3", "Jos\xEF\xBF\xBD"},
        {"\xc0\xaf", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // an overlong '/'
        {"a\tb\x01\x7f"
         "c\xc2\x85"
         "d",
         "a b  c d"},
        {"  padded \t", "padded"},
        {"\xEF\xBB\xBFmark", "\xEF\xBB\xBFmark"},
        {longName, std::string(kMaxTextBytes - 1, 'a')},
        {std::string(5000, 'z'), std::string(kMaxTextBytes, 'z')},
    };
    store.open("players.tyl");
    for (std::size_t i = 0; i < std::size(cases); ++i)
        store.writeText("Players", "name" + std::to_string(i), cases[i].written);
    ASSERT_TRUE(store.close());
    std::vector<SettingsEntry> entries;
    std::vector<std::string> skipped;
    // The raw file is parsed as well, which shows that the cleaned texts left every line readable.
    EXPECT_TRUE(readSettingsText(readBytes(path("players.tyl")), entries, skipped));
    store.open("players.tyl");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // The cleaning function and the way through the file must agree, so a text is not altered
        // a second time when it is read.
        EXPECT_EQ(cleanSettingsText(cases[i].written), cases[i].read);
        EXPECT_EQ(store.readText("Players", "name" + std::to_string(i), "?"), cases[i].read);
    }
    store.close();
    EXPECT_EQ(warnings, std::vector<std::string>());
}

TEST_F(IniStoreTest, NumbersThatAreNotFiniteReadAsTheDefaultAndStayOnDisk) {
    // `1e400` is a proper number in writing but too large for a double, so it belongs with the
    // infinities here.
    const std::string text =
        "[COINS]\nCANTIDAD=nan\n[EXPERIENCIA]\nexp=inf\n[MAPA]\nxx=-infinity\nyy=1e400\n";
    writeBytes(path(), text);
    store.open("save.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 7), 7);
    EXPECT_EQ(store.readReal("EXPERIENCIA", "exp", 7), 7);
    EXPECT_EQ(store.readReal("MAPA", "xx", 7), 7);
    EXPECT_EQ(store.readReal("MAPA", "yy", 7), 7);
    // Writing one key must not clean up the others: `nan` and the infinities stay as they were,
    // and just `yy` changes.
    store.writeReal("MAPA", "yy", 3);
    ASSERT_TRUE(store.close());
    EXPECT_EQ(
        readBytes(path()),
        "[COINS]\nCANTIDAD=nan\n\n\n[EXPERIENCIA]\nexp=inf\n\n\n[MAPA]\nxx=-infinity\nyy=3\n");
}

// The rule sees every finite number read, with its file, section and key.
TEST_F(IniStoreTest, TheValueRuleChecksEveryNumberRead) {
    writeBytes(path(), "[COINS]\nCANTIDAD=-4\nname=Ana\n");
    // What the rule returns is what `readReal` gives: -4 is turned into 4 for the one key it
    // names, and other keys get the fallback. Texts do not pass through it, so the name is
    // unchanged.
    store.setValueRule([](std::string_view file, std::string_view section, std::string_view key,
                          double value, double fallback) {
        return file == "save.tyl" && section == "COINS" && key == "CANTIDAD" ? -value : fallback;
    });
    store.open("save.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 4);
    EXPECT_EQ(store.readReal("COINS", "other", 2), 2);
    EXPECT_EQ(store.readText("COINS", "name", ""), "Ana");
    store.close();
}

TEST_F(IniStoreTest, ALaterUnreadableFileDoesNotReplaceAnEarlierOneKeptAside) {
    // The suffix `s` makes a string that keeps the zero byte; as a plain literal it would end
    // after `first`.
    writeBytes(path(), "first\0junk"s);
    writeBytes(path() + ".bad", "older junk");
    store.open("save.tyl");
    store.writeReal("COINS", "CANTIDAD", 1);
    ASSERT_TRUE(store.close());
    // The name `.bad` is taken, so the new copy goes to `.bad2` and neither of the two originals
    // is lost.
    EXPECT_EQ(readBytes(path() + ".bad"), "older junk");
    EXPECT_EQ(readBytes(path() + ".bad2"), "first\0junk"s);
}

TEST_F(IniStoreTest, LeftoverTemporaryFromACrashIsIgnoredAndReplaced) {
    writeBytes(path(), "[COINS]\nCANTIDAD=40\n");
    // The main file is replaced just by a finished temporary, so what a torn one holds is of no
    // value: the read below gives 40 from the real file.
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
    // The file inside matters: an empty folder could simply be removed to free the name, while one
    // with content resists a plain remove.
    writeBytes(path() + ".tmp/inside", "x");

    store.open("save.tyl");
    store.writeReal("COINS", "CANTIDAD", 41);
    EXPECT_FALSE(store.close());
    EXPECT_EQ(readBytes(path()), old);
    EXPECT_EQ(warnings.size(), 1u);
    // A failed commit still ends the visit, so the caller need not close again.
    EXPECT_FALSE(store.isOpen());
}

// A save that cannot be written is told once, and what the game wrote stays in memory: the
// next open reads it, and the first commit that works writes it all.
TEST_F(IniStoreTest, AFailedSaveIsToldOnceAndKeptUntilASaveWorks) {
    // Alerts are collected apart from the fixture's warnings, through a sink of their own.
    std::vector<std::string> alerts;
    store.setAlertSink(
        [](void* context, const std::string& line) {
            static_cast<std::vector<std::string>*>(context)->push_back(line);
        },
        &alerts);
    writeBytes(path(), "[COINS]\nCANTIDAD=40\n");
    fs::create_directory(path() + ".tmp");  // the disk cannot take the temporary
    writeBytes(path() + ".tmp/inside", "x");

    store.open("save.tyl");
    store.writeReal("COINS", "CANTIDAD", 41);
    EXPECT_FALSE(store.close());
    const std::string told =
        "progress cannot be saved: cannot write save.tyl (a folder is in the way)";
    EXPECT_EQ(alerts, std::vector<std::string>{told});
    // Taking the notice clears it, so the second call gives an empty text and the same message is
    // not shown twice.
    EXPECT_EQ(store.takeNotice(), told);
    EXPECT_EQ(store.takeNotice(), "");

    store.open("save.tyl");
    // The disk still says 40; the 41 comes from the write kept in memory after the failed commit.
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 41);
    store.writeReal("EXPERIENCIA", "exp", 100);
    EXPECT_FALSE(store.close());
    EXPECT_EQ(alerts.size(), 1u) << "told once, not at every save";
    EXPECT_EQ(store.takeNotice(), "");
    EXPECT_EQ(readBytes(path()), "[COINS]\nCANTIDAD=40\n");

    fs::remove_all(path() + ".tmp");
    store.open("save.tyl");  // a visit that writes nothing still commits what is waiting
    EXPECT_TRUE(store.close());
    // Both waiting writes, from two separate visits, arrive together in one commit.
    EXPECT_EQ(readBytes(path()), "[COINS]\nCANTIDAD=41\n\n\n[EXPERIENCIA]\nexp=100\n");
    store.open("save.tyl");
    store.writeReal("COINS", "CANTIDAD", 42);
    EXPECT_TRUE(store.close());
    EXPECT_EQ(alerts.size(), 1u);
}

// The notice is for the player: it comes in the game's language ("es" Spanish, anything else
// English), and says why the file could not be written or read.
TEST_F(IniStoreTest, TheNoticeComesInThePlayersLanguageAndSaysWhy) {
    // `arrange` is a plain function pointer, so the lambdas below must not capture anything. Each
    // puts the save into the state that its notice describes.
    struct Case {
        const char* what;
        const char* language;
        void (*arrange)(const std::string& save);
        const char* notice;
    };
    auto tmpIsAFolder = [](const std::string& save) {
        fs::create_directory(save + ".tmp");
        writeBytes(save + ".tmp/inside", "x");
    };
    auto saveIsAFolder = [](const std::string& save) {
        fs::remove(save);
        fs::create_directory(save);
    };
    auto saveIsTooLarge = [](const std::string& save) {
        // `2 << 20` is 2097152 bytes of comment signs, over the limit of 1 MB. The settings before
        // them are sound, so size alone makes the file unreadable.
        writeBytes(save, "[COINS]\nCANTIDAD=40\n" + std::string(2 << 20, ';'));
    };
    auto saveIsAPipe = [](const std::string& save) {
        fs::remove(save);
        // An ordinary open of a pipe waits until something writes to it, so a store that opened it
        // that way would hang this test rather than fail it.
        ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0);
    };
    auto badCannotBeWritten = [](const std::string& save) {
        // The line `junk` has to be copied aside before a rewrite, and the blocked temporary stops
        // that copy. The save is then refused, because going on would destroy the line.
        writeBytes(save, "junk\n");
        fs::create_directory(save + ".bad.tmp");
        writeBytes(save + ".bad.tmp/inside", "x");
    };
    const Case cases[] = {
        {"write, English", "en", tmpIsAFolder,
         "progress cannot be saved: cannot write save.tyl (a folder is in the way)"},
        {"write, Spanish", "es", tmpIsAFolder,
         "no se puede guardar el progreso: no se puede escribir save.tyl (una carpeta lo impide)"},
        {"another language is English", "fr", tmpIsAFolder,
         "progress cannot be saved: cannot write save.tyl (a folder is in the way)"},
        {"a folder, English", "en", saveIsAFolder,
         "progress cannot be saved: cannot read save.tyl (it is a folder); not overwriting it"},
        {"a folder, Spanish", "es", saveIsAFolder,
         "no se puede guardar el progreso: no se puede leer save.tyl (es una carpeta); no se "
         "sobrescribe"},
        {"too large, English", "en", saveIsTooLarge,
         "progress cannot be saved: cannot read save.tyl (larger than 1 MB); not overwriting it"},
        {"too large, Spanish", "es", saveIsTooLarge,
         "no se puede guardar el progreso: no se puede leer save.tyl (ocupa más de 1 MB); no se "
         "sobrescribe"},
        {"not a plain file, Spanish", "es", saveIsAPipe,
         "no se puede guardar el progreso: no se puede leer save.tyl (no es un archivo normal); "
         "no se sobrescribe"},
        {"no copy aside, English", "en", badCannotBeWritten,
         "progress cannot be saved: cannot keep the original save.tyl aside (a folder is in the "
         "way); not overwriting it"},
        {"no copy aside, Spanish", "es", badCannotBeWritten,
         "no se puede guardar el progreso: no se puede apartar el save.tyl original (una carpeta "
         "lo impide); no se sobrescribe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder own;
        const std::string save = own.file("save.tyl");
        writeBytes(save, "[COINS]\nCANTIDAD=40\n");
        // Runs on top of a good save, and before the store opens it.
        c.arrange(save);
        Language language;
        language.setOverride(c.language);
        IniStore local(own.str());
        // The store is given a pointer, so `language` is declared first and outlives it.
        local.setLanguage(&language);
        local.open("save.tyl");
        local.writeReal("COINS", "CANTIDAD", 41);
        EXPECT_FALSE(local.close());
        EXPECT_EQ(local.takeNotice(), c.notice);
    }
}

// Without permission to read the save, the notice says so (the superuser reads everything).
TEST_F(IniStoreTest, ASaveThatMayNotBeReadSaysSo) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    writeBytes(path(), "[COINS]\nCANTIDAD=40\n");
    // The folder can still be written, so a replacement would succeed if the store tried one. The
    // notice shows that it declined instead, which also leaves the file as it was for the second
    // language.
    fs::permissions(path(), fs::perms::none);
    Language language;
    for (const char* code : {"en", "es"}) {
        language.setOverride(code);
        // A new store for each language, as a store tells of a failure once and would stay silent
        // the second time.
        IniStore local(folder.str());
        local.setLanguage(&language);
        local.open("save.tyl");
        local.writeReal("COINS", "CANTIDAD", 41);
        EXPECT_FALSE(local.close());
        EXPECT_EQ(local.takeNotice(),
                  code == std::string("es")
                      ? "no se puede guardar el progreso: no se puede leer save.tyl (sin permiso); "
                        "no se sobrescribe"
                      : "progress cannot be saved: cannot read save.tyl (no permission); not "
                        "overwriting it");
    }
}

// The warnings are diagnostic lines: English whatever the game's language, with the cause.
TEST_F(IniStoreTest, TheWarningsSayWhyAFileCannotBeRead) {
    Language spanish;
    spanish.setOverride("es");
    store.setLanguage(&spanish);
    // 1048577 bytes, a single byte more than 1 MB.
    writeBytes(path(), std::string((1 << 20) + 1, ';'));
    store.open("save.tyl");
    store.close();
    // Exactly one warning, in English although the store's language is Spanish, and with the full
    // path where the player's notice has just the file name.
    EXPECT_EQ(warnings, std::vector<std::string>{"cannot read settings file " + path() +
                                                 " (larger than 1 MB); reading it as empty"});
}

// Whatever has the temporary's name is never written through: a link planted there (to have
// a game run as root overwrite any file) is removed, the target keeps its bytes, and the new
// file is a plain file of its own, not the link. Every writer goes through the same commit:
// the saves, the copies kept aside, the settings documents (window.ini, services.ini).
TEST(WriteFileAtomically, NeverWritesThroughALinkAtTheTemporarysName) {
    // `file` is the one whose temporary name is taken by the link. For the copy kept aside that is
    // `save.tyl.bad`, not the save itself.
    struct Case {
        const char* what;
        std::string file;  // the file written, in the folder
        void (*write)(const TempFolder& folder);
    };
    const Case cases[] = {
        {"a save", "save.tyl",
         [](const TempFolder& folder) {
             IniStore store(folder.str());
             store.open("save.tyl");
             store.writeReal("COINS", "CANTIDAD", 41);
             EXPECT_TRUE(store.close());
         }},
        {"a copy kept aside", "save.tyl.bad",
         [](const TempFolder& folder) {
             // A line the reader must skip, so that the write below has a reason to make the copy.
             writeBytes(folder.file("save.tyl"), "junk\n");
             IniStore store(folder.str());
             store.open("save.tyl");
             store.writeReal("COINS", "CANTIDAD", 41);
             EXPECT_TRUE(store.close());
             EXPECT_EQ(readBytes(folder.file("save.tyl.bad")), "junk\n");
         }},
        {"a settings document", "window.ini",
         [](const TempFolder& folder) {
             IniDocument document;
             // The file does not exist yet, so the result is not checked; the document starts
             // empty.
             document.load(folder.file("window.ini"));
             document.setReal("window", "width", 480);
             EXPECT_TRUE(document.save(folder.file("window.ini")));
         }},
        {"a plain write", "file.txt",
         [](const TempFolder& folder) {
             EXPECT_TRUE(writeFileAtomically(folder.file("file.txt"), "new"));
         }},
    };
    for (const Case& c : cases) {
        // A dangling link is the second way to go wrong: writing through it would create the
        // target, where a link to a real file would overwrite it.
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (dangling ? ", a dangling link" : ", a link"));
            TempFolder folder;
            const std::string victim = folder.file("victim");
            if (!dangling) writeBytes(victim, "precious");
            fs::create_symlink(victim, folder.file(c.file + ".tmp"));
            c.write(folder);
            EXPECT_EQ(readBytes(victim), dangling ? "" : "precious");
            EXPECT_EQ(fs::exists(victim), !dangling);
            // `symlink_status` looks at the name itself without following it; a plain check would
            // also accept a link that leads to a regular file. For the same reason the next line
            // notices a dangling link that is still there.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.file(c.file))));
            EXPECT_FALSE(fs::exists(fs::symlink_status(folder.file(c.file + ".tmp"))));
        }
    }
}

// A temporary left behind by a crash, even one that may not be written, never stops saving.
TEST(WriteFileAtomically, AStaleTemporaryNeverStopsSaving) {
    TempFolder folder;
    const std::string target = folder.file("file.ini");
    writeBytes(target + ".tmp", "torn");
    // Opening this leftover for writing would be refused for an ordinary user, so it has to be
    // removed, not reused.
    fs::permissions(target + ".tmp", fs::perms::owner_read);
    EXPECT_TRUE(writeFileAtomically(target, "whole"));
    EXPECT_EQ(readBytes(target), "whole");
    EXPECT_FALSE(fs::exists(target + ".tmp"));
}

TEST_F(IniStoreTest, FailedCommitInAReadOnlyFolderLeavesTheOldFileWhole) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string old = "[COINS]\nCANTIDAD=40\n";
    writeBytes(path(), old);
    // Files in the folder can still be opened, but none can be created or renamed, so the read
    // gives 40 and the commit fails.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);

    store.open("save.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 0), 40);
    store.writeReal("COINS", "CANTIDAD", 41);
    EXPECT_FALSE(store.close());
    // The permissions are given back before the check, so that the folder can be emptied when the
    // test ends.
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(readBytes(path()), old);
}

TEST_F(IniStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
    // The save file's name is taken by a folder: nothing can be read, and nothing is replaced.
    fs::create_directory(path());
    store.open("save.tyl");
    EXPECT_EQ(store.readReal("COINS", "CANTIDAD", 3), 3);
    // The write is accepted in memory, and the refusal comes at `close`.
    store.writeReal("COINS", "CANTIDAD", 4);
    EXPECT_FALSE(store.close());
    EXPECT_TRUE(fs::is_directory(path()));
}

TEST(WriteFileAtomically, ReplacesWholeOrNotAtAll) {
    TempFolder folder;
    const std::string target = folder.file("file.ini");
    EXPECT_TRUE(writeFileAtomically(target, "one"));
    // The second write meets an existing target and must replace it, not fail or append to it.
    EXPECT_TRUE(writeFileAtomically(target, "two"));
    EXPECT_EQ(readBytes(target), "two");
    EXPECT_FALSE(fs::exists(target + ".tmp"));

    // The rename fails when the target is a folder with something in it.
    const std::string blocked = folder.file("blocked");
    fs::create_directory(blocked);
    writeBytes(blocked + "/inside", "kept");
    EXPECT_FALSE(writeFileAtomically(blocked, "new"));
    EXPECT_EQ(readBytes(blocked + "/inside"), "kept");
    // A failed write clears away its own temporary, which is complete by then but has nowhere to
    // go.
    EXPECT_FALSE(fs::exists(blocked + ".tmp"));
}

TEST(IniDocument, LoadsSavesAndDefaults) {
    TempFolder folder;
    const std::string file = folder.file("window.ini");
    IniDocument missing;
    // A missing file makes `load` return false and leaves a usable empty document, which is then
    // filled and saved.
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
    // Section names keep their case here as well, so `Window` is not `window`.
    EXPECT_EQ(loaded.real("Window", "width", -1), -1);

    const std::string nested = (folder.path() / "deeper" / "window.ini").string();
    EXPECT_TRUE(loaded.save(nested));
    // Saving creates the missing folder, and the same entries give the same bytes wherever they
    // are saved.
    EXPECT_EQ(readBytes(nested), readBytes(file));
}

TEST(IniDocument, UnreadableDocumentIsKeptAsideBeforeItIsSaved) {
    TempFolder folder;
    const std::string file = folder.file("window.ini");
    // The suffix `s` is needed here: without it the text would end at its leading zero byte and be
    // empty.
    const std::string junk = "\0\1\2 not settings"s;
    writeBytes(file, junk);

    IniDocument document;
    // The result is false, yet the document can still be used: reads give their defaults, and
    // saving is allowed once the original bytes are kept aside.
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
