#pragma once
// Where the server keeps its players, verified matches and boards. Each request reads and
// writes through one of these and keeps nothing between requests, so several servers can
// share one database. Every implementation uses prepared statements only.

#include <cstdint>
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
    std::int64_t tokenRenewed = 0;  // when the token was given or last used, in seconds
};

// One match to be played: the seed and hand-off the server dealt for a player's board. A
// ticket counts at most once.
struct TicketRecord {
    std::string id;
    std::string player;
    std::string board;
    std::uint64_t seed = 0;
    std::string handoff;     // the board's hand-off, a JSON object
    std::int64_t issued = 0;  // in seconds
    bool spent = false;       // a match of it counted
};

// A match that replayed to its claimed score.
struct VerifiedMatch {
    std::string player;
    std::string board;
    std::string ticket;       // the ticket it was played with, spent as the match is stored
    std::string fingerprint;  // SHA-256 of the ticket: a second guard that it counts once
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
    // Gives the player a new token hash, or keeps the hash and marks it used, at `renewed`.
    virtual void setToken(const std::string& id, const std::string& tokenHash,
                          std::int64_t renewed) = 0;
    virtual void renewToken(const std::string& id, std::int64_t renewed) = 0;
    // Stores a new ticket, and forgets tickets issued before `forgetIssuedBefore`; false when
    // the id is taken.
    virtual bool addTicket(const TicketRecord& ticket, std::int64_t forgetIssuedBefore) = 0;
    virtual std::optional<TicketRecord> ticket(const std::string& id) = 0;
    // The player's unspent ticket of `board` issued at or after `issuedFrom`, if any.
    virtual std::optional<TicketRecord> openTicket(const std::string& player,
                                                   const std::string& board,
                                                   std::int64_t issuedFrom) = 0;
    // The player's best verified score on `board`; 0 when none.
    virtual double bestScore(const std::string& player, const std::string& board) = 0;
    // Spends the match's ticket and stores the match and, in the same transaction, sets the
    // player's entries on the boards to what `boards` works out from the player's bests. A
    // ticket spent before changes nothing.
    virtual MatchAdded addMatch(const VerifiedMatch& match, const BoardsFromBests& boards) = 0;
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
    // Every player, ticket, match and entry gone: for tests and load tests, which start from nothing.
    virtual void eraseAll() = 0;
};

// "sqlite:PATH" (PATH ":memory:" for a database that lives as long as the server) or
// "postgresql://..." when the server is built with PostgreSQL, with up to `connections`
// connections to it at once (SQLite keeps one). Throws std::runtime_error with a message when
// the database cannot be opened.
std::unique_ptr<Storage> openStorage(const std::string& url, int connections = 4);

}  // namespace vorlen::server
