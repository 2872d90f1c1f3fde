/*
 * Checks the rules of the game's saves: how a stored number is held to its key's range, how
 * numbered keys are spelled, the coin gift that is given once, the end-of-match counter and the
 * cached leaderboard names. The fixture's tests share one store rooted in a temporary folder. The
 * functions under test take that store closed and leave it closed, and the fixture's read and
 * write open and close it around a single value. A value read back has therefore been through a
 * close and a new open. Where spelling matters, the file is compared as raw text.
 */
#include "progress/save_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.hpp"

namespace vorlen::progress {
namespace {

using Names = std::vector<std::string>;

// gtest builds a new fixture for each test, so every test starts in an empty folder and no save
// carries over from one to the next.
class SaveFileTest : public ::testing::Test {
protected:
    // The fallback is 0, so an expected 0 does not tell a missing key from a stored 0; tests that
    // need the difference look at the file's text.
    double read(std::string_view section, const std::string& key) {
        store.open(kSaveFile);
        const double value = store.readReal(section, key, 0);
        store.close();
        return value;
    }

    void write(std::string_view section, const std::string& key, double value) {
        store.open(kSaveFile);
        store.writeReal(section, key, value);
        store.close();
    }

    // Must stay above the store: members are built in this order and destroyed in reverse, so the
    // folder exists before the store gets its path and outlives it.
    testing::TempFolder folder;
    platform::IniStore store{folder.path().string()};
};

// Each number read from the save is held to its key's range: clamped, never thrown away, and
// the file keeps what it holds until the game writes that key again.
TEST(CheckSavedValue, HoldsEachKeyToItsRange) {
    // Stars and flags are rounded as well as clamped: 1.6 reads as 2 stars and 1.2 as 1, while a
    // flag of 0.2 reads as 0. Coins and map positions keep their fractions, 12.5 and 480.5.
    const struct {
        std::string_view section, key;
        double stored, read;
    } cases[] = {
        {Coins::kSection, Coins::kCantidad, -5, 0},
        {Coins::kSection, Coins::kCantidad, 1e300, kMaxStoredPoints},
        {Coins::kSection, Coins::kCantidad, 12.5, 12.5},
        {Estrellas::kSection, "Nivel3", 7, 2},
        {Estrellas::kSection, "Nivel3", 1e300, 2},
        {Estrellas::kSection, "Nivel3", -1, 0},
        {Estrellas::kSection, "Nivel3", 1.6, 2},
        {Estrellas::kSection, "Nivel3", 1.2, 1},
        {Desbloqueos::kSection, "Nivel4", 5, 1},
        {Desbloqueos::kSection, "Nivel4", 0.2, 0},
        {Desbloqueos::kSection, "Nivel4", -3, 0},
        {Actualizacion::kSection, Actualizacion::kRecompensa, 9, 1},
        {Tutoriales::kSection, "Nivel1", 3, 1},
        {Tutoriales::kSection, "Nivel1", 0.4, 0},
        {Experiencia::kSection, Experiencia::kExp, 1e308, kMaxStoredExperience},
        {Experiencia::kSection, Experiencia::kExp, -10, 0},
        {Experiencia::kSection, Experiencia::kExp, 123456, 123456},
        {Puntos::kSection, "Competicion2", -1, 0},
        {Puntos::kSection, "Competicion2", 1e20, kMaxStoredPoints},
        {Desafio::kSection, Desafio::kPuntos, 4500, 4500},
        {Publicidad::kSection, Publicidad::kCantidad, -2, 0},
        {Partida::kSection, Partida::kObjetivoPuntos, -100, 0},
        {Partida::kSection, Partida::kNumTipo, 1e15, kMaxStoredAmount},
        {Mapa::kSection, Mapa::kXx, -1e9, -kMaxStoredAmount},
        {Mapa::kSection, Mapa::kYy, 480.5, 480.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + std::string(c.key) + "=" +
                     std::to_string(c.stored));
        EXPECT_EQ(checkSavedValue(kSaveFile, c.section, c.key, c.stored, 0), c.read);
    }
    // The ranges belong to the save file alone: the same section and key under the players file's
    // name lets -5 through.
    EXPECT_EQ(checkSavedValue(kPlayersFile, Coins::kSection, Coins::kCantidad, -5, 0), -5);
}

TEST_F(SaveFileTest, AValueOutOfRangeStaysOnDiskUntilItsKeyIsWritten) {
    // Without this rule the store would hand back what the file holds; the functions called below
    // then read through it too.
    store.setValueRule(checkSavedValue);
    const std::string file = folder.file(std::string(kSaveFile));
    testing::writeBytes(file, "[COINS]\nCANTIDAD=nan\n[ESTRELLAS]\nNivel1=1e300\n");
    EXPECT_EQ(read(Coins::kSection, std::string(Coins::kCantidad)), 0);
    EXPECT_EQ(read(Estrellas::kSection, "Nivel1"), 2);
    write(Estrellas::kSection, "Nivel2", 1);
    // The write of Nivel2 went to the same file, so finding both odd texts intact shows that the
    // clamped readings were not written back with it.
    EXPECT_NE(testing::readBytes(file).find("CANTIDAD=nan\n"), std::string::npos);
    EXPECT_NE(testing::readBytes(file).find("Nivel1=1e300\n"), std::string::npos);
    // The gift reads the coins as 0 and writes 50 over the "nan".
    EXPECT_TRUE(giveOneTimeCoinGift(store));
    EXPECT_EQ(read(Coins::kSection, std::string(Coins::kCantidad)), 50);
}

TEST(ComposedKey, IsTheWordAndTheNumberInShortestForm) {
    struct Case {
        std::string key;
        const char* expected;
    };
    // The third row is a number a hair off 12, as arithmetic on reals can leave it; the key must
    // still be the one the whole number gives, or the level's entry would not be found.
    const Case cases[] = {
        {composedKey("Nivel", 12), "Nivel12"},
        {composedKey("Nivel", 0), "Nivel0"},
        {composedKey("Nivel", 12.0000000001), "Nivel12"},
        {Estrellas::key(89), "Nivel89"},
        {Desbloqueos::key(90), "Nivel90"},
        {Puntos::key(5), "Competicion5"},
        {Players::key(0), "name0"},
        {Players::key(49), "name49"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST(Partida, MissionKeysByNumber) {
    EXPECT_EQ(Partida::mision(1), "mision1");
    EXPECT_EQ(Partida::cantMision(3), "cantMision3");
    EXPECT_EQ(Partida::mision(2), Partida::kMision2);
    // Missions run from 1 to 3; a number outside gives an empty key, tried here just below and
    // just above.
    EXPECT_TRUE(Partida::mision(0).empty());
    EXPECT_TRUE(Partida::cantMision(4).empty());
}

TEST_F(SaveFileTest, FirstStartGivesFiftyCoinsOnce) {
    EXPECT_TRUE(giveOneTimeCoinGift(store));
    EXPECT_EQ(read(Coins::kSection, std::string(Coins::kCantidad)), 50);
    EXPECT_EQ(read(Actualizacion::kSection, std::string(Actualizacion::kRecompensa)), 1);

    // Called twice more, since the flag written by the first call has to go on holding, not just
    // for the next start.
    EXPECT_FALSE(giveOneTimeCoinGift(store));
    EXPECT_FALSE(giveOneTimeCoinGift(store));
    EXPECT_EQ(read(Coins::kSection, std::string(Coins::kCantidad)), 50);

    // The file an older or a newer build of the game reads: the names are spelled exactly.
    const std::string text = testing::readBytes(folder.file("vorlen.tyl"));
    // Matches header, key and value as one run of text, so the number must also be written as 50,
    // with no decimals.
    EXPECT_NE(text.find("[COINS]\nCANTIDAD=50\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[ACTUALIZACION]\nRECOMPENSA=1\n"), std::string::npos) << text;
}

TEST_F(SaveFileTest, GiftDependsOnlyOnTheFlag) {
    struct Case {
        const char* what;
        double coinsBefore;
        bool flagged;
        double coinsAfter;
    };
    // Without the flag 50 is added to what is there, 7 + 50 = 57. With it the 3 coins stay, though
    // fewer than the gift itself.
    const Case cases[] = {
        {"coins from before the gift existed", 7, false, 57},
        {"gift already given, coins spent since", 3, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder own;
        platform::IniStore local(own.path().string());
        local.open(kSaveFile);
        local.writeReal(Coins::kSection, Coins::kCantidad, c.coinsBefore);
        if (c.flagged) local.writeReal(Actualizacion::kSection, Actualizacion::kRecompensa, 1);
        // A bystander: the gift rewrites the same file and must leave this entry at 2.
        local.writeReal(Estrellas::kSection, Estrellas::key(3), 2);
        local.close();

        EXPECT_EQ(giveOneTimeCoinGift(local), !c.flagged);
        local.open(kSaveFile);
        EXPECT_EQ(local.readReal(Coins::kSection, Coins::kCantidad, 0), c.coinsAfter);
        EXPECT_EQ(local.readReal(Actualizacion::kSection, Actualizacion::kRecompensa, 0), 1);
        EXPECT_EQ(local.readReal(Estrellas::kSection, Estrellas::key(3), 0), 2);
        local.close();
    }
}

TEST_F(SaveFileTest, PubliInterCountsEveryEndOfMatchScreen) {
    publiInter(store);
    publiInter(store);
    publiInter(store);
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(read(Publicidad::kSection, std::string(Publicidad::kCantidad)), 3);

    // Sets the count by hand to show that the next call adds one to the stored number, 10 to 11,
    // and keeps no tally of its own.
    write(Publicidad::kSection, std::string(Publicidad::kCantidad), 10);
    publiInter(store);
    EXPECT_EQ(read(Publicidad::kSection, std::string(Publicidad::kCantidad)), 11);
    EXPECT_FALSE(std::filesystem::exists(folder.file("players.tyl")));
}

TEST_F(SaveFileTest, LeaderboardCacheKeepsNamesOfAnEarlierLongerLoad) {
    EXPECT_TRUE(readLeaderboardCache(store).empty());

    writeLeaderboardCache(store, {"Ana", "Bea", "Cai", "Dov", "Eli"});
    EXPECT_EQ(readLeaderboardCache(store), (Names{"Ana", "Bea", "Cai", "Dov", "Eli"}));

    // The shorter list overwrites name0 and name1 only; name2 to name4 stay on disk, so the
    // listing still runs to five names.
    writeLeaderboardCache(store, {"Zoe", "Yul"});
    EXPECT_EQ(readLeaderboardCache(store), (Names{"Zoe", "Yul", "Cai", "Dov", "Eli"}));
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(std::filesystem::exists(folder.file("vorlen.tyl")))
        << "the cache lives in its own file";
}

TEST_F(SaveFileTest, LeaderboardListingStopsAtTheFirstEmptyName) {
    // The empty text at name1 ends the listing, although Cai is stored after it.
    writeLeaderboardCache(store, {"Ana", "", "Cai"});
    EXPECT_EQ(readLeaderboardCache(store), (Names{"Ana"}));
}

}  // namespace
}  // namespace vorlen::progress
