#include "progress/save_file.hpp"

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
    for (std::size_t i = 0; i < names.size(); ++i)
        store.writeText(Players::kSection, Players::key(static_cast<int>(i)), names[i]);
    store.close();
}

std::vector<std::string> readLeaderboardCache(platform::IniStore& store) {
    std::vector<std::string> names;
    store.open(kPlayersFile);
    for (int i = 0;; ++i) {
        std::string name = store.readText(Players::kSection, Players::key(i), "");
        if (name.empty()) break;
        names.push_back(std::move(name));
    }
    store.close();
    return names;
}

}  // namespace vorlen::progress
