/*
 * Passes a board's settings to its scene through the Partida section of the save file, and reads
 * them back into a match record. A board's scene name selects one of three kinds, and the kind
 * decides which keys matter: campaign boards use type, target and three missions, competitions
 * type and target, challenges the target alone. handOverBoard and writeTicketHandoff fill the
 * section before a board starts; boardStarting then copies what it finds there, and boardEnded
 * adds the result. Functions that use the store open and close it themselves.
 */
#include "menus/board_handoff.hpp"

#include <vector>

#include "content/catalogue.hpp"
#include "core/match_state.hpp"
#include "match/end_screens.hpp"
#include "menus/scene_names.hpp"
#include "platform/ini_file.hpp"
#include "progress/save_file.hpp"

namespace vorlen::menus {

namespace {

// The board number of "Nivel12" for the word "Nivel", or 0.
int numberFrom(const std::string& name, const std::string& word) {
    // The bare word has no number, so "Nivel" alone gives 0, which callers take as no match.
    if (name.rfind(word, 0) != 0 || name.size() == word.size()) return 0;
    int n = 0;
    for (size_t i = word.size(); i < name.size(); ++i) {
        // The limit is tested before the multiplication, so n never passes 10009 and a long run of
        // digits cannot overflow the int.
        if (name[i] < '0' || name[i] > '9' || n > 1000) return 0;
        n = n * 10 + (name[i] - '0');
    }
    // Rebuilding the name accepts one spelling per board: "Nivel07" parses to 7, but "Nivel7"
    // differs from it, so the result is 0.
    return name == word + std::to_string(n) ? n : 0;
}

}  // namespace

// Writes all three missions even when some are empty, so that a mission of the board before does
// not stay in the section.
void writeBoardHandoff(platform::IniStore& saves, const core::MatchState& s) {
    using progress::Partida;
    saves.open(progress::kSaveFile);
    saves.writeReal(Partida::kSection, Partida::kNumTipo, s.numTipo);
    saves.writeReal(Partida::kSection, Partida::kObjetivoPuntos, s.objetivoPuntos);
    for (int k = 1; k <= 3; ++k) {
        saves.writeReal(Partida::kSection, Partida::cantMision(k), s.mission(k).cantMision);
        saves.writeReal(Partida::kSection, Partida::mision(k), s.mission(k).mision);
    }
    saves.close();
}

// Leaves the mission keys as they were; boardStarting does not read them for a competition.
void writeCompetitionHandoff(platform::IniStore& saves, const core::MatchState& s) {
    using progress::Partida;
    saves.open(progress::kSaveFile);
    saves.writeReal(Partida::kSection, Partida::kNumTipo, s.numTipo);
    saves.writeReal(Partida::kSection, Partida::kObjetivoPuntos, s.objetivoPuntos);
    saves.close();
}

// Must run after the handoff is written, since it records what the file holds then. For a scene
// that is no board it returns false and leaves the record untouched.
bool boardStarting(platform::Runtime& rt, platform::MatchRecord& match) {
    using progress::Partida;
    const std::string& name = rt.sceneName();
    std::vector<std::string_view> keys;
    if (const int n = numberFrom(name, "Nivel"); n > 0 && n <= kCampaignBoards) {
        keys = {Partida::kNumTipo, Partida::kObjetivoPuntos};
        for (int k = 1; k <= 3; ++k) {
            keys.push_back(Partida::cantMision(k));
            keys.push_back(Partida::mision(k));
        }
    } else if (const int c = numberFrom(name, "Competicion"); c > 0 && c <= kCompetitions) {
        keys = {Partida::kNumTipo, Partida::kObjetivoPuntos};
    } else if (const int d = numberFrom(name, "Desafio"); d > 0 && d <= kChallengeBoards) {
        keys = {Partida::kObjetivoPuntos};
    } else {
        return false;
    }
    match.board = name;
    // A reused record would otherwise keep keys the new kind lacks, such as missions when a
    // competition follows a campaign board.
    match.handoff.clear();
    platform::IniStore& saves = rt.devices().saves;
    saves.open(progress::kSaveFile);
    for (std::string_view key : keys)
        match.handoff[std::string(key)] = saves.readReal(Partida::kSection, key, 0);
    saves.close();
    return true;
}

// Returns false, with the record unchanged, until an end screen exists; only then are the score
// and booster copied.
bool boardEnded(platform::Runtime& rt, platform::MatchRecord& match) {
    if (!match::endScreenExists(rt)) return false;
    const core::MatchState& s = core::matchState(rt);
    match.score = s.puntos;
    match.booster = s.boosterComprado;
    return true;
}

// Works out the values handOverBoard would hand over, without touching the store or the match
// state. The caller supplies `record`, which becomes the target of a competition or challenge and
// is ignored for a campaign board. On false, `out` is left empty.
bool handoffValues(const std::string& name, double record, std::map<std::string, double>& out) {
    using progress::Partida;
    out.clear();
    if (const int n = numberFrom(name, "Nivel"); n > 0) {
        const content::Nivel* nivel = content::nivel(n);
        if (nivel == nullptr) return false;
        out[std::string(Partida::kNumTipo)] = nivel->numTipo;
        out[std::string(Partida::kObjetivoPuntos)] = nivel->objetivoPuntos;
        for (int k = 1; k <= 3; ++k) {
            const auto m = nivel->mision(k);
            // A missing mission takes the defaults of core::Mission, as in handOverBoard, so both
            // give the same values.
            const core::Mission mission = m ? core::Mission{m->valor, m->cantidad} : core::Mission{};
            out[std::string(Partida::cantMision(k))] = mission.cantMision;
            out[std::string(Partida::mision(k))] = mission.mision;
        }
        return true;
    }
    if (const int n = numberFrom(name, "Competicion"); n > 0 && n <= kCompetitions) {
        out[std::string(Partida::kNumTipo)] =
            content::competitions()[static_cast<size_t>(n - 1)].numTipo;
        out[std::string(Partida::kObjetivoPuntos)] = record;
        return true;
    }
    if (const int n = numberFrom(name, "Desafio"); n > 0 && n <= kChallengeBoards) {
        out[std::string(Partida::kObjetivoPuntos)] = record;
        return true;
    }
    return false;
}

// Writes only the known keys that the map contains: other names in it are ignored, and a key it
// lacks keeps its stored value. A challenge's map, for example, changes the target alone.
void writeTicketHandoff(platform::IniStore& saves, const std::map<std::string, double>& handoff) {
    using progress::Partida;
    std::vector<std::string> keys = {std::string(Partida::kNumTipo),
                                     std::string(Partida::kObjetivoPuntos)};
    for (int k = 1; k <= 3; ++k) {
        keys.emplace_back(Partida::cantMision(k));
        keys.emplace_back(Partida::mision(k));
    }
    saves.open(progress::kSaveFile);
    for (const std::string& key : keys)
        if (const auto it = handoff.find(key); it != handoff.end())
            saves.writeReal(Partida::kSection, key, it->second);
    saves.close();
}

// Sets `error` only when it returns false, and in that case neither the store nor the match state
// has changed.
bool handOverBoard(platform::Runtime& rt, const std::string& name, std::string& error) {
    using progress::Partida;
    platform::IniStore& saves = rt.devices().saves;
    core::MatchState& s = core::matchState(rt);
    if (const int n = numberFrom(name, "Nivel"); n > 0) {
        const content::Nivel* nivel = content::nivel(n);
        if (nivel == nullptr) {
            error = "no campaign board " + name;
            return false;
        }
        // As the board's node sets the match values, then its pop-up writes them.
        s.tipoJuego = static_cast<core::GameMode>(nivel->tipoJuego);
        s.numTipo = nivel->numTipo;
        s.objetivoPuntos = nivel->objetivoPuntos;
        for (int k = 1; k <= 3; ++k) {
            const auto m = nivel->mision(k);
            s.mission(k) = m ? core::Mission{m->valor, m->cantidad} : core::Mission{};
        }
        writeBoardHandoff(saves, s);
        return true;
    }
    // Boards count from 1 and the catalogue array from 0, so Competicion1 is entry 0. The stored
    // record becomes the target, and the store is closed before writeCompetitionHandoff opens it
    // again.
    if (const int n = numberFrom(name, "Competicion"); n > 0 && n <= kCompetitions) {
        const content::Competicion& c = content::competitions()[static_cast<size_t>(n - 1)];
        saves.open(progress::kSaveFile);
        const double record = saves.readReal(progress::Puntos::kSection, progress::Puntos::key(n), 0);
        saves.close();
        s.tipoJuego = static_cast<core::GameMode>(c.tipoJuego);
        s.numTipo = c.numTipo;
        s.objetivoPuntos = record;
        writeCompetitionHandoff(saves, s);
        return true;
    }
    // All challenge boards share one stored record, so the key does not depend on n. Reading and
    // writing fit in a single open and close.
    if (const int n = numberFrom(name, "Desafio"); n > 0 && n <= kChallengeBoards) {
        saves.open(progress::kSaveFile);
        const double record =
            saves.readReal(progress::Desafio::kSection, progress::Desafio::kPuntos, 0);
        saves.writeReal(Partida::kSection, Partida::kObjetivoPuntos, record);
        saves.close();
        s.numNivel = n;
        return true;
    }
    error = "'" + name + "' is no board of the game (Nivel1-" + std::to_string(kCampaignBoards) +
            ", Competicion1-" + std::to_string(kCompetitions) + ", Desafio1-" +
            std::to_string(kChallengeBoards) + ")";
    return false;
}

}  // namespace vorlen::menus
