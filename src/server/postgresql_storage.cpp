// The database for real use: PostgreSQL through libpqxx. Several servers may share one
// database; a match's transaction locks its player's row, so two servers recomputing one
// player's boards take turns.

#include "server/postgresql_storage.hpp"

#include <mutex>
#include <pqxx/pqxx>
#include <stdexcept>

namespace vorlen::server {

namespace {

// Runs at every start, so each statement must do nothing when its table or index exists; a column
// changed here does not reach a table already made. The fingerprint is unique over all players, so
// a match counts once whoever posts it. The rows of entries are worked out from matches, and
// entries_by_score has the same order as the "entries" query.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY, token_hash TEXT NOT NULL, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS matches (
  id BIGSERIAL PRIMARY KEY, player TEXT NOT NULL REFERENCES players (id), board TEXT NOT NULL,
  fingerprint TEXT NOT NULL UNIQUE, puntos DOUBLE PRECISION NOT NULL,
  estrellas DOUBLE PRECISION NOT NULL, experience DOUBLE PRECISION NOT NULL);
CREATE INDEX IF NOT EXISTS matches_by_player ON matches (player, board);
CREATE TABLE IF NOT EXISTS entries (
  board TEXT NOT NULL, player TEXT NOT NULL REFERENCES players (id),
  score DOUBLE PRECISION NOT NULL, reached BIGINT NOT NULL, PRIMARY KEY (board, player));
CREATE INDEX IF NOT EXISTS entries_by_score ON entries (board, score DESC, reached, player);
)";

// Any number that stands for the schema's lock among the server's advisory locks.
constexpr long long kSchemaLock = 0x566f726c656e;

// One connection serves all threads. A pqxx connection carries one transaction at a time, so every
// public method holds the mutex from before its transaction opens until after it ends.
class PostgresqlStorage final : public Storage {
public:
    // The try covers the member initializers too, so a connection that fails in db_(url) reaches
    // the catch below.
    explicit PostgresqlStorage(const std::string& url) try : db_(url) {
        {
            // Servers that start together create the tables once.
            pqxx::work w(db_);
            // Held until the transaction ends. Without it, two servers could both find a table
            // missing and one CREATE would fail, even with IF NOT EXISTS.
            w.exec("SELECT pg_advisory_xact_lock(" + std::to_string(kSchemaLock) + ")");
            w.exec(kSchema);
            w.commit();
        }
        // PostgreSQL looks up a statement's tables when it prepares it, so the schema has to be
        // committed first.
        db_.prepare("add_player", "INSERT INTO players (id, token_hash, name) VALUES ($1, $2, $3)");
        db_.prepare("player", "SELECT id, token_hash, name FROM players WHERE id = $1");
        db_.prepare("lock_player", "SELECT 1 FROM players WHERE id = $1 FOR UPDATE");
        db_.prepare("rename", "UPDATE players SET name = $1 WHERE id = $2");
        // A repeated fingerprint shows up as zero affected rows instead of an error, which would
        // abort the whole transaction.
        db_.prepare("add_match",
                    "INSERT INTO matches (player, board, fingerprint, puntos, estrellas, "
                    "experience) VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (fingerprint) DO "
                    "NOTHING");
        // Each maximum stands alone: matches of 900 points with 2 stars and 700 points with 3
        // stars give 900 and 3. Experience adds up over all matches.
        db_.prepare("bests",
                    "SELECT board, MAX(puntos), MAX(estrellas), SUM(experience) FROM matches "
                    "WHERE player = $1 GROUP BY board");
        // The database's clock orders equal scores, whichever server wrote them.
        db_.prepare("set_entry",
                    "INSERT INTO entries (board, player, score, reached) VALUES ($1, $2, $3, "
                    "(extract(epoch from clock_timestamp()) * 1000000)::bigint) ON CONFLICT "
                    "(board, player) DO UPDATE SET score = excluded.score, reached = "
                    "excluded.reached WHERE entries.score <> excluded.score");
        // Equal scores go to whoever reached them first, then by player id, so the order is the
        // same on every read.
        db_.prepare("entries",
                    "SELECT e.player, p.name, e.score FROM entries e JOIN players p ON p.id = "
                    "e.player WHERE e.board = $1 ORDER BY e.score DESC, e.reached, e.player "
                    "LIMIT $2 OFFSET $3");
        db_.prepare("has_match", "SELECT 1 FROM matches WHERE fingerprint = $1");
        db_.prepare("count_matches", "SELECT COUNT(*) FROM matches WHERE player = $1");
    } catch (const pqxx::broken_connection& e) {
        throw std::runtime_error(std::string("cannot reach the database: ") + e.what());
    }

