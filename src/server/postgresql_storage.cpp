// The database for real use: PostgreSQL through libpqxx. Several servers may share one
// database; a match's transaction locks its player's row, so two servers recomputing one
// player's boards take turns.

#include "server/postgresql_storage.hpp"

#include <mutex>
#include <pqxx/pqxx>
#include <stdexcept>

namespace vorlen::server {

namespace {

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
CREATE TABLE IF NOT EXISTS tickets (
  id TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES players (id), board TEXT NOT NULL,
  seed BIGINT NOT NULL, handoff TEXT NOT NULL, issued BIGINT NOT NULL,
  spent BOOLEAN NOT NULL DEFAULT FALSE);
CREATE INDEX IF NOT EXISTS tickets_by_player ON tickets (player, board, spent, issued);
CREATE INDEX IF NOT EXISTS tickets_by_issue ON tickets (issued);
-- A database made before tokens expired: its tokens count as renewed when it is upgraded.
ALTER TABLE players ADD COLUMN IF NOT EXISTS token_renewed BIGINT NOT NULL DEFAULT 0;
UPDATE players SET token_renewed = extract(epoch from now())::bigint WHERE token_renewed = 0;
)";

// Any number that stands for the schema's lock among the server's advisory locks.
constexpr long long kSchemaLock = 0x566f726c656e;

class PostgresqlStorage final : public Storage {
public:
    explicit PostgresqlStorage(const std::string& url) try : db_(url) {
        {
            // Servers that start together create the tables once.
            pqxx::work w(db_);
            w.exec("SELECT pg_advisory_xact_lock(" + std::to_string(kSchemaLock) + ")");
            w.exec(kSchema);
            w.commit();
        }
        db_.prepare("add_player",
                    "INSERT INTO players (id, token_hash, name, token_renewed) VALUES ($1, $2, $3, $4)");
        db_.prepare("player", "SELECT id, token_hash, name, token_renewed FROM players WHERE id = $1");
        db_.prepare("set_token", "UPDATE players SET token_hash = $1, token_renewed = $2 WHERE id = $3");
        db_.prepare("renew_token", "UPDATE players SET token_renewed = $1 WHERE id = $2");
        db_.prepare("forget_tickets", "DELETE FROM tickets WHERE issued < $1");
        db_.prepare("add_ticket",
                    "INSERT INTO tickets (id, player, board, seed, handoff, issued) VALUES ($1, "
                    "$2, $3, $4, $5, $6)");
        db_.prepare("ticket",
                    "SELECT id, player, board, seed, handoff, issued, spent FROM tickets WHERE id = $1");
        db_.prepare("open_ticket",
                    "SELECT id, player, board, seed, handoff, issued, spent FROM tickets WHERE "
                    "player = $1 AND board = $2 AND NOT spent AND issued >= $3 ORDER BY issued "
                    "DESC LIMIT 1");
        db_.prepare("spend_ticket", "UPDATE tickets SET spent = TRUE WHERE id = $1 AND NOT spent");
        db_.prepare("best_score",
                    "SELECT COALESCE(MAX(puntos), 0) FROM matches WHERE player = $1 AND board = $2");
        db_.prepare("lock_player", "SELECT 1 FROM players WHERE id = $1 FOR UPDATE");
        db_.prepare("rename", "UPDATE players SET name = $1 WHERE id = $2");
        db_.prepare("add_match",
                    "INSERT INTO matches (player, board, fingerprint, puntos, estrellas, "
                    "experience) VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (fingerprint) DO "
                    "NOTHING");
        db_.prepare("bests",
                    "SELECT board, MAX(puntos), MAX(estrellas), SUM(experience) FROM matches "
                    "WHERE player = $1 GROUP BY board");
        // The database's clock orders equal scores, whichever server wrote them.
        db_.prepare("set_entry",
                    "INSERT INTO entries (board, player, score, reached) VALUES ($1, $2, $3, "
                    "(extract(epoch from clock_timestamp()) * 1000000)::bigint) ON CONFLICT "
                    "(board, player) DO UPDATE SET score = excluded.score, reached = "
                    "excluded.reached WHERE entries.score <> excluded.score");
        db_.prepare("entries",
                    "SELECT e.player, p.name, e.score FROM entries e JOIN players p ON p.id = "
                    "e.player WHERE e.board = $1 ORDER BY e.score DESC, e.reached, e.player "
                    "LIMIT $2 OFFSET $3");
        db_.prepare("count_matches", "SELECT COUNT(*) FROM matches WHERE player = $1");
    } catch (const pqxx::broken_connection& e) {
        throw std::runtime_error(std::string("cannot reach the database: ") + e.what());
    }

