#pragma once
// Where the server keeps its players, verified matches and boards. Each request reads and
// writes through one of these and keeps nothing between requests, so several servers can
// share one database. Every implementation uses prepared statements only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlen::server {

struct PlayerRecord {
    std::string id;
    std::string tokenHash;
    std::string name;
};

// A match that replayed to its claimed score.
struct VerifiedMatch {
    std::string player;
    std::string board;
    std::string fingerprint;  // SHA-256 of the match's fingerprint text
    double puntos = 0;
    double estrellas = 0;
    double experience = 0;
};

// The best of a player's verified matches on one board, and what they all added up to.
struct BoardBest {
    double puntos = 0;
    double estrellas = 0;
    double experience = 0;  // the sum over the board's matches
};

struct BoardEntry {
    std::string player;
    std::string name;
    double score = 0;
};

enum class MatchAdded { Added, AlreadyThere };

// The boards' scores of one player, worked out from the player's best per board.
using BoardsFromBests =
    std::function<std::map<std::string, double>(const std::map<std::string, BoardBest>&)>;

class Storage {
public:
    virtual ~Storage() = default;
    // False when the id is taken.
    virtual bool addPlayer(const PlayerRecord& player) = 0;
    virtual std::optional<PlayerRecord> player(const std::string& id) = 0;
    virtual void rename(const std::string& id, const std::string& name) = 0;
    // Stores the match and, in the same transaction, sets the player's entries on the boards
    // to what `boards` works out from the player's bests. A match stored before (the same
    // fingerprint) changes nothing.
    virtual MatchAdded addMatch(const VerifiedMatch& match, const BoardsFromBests& boards) = 0;
    // Whether a match with this fingerprint is stored, asked before its replay so that a match
    // sent again costs no replay (addMatch still decides when two arrive at once).
    virtual bool hasMatch(const std::string& fingerprint) = 0;
    // Sets the player's entries again from the matches stored; the new entries.
    virtual std::map<std::string, double> recompute(const std::string& player,
                                                    const BoardsFromBests& boards) = 0;
    // Entries firstRank..lastRank (from 1) of a board, best first; equal scores in the order
    // they were reached.
    virtual std::vector<BoardEntry> entries(const std::string& board, int firstRank,
                                            int lastRank) = 0;
    virtual long countMatches(const std::string& player) = 0;
    // Whether the database answers now (the health check's question).
    virtual bool reachable() = 0;
    // Every player, match and entry gone: for tests and load tests, which start from nothing.
    virtual void eraseAll() = 0;
};

// "sqlite:PATH" (PATH ":memory:" for a database that lives as long as the server) or
// "postgresql://..." when the server is built with PostgreSQL, with up to `connections`
// connections to it at once (SQLite keeps one). Throws std::runtime_error with a message when
// the database cannot be opened.
std::unique_ptr<Storage> openStorage(const std::string& url, int connections = 4);

}  // namespace vorlen::server