    bool addPlayer(const PlayerRecord& p) override {
        std::lock_guard lock(mutex_);
        try {
            pqxx::work w(db_);
            w.exec_prepared("add_player", p.id, p.tokenHash, p.name);
            w.commit();
            return true;
        } catch (const pqxx::unique_violation&) {
            // The id is the table's only unique column, so false means the id is taken and the
            // caller may try another. Other database errors are thrown on.
            return false;
        }
    }

    std::optional<PlayerRecord> player(const std::string& id) override {
        std::lock_guard lock(mutex_);
        pqxx::read_transaction t(db_);
        const pqxx::result r = t.exec_prepared("player", id);
        if (r.empty()) return std::nullopt;
        return PlayerRecord{r[0][0].as<std::string>(), r[0][1].as<std::string>(),
                            r[0][2].as<std::string>()};
    }

    // An unknown id changes no row and raises no error. Boards read the name through a join, so
    // their entries need no update.
    void rename(const std::string& id, const std::string& name) override {
        std::lock_guard lock(mutex_);
        pqxx::work w(db_);
        w.exec_prepared("rename", name, id);
        w.commit();
    }

    MatchAdded addMatch(const VerifiedMatch& m, const BoardsFromBests& boards) override {
        std::lock_guard lock(mutex_);
        pqxx::work w(db_);
        // Must come before the insert and the reading of the bests. Otherwise two servers adding
        // matches for one player could each miss the other's row, and the last to write would
        // leave a score worked out from part of the matches.
        w.exec_prepared("lock_player", m.player);
        const pqxx::result added = w.exec_prepared("add_match", m.player, m.board, m.fingerprint,
                                                   m.puntos, m.estrellas, m.experience);
        // Returning without commit rolls the transaction back, which also frees the player's row.
        if (added.affected_rows() == 0) return MatchAdded::AlreadyThere;
        setEntries(w, m.player, boards);
        w.commit();
        return MatchAdded::Added;
    }

    bool hasMatch(const std::string& fingerprint) override {
        std::lock_guard lock(mutex_);
        pqxx::read_transaction t(db_);
        return !t.exec_prepared("has_match", fingerprint).empty();
    }

    std::map<std::string, double> recompute(const std::string& player,
                                            const BoardsFromBests& boards) override {
        std::lock_guard lock(mutex_);
        pqxx::work w(db_);
        w.exec_prepared("lock_player", player);
        auto scores = setEntries(w, player, boards);
        w.commit();
        return scores;
    }

    std::vector<BoardEntry> entries(const std::string& board, int firstRank,
                                    int lastRank) override {
        std::lock_guard lock(mutex_);
        pqxx::read_transaction t(db_);
        // Ranks 11 to 20 become LIMIT 10 OFFSET 10. PostgreSQL rejects negative values, so
        // firstRank must be at least 1 and lastRank no less than firstRank - 1.
        const pqxx::result r = t.exec_prepared("entries", board, lastRank - firstRank + 1, firstRank - 1);
        std::vector<BoardEntry> out;
        for (const auto& row : r)
            out.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<double>()});
        return out;
    }

    long countMatches(const std::string& player) override {
        std::lock_guard lock(mutex_);
        pqxx::read_transaction t(db_);
        return t.exec_prepared("count_matches", player)[0][0].as<long>();
    }

    void eraseAll() override {
        std::lock_guard lock(mutex_);
        pqxx::work w(db_);
        // All three go in one statement because PostgreSQL refuses to truncate players while a
        // table left out of it refers to it.
        w.exec("TRUNCATE entries, matches, players");
        w.commit();
    }

private:
    // The caller holds the mutex and the player's row lock. The bests are read inside the caller's
    // transaction, so a match just inserted already counts.
    std::map<std::string, double> setEntries(pqxx::work& w, const std::string& player,
                                             const BoardsFromBests& boards) {
        std::map<std::string, BoardBest> bests;
        for (const auto& row : w.exec_prepared("bests", player))
            bests[row[0].as<std::string>()] =
                BoardBest{row[1].as<double>(), row[2].as<double>(), row[3].as<double>()};
        const std::map<std::string, double> scores = boards(bests);
        // The statement leaves a row alone when its score is unchanged, so recomputing does not
        // move the player behind others with the same score.
        for (const auto& [board, score] : scores) w.exec_prepared("set_entry", board, player, score);
        return scores;
    }

    pqxx::connection db_;
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Storage> openPostgresqlStorage(const std::string& url) {
    return std::make_unique<PostgresqlStorage>(url);
}

}  // namespace vorlen::server
