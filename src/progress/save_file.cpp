/*
 * Builds the save keys, holds the main save's numbers to their ranges, and runs short
 * read-and-write routines on the two files. Each routine opens the store it is given on its own
 * file and closes it before returning, so a caller runs it outside its own open and close. The
 * range check touches no file: it works only from the names and the value passed in.
 */
#include "progress/save_file.hpp"

#include <algorithm>
#include <cmath>

#include "platform/numbers.hpp"

namespace vorlen::progress {

std::string composedKey(std::string_view word, double number) {
    return std::string(word) + platform::formatNumber(number);
}

std::string_view Partida::mision(int mission) {
    switch (mission) {
        case 1:
            return kMision1;
        case 2:
            return kMision2;
        case 3:
            return kMision3;
        default:
            return {};
    }
}

std::string_view Partida::cantMision(int mission) {
    switch (mission) {
        case 1:
            return kCantMision1;
        case 2:
            return kCantMision2;
        case 3:
            return kCantMision3;
        default:
            return {};
    }
}

// The section picks the range, and the key matters only in PARTIDA. Another file's values, or an
// unlisted section's, pass through unchanged.
double checkSavedValue(std::string_view file, std::string_view section, std::string_view key,
                       double value, double /*fallback*/) {
    if (file != kSaveFile) return value;
    auto clamp = [&](double low, double high) { return std::clamp(value, low, high); };
    // Star ratings, unlocks, tutorials seen and the gift flag are whole steps; a value between two reads as
    // the nearer.
    auto steps = [&](double high) { return std::round(clamp(0, high)); };
    if (section == Coins::kSection || section == Puntos::kSection || section == Desafio::kSection ||
        section == Publicidad::kSection)
        return clamp(0, kMaxStoredPoints);
    if (section == Experiencia::kSection) return clamp(0, kMaxStoredExperience);
    if (section == Estrellas::kSection) return steps(2);
    if (section == Desbloqueos::kSection || section == Actualizacion::kSection ||
        section == Tutoriales::kSection)
        return steps(1);
    // Only the score target is held at zero or above: -5 becomes 0 there, but stays -5 under any
    // other key of this section.
    if (section == Partida::kSection)
        return key == Partida::kObjetivoPuntos ? clamp(0, kMaxStoredPoints)
                                               : clamp(-kMaxStoredAmount, kMaxStoredAmount);
    if (section == Mapa::kSection) return clamp(-kMaxStoredAmount, kMaxStoredAmount);
    return value;
}

void publiInter(platform::IniStore& store) {
    store.open(kSaveFile);
    const double shown = store.readReal(Publicidad::kSection, Publicidad::kCantidad, 0);
    store.writeReal(Publicidad::kSection, Publicidad::kCantidad, shown + 1);
    store.close();
}

bool giveOneTimeCoinGift(platform::IniStore& store) {
    store.open(kSaveFile);
    const bool due = platform::approxEqual(
        store.readReal(Actualizacion::kSection, Actualizacion::kRecompensa, 0), 0);
    // A save without the flag reads 0 and is due. The gift adds to the coins already held, so 120
    // become 170.
    if (due) {
        const double coins = store.readReal(Coins::kSection, Coins::kCantidad, 0);
        store.writeReal(Coins::kSection, Coins::kCantidad, coins + kCoinGift);
    }
    // Written on every start, given or not: the flag is the game's own record of the gift.
    store.writeReal(Actualizacion::kSection, Actualizacion::kRecompensa, 1);
    store.close();
    return due;
}

void writeLeaderboardCache(platform::IniStore& store, const std::vector<std::string>& names) {
    store.open(kPlayersFile);
    // Writing two names over five leaves name2 to name4, and the reader then returns five.
    for (std::size_t i = 0; i < names.size(); ++i)
        store.writeText(Players::kSection, Players::key(static_cast<int>(i)), names[i]);
    store.close();
}

std::vector<std::string> readLeaderboardCache(platform::IniStore& store) {
    std::vector<std::string> names;
    store.open(kPlayersFile);
    for (int i = 0;; ++i) {
        std::string name = store.readText(Players::kSection, Players::key(i), "");
        // An empty name ends the list even when later entries hold names.
        if (name.empty()) break;
        names.push_back(std::move(name));
    }
    store.close();
    return names;
}

}  // namespace vorlen::progress