    bool addPlayer(const PlayerRecord& p) override {
        std::lock_guard lock(mutex_);
        try {
            pqxx::work w(db_);
            w.exec_prepared("add_player", p.id, p.tokenHash, p.name, p.tokenRenewed);
            w.commit();
            return true;
        } catch (const pqxx::unique_violation&) {
            return false;
        }
    }

    std::optional<PlayerRecord> player(const std::string& id) override {
        std::lock_guard lock(mutex_);
        pqxx::read_transaction t(db_);
        const pqxx::result r = t.exec_prepared("player", id);
        if (r.empty()) return std::nullopt;
        return PlayerRecord{r[0][0].as<std::string>(), r[0][1].as<std::string>(),
                            r[0][2].as<std::string>(), r[0][3].as<std::int64_t>()};
    }

    void setToken(const std::string& id, const std::string& tokenHash,
                  std::int64_t renewed) override {
        std::lock_guard lock(mutex_);
        pqxx::work w(db_);
        w.exec_prepared("set_token", tokenHash, renewed, id);
        w.commit();
    }

    void renewToken(const std::string& id, std::int64_t renewed) override {
        std::lock_guard lock(mutex_);
        pqxx::work w(db_);
        w.exec_prepared("renew_token", renewed, id);
        w.commit();
    }

    bool addTicket(const TicketRecord& t, std::int64_t forgetIssuedBefore) override {
        std::lock_guard lock(mutex_);
        try {
            pqxx::work w(db_);
            w.exec_prepared("forget_tickets", forgetIssuedBefore);
            w.exec_prepared("add_ticket", t.id, t.player, t.board,
                            static_cast<std::int64_t>(t.seed), t.handoff, t.issued);
            w.commit();
            return true;
        } catch (const pqxx::unique_violation&) {
            return false;
        }
    }

    std::optional<TicketRecord> ticket(const std::string& id) override {
        std::lock_guard lock(mutex_);
        pqxx::read_transaction t(db_);
        return ticketFrom(t.exec_prepared("ticket", id));
    }

    std::optional<TicketRecord> openTicket(const std::string& player, const std::string& board,
                                           std::int64_t issuedFrom) override {
        std::lock_guard lock(mutex_);
        pqxx::read_transaction t(db_);
        return ticketFrom(t.exec_prepared("open_ticket", player, board, issuedFrom));
    }

    double bestScore(const std::string& player, const std::string& board) override {
        std::lock_guard lock(mutex_);
        pqxx::read_transaction t(db_);
        return t.exec_prepared("best_score", player, board)[0][0].as<double>();
    }

    void rename(const std::string& id, const std::string& name) override {
        std::lock_guard lock(mutex_);
        pqxx::work w(db_);
        w.exec_prepared("rename", name, id);
        w.commit();
    }

    MatchAdded addMatch(const VerifiedMatch& m, const BoardsFromBests& boards) override {
        std::lock_guard lock(mutex_);
        pqxx::work w(db_);
        w.exec_prepared("lock_player", m.player);
        if (w.exec_prepared("spend_ticket", m.ticket).affected_rows() == 0)
            return MatchAdded::AlreadyThere;
        const pqxx::result added = w.exec_prepared("add_match", m.player, m.board, m.fingerprint,
                                                   m.puntos, m.estrellas, m.experience);
        if (added.affected_rows() == 0) return MatchAdded::AlreadyThere;
        setEntries(w, m.player, boards);
        w.commit();
        return MatchAdded::Added;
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
        w.exec("TRUNCATE entries, matches, tickets, players");
        w.commit();
    }

private:
    static std::optional<TicketRecord> ticketFrom(const pqxx::result& r) {
        if (r.empty()) return std::nullopt;
        return TicketRecord{r[0][0].as<std::string>(), r[0][1].as<std::string>(),
                            r[0][2].as<std::string>(),
                            static_cast<std::uint64_t>(r[0][3].as<std::int64_t>()),
                            r[0][4].as<std::string>(), r[0][5].as<std::int64_t>(),
                            r[0][6].as<bool>()};
    }

    std::map<std::string, double> setEntries(pqxx::work& w, const std::string& player,
                                             const BoardsFromBests& boards) {
        std::map<std::string, BoardBest> bests;
        for (const auto& row : w.exec_prepared("bests", player))
            bests[row[0].as<std::string>()] =
                BoardBest{row[1].as<double>(), row[2].as<double>(), row[3].as<double>()};
        const std::map<std::string, double> scores = boards(bests);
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
