#include "progress/ranks.hpp"

#include <cmath>

#include "platform/numbers.hpp"
#include "progress/save_file.hpp"

namespace vorlen::progress {

namespace {

constexpr double kExperiencePerLevel[kRankCount - 1] = {
    5000,   10000,  15000,  20000,  40000,  55000,  65000,  75000,  100000,
    120000, 120000, 125000, 125000, 125000, 130000, 130000, 130000, 135000,
    135000, 140000, 140000, 145000, 145000, 150000, 150000, 150000, 155000,
};
constexpr double kMasterExperiencePerLevel = 10000000;

constexpr std::string_view kRankNamesSpanish[kRankCount] = {
    "Aspirante",
    "Recluta",
    "Recluta de Primera",
    "Soldado",
    "Soldado Primero",
    "Soldado de Élite",
    "Cabo en Funciones",
    "Cabo",
    "Cabo Primero",
    "Sub-Sargento",
    "Sargento",
    "Sargento Primero",
    "Sargento de Élite",
    "Sargento de Intendencia",
    "Sub-Brigada",
    "Brigada",
    "Brigada Primero",
    "Brigada de Élite",
    "Sub-Alférez",
    "Alférez",
    "Alférez Primero",
    "Alférez de Élite",
    "Alférez de Intendencia",
    "Aspirante a Oficial",
    "Sub-Oficial",
    "Sub-Oficial de Primera",
    "Sub-Oficial de Élite",
    "Sub-Oficial de Intendencia",
};

constexpr std::string_view kRankNamesEnglish[kRankCount] = {
    "Newbie",
    "Recruit",
    "Veteran Recruit",
    "Soldier",
    "Veteran Soldier",
    "Elite Soldier",
    "Chief Soldier",
    "Lance Corporal",
    "Corporal",
    "Subsergeant",
    "Sergeant",
    "Veteran Sergeant",
    "Elite Sergeant",
    "Chief Sergeant",
    "Staff Sergeant",
    "Gunnery Sergeant",
    "Master Sergeant",
    "First Sergeant",
    "Master Gunnery Sergeant",
    "Sergeant Major",
    "Master Sergeant Major",
    "SubCaptain",
    "Captain",
    "Veteran Captain",
    "Elite Captain",
    "Chief Captain",
    "Master Chief Captain",
    "Master",
};

// The table row of a level: 0 for level 1 up to kRankCount - 1 for the last rank, which every
// value outside 1 to 27 (fractions included) falls into.
int rankRow(double nivel) {
    const double whole = std::round(nivel);
    if (!platform::approxEqual(nivel, whole) || whole < 1 || whole > kRankCount - 1)
        return kRankCount - 1;
    return static_cast<int>(whole) - 1;
}

}  // namespace

double QdevolverExperiencia(double nivel) {
    const int row = rankRow(nivel);
    return row < kRankCount - 1 ? kExperiencePerLevel[row] : kMasterExperiencePerLevel;
}

double QdevolverNivel(platform::IniStore& saves) {
    saves.open(kSaveFile);
    const double exp = saves.readReal(Experiencia::kSection, Experiencia::kExp, 0);
    saves.close();
    return levelForExperience(exp);
}

double levelForExperience(double resto) {
    // Only a hand-edited file holds these; counting down from them would never end.
    if (!std::isfinite(resto)) resto = 0;

    double nivel = 1;
    while (platform::approxGreater(resto, 0)) {
        // Past the last rank every level costs the same: skip all but the last two of them at
        // once, so that a huge experience does not count down ten million at a time.
        if (nivel >= kRankCount && resto > 2 * kMasterExperiencePerLevel) {
            const double saltados = std::floor(resto / kMasterExperiencePerLevel) - 1;
            nivel += saltados;
            resto -= saltados * kMasterExperiencePerLevel;
            continue;
        }
        resto -= QdevolverExperiencia(nivel);
        if (!platform::approxGreaterEq(resto, 0)) break;
        nivel += 1;
    }
    return nivel;
}

std::string_view QdevolverRango(double nivel) {
    return kRankNamesSpanish[rankRow(nivel)];
}

std::string_view QdevolverRangoIngles(double nivel) {
    return kRankNamesEnglish[rankRow(nivel)];
}

int insigniaForLevel(double nivel) {
    if (!(nivel >= 1)) return 0;
    if (nivel >= kRankCount) return kRankCount - 1;
    return static_cast<int>(nivel) - 1;
}

}  // namespace vorlen::progress
