/*
 * Checks how stored experience turns into a level, and how a level turns into its experience cost,
 * Spanish and English rank name and insignia frame. The level tests go through a save file in a
 * temporary folder, because the level function reads its input from there. The others pass a level
 * straight in and need no fixture. Tables cover the boundaries between ranks and the levels beyond
 * the last one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "platform/ini_file.hpp"
#include "progress/ranks.hpp"
#include "progress/save_file.hpp"
#include "temp_folder.hpp"

namespace vorlen::progress {
namespace {

// The experience at which level 28, the last rank, begins: the sum of levels 1 to 27.
constexpr double kLastRankStartExperience = 2835000;

class RanksTest : public ::testing::Test {
protected:
    // Closes the store before asking for the level, since QdevolverNivel opens and closes the same
    // file itself. Each call overwrites the one experience key, so a test can run many values
    // through one fixture.
    double nivelCon(double experiencia) {
        saves.open(kSaveFile);
        saves.writeReal(Experiencia::kSection, Experiencia::kExp, experiencia);
        saves.close();
        return QdevolverNivel(saves);
    }

    // Must stay declared before the store: members are built in declaration order and the store
    // takes this folder's path. Destruction runs in reverse, so the folder outlives the store.
    testing::TempFolder folder;
    platform::IniStore saves{folder.str()};
};

TEST_F(RanksTest, LevelFollowsTheStoredExperience) {
    struct Case {
        double experiencia;
        double nivel;
    };
    // Past the last rank each further level costs a flat 10000000 and only whole steps count:
    // 35000000 beyond the start of level 28 gives 28 + 3 = 31.
    const Case cases[] = {
        {-500, 1},
        {0, 1},
        {4999, 1},
        {5000, 2},
        {4999.999995, 2},  // closer to 5000 than the tolerance: reaches it
        {14999.5, 2},
        {15000, 3},
        {kLastRankStartExperience - 155000, 27},
        {kLastRankStartExperience - 1, 27},
        {kLastRankStartExperience, 28},
        {kLastRankStartExperience + 10000000 - 1, 28},
        {kLastRankStartExperience + 10000000, 29},
        {kLastRankStartExperience + 35000000, 31},
        {kLastRankStartExperience + 40000000, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.experiencia);
        EXPECT_EQ(nivelCon(c.experiencia), c.nivel);
    }
}

TEST_F(RanksTest, LevelOpensAndClosesTheSaveFileItself) {
    EXPECT_EQ(QdevolverNivel(saves), 1) << "no file yet: no experience";
    EXPECT_FALSE(saves.isOpen());
    nivelCon(20000);
    EXPECT_FALSE(saves.isOpen());
}

TEST_F(RanksTest, HugeOrBrokenExperienceStillGivesALevel) {
    // A hand-edited file must not hang the ranking screen counting down ten million at a time.
    const double enorme = nivelCon(1e300);
    // At ten million a level, 1e300 lands near level 1e293, so this bound leaves a factor of ten
    // to spare.
    EXPECT_GT(enorme, 1e292);
    EXPECT_TRUE(std::isfinite(enorme));
    // Infinite experience has no finite level to reach, so it falls back to level 1.
    EXPECT_EQ(nivelCon(std::numeric_limits<double>::infinity()), 1);
}

TEST(Ranks, ExperienceNeededToPassALevel) {
    struct Case {
        double nivel;
        double experiencia;
    };
    // Only whole levels 1 to 27 have their own cost. Level 28 and up, zero, negatives and
    // fractions such as 2.5 share the flat 10000000.
    const Case cases[] = {
        {1, 5000},      {2, 10000},    {5, 40000},     {9, 100000},     {10, 120000},
        {13, 125000},   {18, 135000},  {24, 150000},   {27, 155000},    {28, 10000000},
        {29, 10000000}, {0, 10000000}, {-3, 10000000}, {2.5, 10000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nivel);
        EXPECT_EQ(QdevolverExperiencia(c.nivel), c.experiencia);
    }
    // Ties the cost table to the constant used by the level test. The sums are whole numbers small
    // enough for a double to hold exactly, so plain equality works.
    double total = 0;
    for (int nivel = 1; nivel <= 27; ++nivel) total += QdevolverExperiencia(nivel);
    EXPECT_EQ(total, kLastRankStartExperience);
}

TEST(Ranks, RankNamesInBothLanguages) {
    struct Case {
        double nivel;
        const char* es;
        const char* en;
    };
    // Level 0 gets the last rank's name, not the first: out-of-range levels fall to the same end
    // of the table on both sides.
    const Case cases[] = {
        {1, "Aspirante", "Newbie"},
        {3, "Recluta de Primera", "Veteran Recruit"},
        {6, "Soldado de Élite", "Elite Soldier"},
        {8, "Cabo", "Lance Corporal"},
        {14, "Sargento de Intendencia", "Chief Sergeant"},
        {19, "Sub-Alférez", "Master Gunnery Sergeant"},
        {22, "Alférez de Élite", "SubCaptain"},
        {24, "Aspirante a Oficial", "Veteran Captain"},
        {27, "Sub-Oficial de Élite", "Master Chief Captain"},
        {28, "Sub-Oficial de Intendencia", "Master"},
        {29, "Sub-Oficial de Intendencia", "Master"},
        {1000, "Sub-Oficial de Intendencia", "Master"},
        {0, "Sub-Oficial de Intendencia", "Master"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nivel);
        EXPECT_EQ(QdevolverRango(c.nivel), c.es);
        EXPECT_EQ(QdevolverRangoIngles(c.nivel), c.en);
    }
}

TEST(Ranks, EveryRankHasItsOwnNameAndInsignia) {
    // A set drops duplicates, so two levels sharing a name or frame would leave its size below 28.
    std::set<std::string> spanish, english;
    std::set<int> insignias;
    for (int nivel = 1; nivel <= kRankCount; ++nivel) {
        spanish.insert(std::string(QdevolverRango(nivel)));
        english.insert(std::string(QdevolverRangoIngles(nivel)));
        insignias.insert(insigniaForLevel(nivel));
    }
    EXPECT_EQ(spanish.size(), 28u);
    EXPECT_EQ(english.size(), 28u);
    EXPECT_EQ(insignias.size(), 28u);
}

TEST(Ranks, InsigniaFrameIsTheLevelLessOne) {
    struct Case {
        double nivel;
        int frame;
    };
    // Past the last rank the insignia stays the last one rather than wrapping to the first.
    const Case cases[] = {{1, 0}, {2, 1}, {27, 26}, {28, 27}, {29, 27}, {500, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nivel);
        EXPECT_EQ(insigniaForLevel(c.nivel), c.frame);
    }
}

}  // namespace
}  // namespace vorlen::progress
