#pragma once
// The save-file layer: the two files that keep the player's progress, every section and key
// they hold, and the routines that belong to the files themselves. Nothing of either file is
// kept in memory: a handler opens the file, reads or writes, and closes it before it returns,
// so the next reader always sees the last write.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.hpp"

namespace vorlen::progress {

// The main save file: progress, records, coins and the hand-off of a board's settings.
inline constexpr std::string_view kSaveFile = "vorlen.tyl";
// The names of the last loaded challenge leaderboard.
inline constexpr std::string_view kPlayersFile = "players.tyl";

// A word followed by a number in its shortest decimal form: "Nivel" and 12 give "Nivel12".
// Board and competition scenes are named the same way, so a writer keyed by the scene's name
// and a reader keyed by the board number meet on the same key.
std::string composedKey(std::string_view word, double number);

// vorlen.tyl ----------------------------------------------------------------------------------

// The board about to start, written by the menu that starts it and read back by the board
// scene. A key the current writer leaves out keeps what the last writer put there.
struct Partida {
    static constexpr std::string_view kSection = "PARTIDA";
    static constexpr std::string_view kObjetivoPuntos = "objetivoPuntos";
    static constexpr std::string_view kNumTipo = "numTipo";
    static constexpr std::string_view kMision1 = "mision1";
    static constexpr std::string_view kCantMision1 = "cantMision1";
    static constexpr std::string_view kMision2 = "mision2";
    static constexpr std::string_view kCantMision2 = "cantMision2";
    static constexpr std::string_view kMision3 = "mision3";
    static constexpr std::string_view kCantMision3 = "cantMision3";
    // The parameter and count keys of mission 1, 2 or 3; empty for any other number, which
    // reads as the default.
    static std::string_view mision(int mission);
    static std::string_view cantMision(int mission);
};

struct Coins {
    static constexpr std::string_view kSection = "COINS";
    static constexpr std::string_view kCantidad = "CANTIDAD";
};

// Best star rating per campaign board, keyed by the board scene's name.
struct Estrellas {
    static constexpr std::string_view kSection = "ESTRELLAS";
    static constexpr std::string_view kWord = "Nivel";
    static std::string key(double board) { return composedKey(kWord, board); }
};

// 1 once a board is unlocked; board 1 needs no key.
struct Desbloqueos {
    static constexpr std::string_view kSection = "DESBLOQUEOS";
    static constexpr std::string_view kWord = "Nivel";
    static std::string key(double board) { return composedKey(kWord, board); }
};

struct Experiencia {
    static constexpr std::string_view kSection = "EXPERIENCIA";
    static constexpr std::string_view kExp = "exp";
};

// Best score per competition, keyed by the competition scene's name.
struct Puntos {
    static constexpr std::string_view kSection = "PUNTOS";
    static constexpr std::string_view kWord = "Competicion";
    static std::string key(double competition) { return composedKey(kWord, competition); }
};

// The challenge record, over all challenge boards together.
struct Desafio {
    static constexpr std::string_view kSection = "DESAFIO";
    static constexpr std::string_view kPuntos = "puntos";
};

// Where the world map was last left; the map cursor's own start is the default.
struct Mapa {
    static constexpr std::string_view kSection = "MAPA";
    static constexpr std::string_view kXx = "xx";
    static constexpr std::string_view kYy = "yy";
};

struct Actualizacion {
    static constexpr std::string_view kSection = "ACTUALIZACION";
    static constexpr std::string_view kRecompensa = "RECOMPENSA";
};

// 1 once the player has turned every page of a board's tutorial, keyed by the board scene's
// name: until then the board shows its tutorial before the booster menu, afterwards the menu
// comes first again.
struct Tutoriales {
    static constexpr std::string_view kSection = "TUTORIALES";
};

// Counts end-of-match screens; nothing reads it back.
struct Publicidad {
    static constexpr std::string_view kSection = "PUBLICIDAD";
    static constexpr std::string_view kCantidad = "cantidad";
};

// players.tyl ---------------------------------------------------------------------------------

// Entry i of the last loaded leaderboard, counted from 0.
struct Players {
    static constexpr std::string_view kSection = "Players";
    static constexpr std::string_view kWord = "name";
    static std::string key(int entry) { return composedKey(kWord, entry); }
};

// Ranges --------------------------------------------------------------------------------------

// The highest record, score target or coin count a save may hold; far past any real game, and
// short enough for every panel that shows one.
inline constexpr double kMaxStoredPoints = 1e9;
// The highest experience a save may hold: about player level 100,000.
inline constexpr double kMaxStoredExperience = 1e12;
// Counts of the hand-off (moves, seconds, pieces, mission amounts) and map positions.
inline constexpr double kMaxStoredAmount = 1e6;

// The store's value rule for the game's files: each key's number is held to its range (coins
// and records at least 0, stars 0 to 2, unlocks, tutorials seen and the gift flag 0 or 1, experience and
// records at most the limits above). A value out of range is clamped, never replaced by the
// default, so a hand-edited file keeps as much as it can; the file itself keeps what it holds
// until the game writes that key again. docs/save_files.md has the table.
double checkSavedValue(std::string_view file, std::string_view section, std::string_view key,
                       double value, double fallback);

// Routines ------------------------------------------------------------------------------------

inline constexpr double kCoinGift = 50;

// Counts one more end-of-match screen; each of those screens runs it once, at its creation.
void publiInter(platform::IniStore& store);

// The one-time coin gift, run each time the title scene starts: 50 coins the first time per
// save file, nothing afterwards. True when the coins were given now.
bool giveOneTimeCoinGift(platform::IniStore& store);

// Caches the names of the entries just received, entry i as Players/name<i>. Names of an
// earlier, longer load past the received ones stay as they were.
void writeLeaderboardCache(platform::IniStore& store, const std::vector<std::string>& names);

// The cached names name0, name1, ... up to the first that reads empty.
std::vector<std::string> readLeaderboardCache(platform::IniStore& store);

}  // namespace vorlen::progress
