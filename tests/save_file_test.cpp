#include "progress/save_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.hpp"

namespace vorlen::progress {
namespace {

using Names = std::vector<std::string>;

class SaveFileTest : public ::testing::Test {
protected:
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

    testing::TempFolder folder;
    platform::IniStore store{folder.path().string()};
};

TEST(ComposedKey, IsTheWordAndTheNumberInShortestForm) {
    struct Case {
        std::string key;
        const char* expected;
    };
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
    EXPECT_TRUE(Partida::mision(0).empty());
    EXPECT_TRUE(Partida::cantMision(4).empty());
}

TEST_F(SaveFileTest, FirstStartGivesFiftyCoinsOnce) {
    EXPECT_TRUE(giveOneTimeCoinGift(store));
    EXPECT_EQ(read(Coins::kSection, std::string(Coins::kCantidad)), 50);
    EXPECT_EQ(read(Actualizacion::kSection, std::string(Actualizacion::kRecompensa)), 1);

    EXPECT_FALSE(giveOneTimeCoinGift(store));
    EXPECT_FALSE(giveOneTimeCoinGift(store));
    EXPECT_EQ(read(Coins::kSection, std::string(Coins::kCantidad)), 50);

    // The file an older or a newer build of the game reads: the names are spelled exactly.
    const std::string text = testing::readBytes(folder.file("vorlen.tyl"));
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

    write(Publicidad::kSection, std::string(Publicidad::kCantidad), 10);
    publiInter(store);
    EXPECT_EQ(read(Publicidad::kSection, std::string(Publicidad::kCantidad)), 11);
    EXPECT_FALSE(std::filesystem::exists(folder.file("players.tyl")));
}

TEST_F(SaveFileTest, LeaderboardCacheKeepsNamesOfAnEarlierLongerLoad) {
    EXPECT_TRUE(readLeaderboardCache(store).empty());

    writeLeaderboardCache(store, {"Ana", "Bea", "Cai", "Dov", "Eli"});
    EXPECT_EQ(readLeaderboardCache(store), (Names{"Ana", "Bea", "Cai", "Dov", "Eli"}));

    writeLeaderboardCache(store, {"Zoe", "Yul"});
    EXPECT_EQ(readLeaderboardCache(store), (Names{"Zoe", "Yul", "Cai", "Dov", "Eli"}));
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(std::filesystem::exists(folder.file("vorlen.tyl")))
        << "the cache lives in its own file";
}

TEST_F(SaveFileTest, LeaderboardListingStopsAtTheFirstEmptyName) {
    writeLeaderboardCache(store, {"Ana", "", "Cai"});
    EXPECT_EQ(readLeaderboardCache(store), (Names{"Ana"}));
}

}  // namespace
}  // namespace vorlen::progress
