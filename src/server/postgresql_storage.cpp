// The database for real use: PostgreSQL through libpqxx. Several servers may share one
// database; a match's transaction locks its player's row, so two servers recomputing one
// player's boards take turns. Each server keeps a few connections, each request borrowing one
// for its length; a connection the database dropped is opened again when next needed.

#include "server/postgresql_storage.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <pqxx/pqxx>
#include <stdexcept>
#include <vector>

namespace vorlen::server {

namespace {

// Run at each start, so each statement must do no harm on a database that already has it. The last
// UPDATE touches only rows whose token_renewed is still 0, which is what the new column gives to
// old players; later starts leave renewed tokens alone.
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

// The statements every connection has ready.
void prepareStatements(pqxx::connection& db) {
    // A prepared statement belongs to its connection, so a new connection needs the whole list
    // before it is lent. Parameters are matched by position alone: the updates of players take the
    // new values first and the id last, and a call in another order would still compile.
    db.prepare("add_player",
               "INSERT INTO players (id, token_hash, name, token_renewed) VALUES ($1, $2, $3, $4)");
    db.prepare("player", "SELECT id, token_hash, name, token_renewed FROM players WHERE id = $1");
    db.prepare("set_token", "UPDATE players SET token_hash = $1, token_renewed = $2 WHERE id = $3");
    db.prepare("renew_token", "UPDATE players SET token_renewed = $1 WHERE id = $2");
    // Strictly less: a ticket issued exactly at the limit is kept, which agrees with the `issued
    // >= $3` of open_ticket.
    db.prepare("forget_tickets", "DELETE FROM tickets WHERE issued < $1");
    db.prepare("add_ticket",
               "INSERT INTO tickets (id, player, board, seed, handoff, issued) VALUES ($1, "
               "$2, $3, $4, $5, $6)");
    db.prepare("ticket",
               "SELECT id, player, board, seed, handoff, issued, spent FROM tickets WHERE id = $1");
    // The same columns in the same order as "ticket", since ticketFrom reads both by index. Of
    // several open tickets the newest is taken.
    db.prepare("open_ticket",
               "SELECT id, player, board, seed, handoff, issued, spent FROM tickets WHERE "
               "player = $1 AND board = $2 AND NOT spent AND issued >= $3 ORDER BY issued "
               "DESC LIMIT 1");
    // `NOT spent` makes the count of changed rows the answer: 1 for the request that spends the
    // ticket, 0 for a later one. Of two at once, the second waits for the first and then finds the
    // ticket spent.
    db.prepare("spend_ticket", "UPDATE tickets SET spent = TRUE WHERE id = $1 AND NOT spent");
    // MAX over no rows is NULL, which COALESCE turns into 0 for a player without a match on the
    // board.
    db.prepare("best_score",
               "SELECT COALESCE(MAX(puntos), 0) FROM matches WHERE player = $1 AND board = $2");
    // Holds the row until the transaction ends. For an unknown player there is no row, and nothing
    // is locked.
    db.prepare("lock_player", "SELECT 1 FROM players WHERE id = $1 FOR UPDATE");
    db.prepare("rename", "UPDATE players SET name = $1 WHERE id = $2");
    // A fingerprint already stored adds no row and raises no error; the caller learns of it from
    // the count of changed rows.
    db.prepare("add_match",
               "INSERT INTO matches (player, board, fingerprint, puntos, estrellas, "
               "experience) VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (fingerprint) DO "
               "NOTHING");
    db.prepare("bests",
               "SELECT board, MAX(puntos), MAX(estrellas), SUM(experience) FROM matches "
               "WHERE player = $1 GROUP BY board");
    // The database's clock orders equal scores, whichever server wrote them.
    db.prepare("set_entry",
               "INSERT INTO entries (board, player, score, reached) VALUES ($1, $2, $3, "
               "(extract(epoch from clock_timestamp()) * 1000000)::bigint) ON CONFLICT "
               "(board, player) DO UPDATE SET score = excluded.score, reached = "
               "excluded.reached WHERE entries.score <> excluded.score");
    // Equal scores rank by who reached theirs first, then by player id, so the order is complete
    // and pages cut from it by LIMIT and OFFSET do not overlap while the data stands still.
    db.prepare("entries",
               "SELECT e.player, p.name, e.score FROM entries e JOIN players p ON p.id = "
               "e.player WHERE e.board = $1 ORDER BY e.score DESC, e.reached, e.player "
               "LIMIT $2 OFFSET $3");
    db.prepare("count_matches", "SELECT COUNT(*) FROM matches WHERE player = $1");
}

// Up to `size` connections, opened as they are first needed and lent to one request at a time.
class ConnectionPool {
public:
    // At least one: with a size of 0 take() would wait for a connection that nobody may open.
    ConnectionPool(std::string url, int size) : url_(std::move(url)), size_(std::max(1, size)) {}

    // A connection lent until the lease ends; one that broke meanwhile is closed, not lent
    // again.
    class Lease {
    public:
        // Keeps a reference to the pool, so the pool must outlive its leases.
        Lease(ConnectionPool& pool, std::unique_ptr<pqxx::connection> db)
            : pool_(pool), db_(std::move(db)) {}
        // Not copyable, so a connection goes back once. take() can still return a Lease by value
        // because it is built directly in the caller's variable.
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { pool_.giveBack(std::move(db_)); }
        pqxx::connection& operator*() { return *db_; }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<pqxx::connection> db_;
    };

    // Waits for a free connection, or opens one while fewer than `size` are open. Throws
    // std::runtime_error when the database cannot be reached.
    Lease take() {
        std::unique_lock lock(mutex_);
        // Tests again after each wake-up, because another request may have taken the connection or
        // the place first.
        freed_.wait(lock, [&] { return !idle_.empty() || open_ < size_; });
        if (!idle_.empty()) {
            // Takes the connection given back last.
            std::unique_ptr<pqxx::connection> db = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(db));
        }
        // Claims the place before the lock is released. Otherwise several requests could see the
        // same room and together open more than `size_`.
        ++open_;
        // Connecting takes a while, and holding the lock through it would keep other requests from
        // borrowing or giving back.
        lock.unlock();
        try {
            auto db = std::make_unique<pqxx::connection>(url_);
            prepareStatements(*db);
            return Lease(*this, std::move(db));
        } catch (const std::exception& e) {
            // The place claimed above is given up under the lock, and one waiting request is woken
            // to try for itself. Without this each failed attempt would shrink the pool for good.
            lock.lock();
            --open_;
            freed_.notify_one();
            // A plain runtime_error, not pqxx::broken_connection, so run() passes it on at once
            // and does not try again.
            throw std::runtime_error(std::string("cannot reach the database: ") + e.what());
        }
    }

    // Closes the connections not lent: when one broke, the database went away and came back,
    // and the others broke with it.
    void dropIdle() {
        std::lock_guard lock(mutex_);
        // Lent connections stay counted; each is judged when its lease ends.
        open_ -= static_cast<int>(idle_.size());
        idle_.clear();
        // Several places may have come free at once, so all who wait are woken, where giveBack
        // frees one and wakes one.
        freed_.notify_all();
    }

private:
    void giveBack(std::unique_ptr<pqxx::connection> db) {
        {
            std::lock_guard lock(mutex_);
            // A closed connection is not kept, but its place is freed, so the next take() may open
            // a new one.
            if (db && db->is_open())
                idle_.push_back(std::move(db));
            else
                --open_;
        }
        freed_.notify_one();
    }

    const std::string url_;
    const int size_;
    std::mutex mutex_;
    std::condition_variable freed_;
    // Open connections that nobody has borrowed.
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    // Connections idle, lent or just being opened; stays at or below `size_`. Guarded by `mutex_`,
    // as `idle_` is.
    int open_ = 0;
};

// Each operation is a function handed to run(), which lends it a connection. Those that write do
// so in one pqxx::work, and leaving without commit(), by return or by exception, rolls all of it
// back. The transaction is a local of that function, so it ends before the lease gives the
// connection back.
class PostgresqlStorage final : public Storage {
public:
    // Runs `work` on a lent connection; once more on a fresh one when the connection had
    // broken (the database restarted, say): a transaction that broke was never committed.
    template <class Work>
    auto run(Work&& work) {
        // `work` may run twice, so it must keep its effects inside its transaction and start
        // afresh each time.
        for (int tries = 0;; ++tries) {
            try {
                auto db = pool_.take();
                return work(*db);
            } catch (const pqxx::broken_connection&) {
                // By now the lease has ended and the broken connection is out of the pool. The
                // first failure drops the idle ones as well, so that the second try does not pick
                // up another dead one; a second failure goes to the caller.
                if (tries == 1) throw;
                pool_.dropIdle();
            }
        }
    }

    // Opens the first connection at once, so a database that cannot be reached makes the
    // construction throw instead of the first request.
    PostgresqlStorage(const std::string& url, int connections) : pool_(url, connections) {
        // Servers that start together create the tables once.
        run([](pqxx::connection& db) {
            pqxx::work w(db);
            // Held until the transaction ends, so a second server waits here and then finds the
            // tables made. IF NOT EXISTS alone does not keep two sessions from creating the same
            // table at the same moment.
            w.exec("SELECT pg_advisory_xact_lock(" + std::to_string(kSchemaLock) + ")");
            w.exec(kSchema);
            w.commit();
        });
    }

    bool addPlayer(const PlayerRecord& p) override {
        return run([&](pqxx::connection& db) {
            try {
                pqxx::work w(db);
                w.exec_prepared("add_player", p.id, p.tokenHash, p.name, p.tokenRenewed);
                w.commit();
                return true;
            } catch (const pqxx::unique_violation&) {
                return false;
            }
        });
    }

    std::optional<PlayerRecord> player(const std::string& id) override {
        // The return type is written out because the two returns differ in type and could not be
        // deduced.
        return run([&](pqxx::connection& db) -> std::optional<PlayerRecord> {
            pqxx::read_transaction t(db);
            const pqxx::result r = t.exec_prepared("player", id);
            if (r.empty()) return std::nullopt;
            return PlayerRecord{r[0][0].as<std::string>(), r[0][1].as<std::string>(),
                                r[0][2].as<std::string>(), r[0][3].as<std::int64_t>()};
        });
    }

    void setToken(const std::string& id, const std::string& tokenHash,
                  std::int64_t renewed) override {
        run([&](pqxx::connection& db) {
            pqxx::work w(db);
            // An unknown id changes no row and is not reported; renewToken and rename behave the
            // same.
            w.exec_prepared("set_token", tokenHash, renewed, id);
            w.commit();
        });
    }

    void renewToken(const std::string& id, std::int64_t renewed) override {
        run([&](pqxx::connection& db) {
            pqxx::work w(db);
            w.exec_prepared("renew_token", renewed, id);
            w.commit();
        });
    }

    bool addTicket(const TicketRecord& t, std::int64_t forgetIssuedBefore) override {
        return run([&](pqxx::connection& db) {
            try {
                pqxx::work w(db);
                // Old tickets are cleared whenever a new one is added, so no separate job is
                // needed. Both happen in one transaction: if the new id is taken, the clearing is
                // undone too.
                w.exec_prepared("forget_tickets", forgetIssuedBefore);
                w.exec_prepared("add_ticket", t.id, t.player, t.board,
                                static_cast<std::int64_t>(t.seed), t.handoff, t.issued);
                w.commit();
                return true;
            } catch (const pqxx::unique_violation&) {
                return false;
            }
        });
    }

    std::optional<TicketRecord> ticket(const std::string& id) override {
        return run([&](pqxx::connection& db) {
            pqxx::read_transaction t(db);
            return ticketFrom(t.exec_prepared("ticket", id));
        });
    }

    std::optional<TicketRecord> openTicket(const std::string& player, const std::string& board,
                                           std::int64_t issuedFrom) override {
        return run([&](pqxx::connection& db) {
            pqxx::read_transaction t(db);
            return ticketFrom(t.exec_prepared("open_ticket", player, board, issuedFrom));
        });
    }

    double bestScore(const std::string& player, const std::string& board) override {
        return run([&](pqxx::connection& db) {
            pqxx::read_transaction t(db);
            // An aggregate without GROUP BY gives one row even when nothing matches, so the first
            // cell is there to read.
            return t.exec_prepared("best_score", player, board)[0][0].as<double>();
        });
    }

    void rename(const std::string& id, const std::string& name) override {
        run([&](pqxx::connection& db) {
            pqxx::work w(db);
            // The boards show the new name at once, because "entries" joins the name from players
            // and keeps no copy.
            w.exec_prepared("rename", name, id);
            w.commit();
        });
    }

    MatchAdded addMatch(const VerifiedMatch& m, const BoardsFromBests& boards) override {
        return run([&](pqxx::connection& db) {
            pqxx::work w(db);
            // Locked before anything else is read or written, so the bests read further down
            // include every match committed for this player and cannot change before the commit.
            w.exec_prepared("lock_player", m.player);
            // No row changes when the ticket is unknown or already spent, and the match is then
            // not added.
            if (w.exec_prepared("spend_ticket", m.ticket).affected_rows() == 0)
                return MatchAdded::AlreadyThere;
            const pqxx::result added = w.exec_prepared("add_match", m.player, m.board,
                                                       m.fingerprint, m.puntos, m.estrellas,
                                                       m.experience);
            // Leaves without a commit, so the ticket spent just above becomes unspent again.
            if (added.affected_rows() == 0) return MatchAdded::AlreadyThere;
            // Runs in the same transaction, so the bests it reads already hold the new match, and
            // match and boards become visible together.
            setEntries(w, m.player, boards);
            w.commit();
            return MatchAdded::Added;
        });
    }

    std::map<std::string, double> recompute(const std::string& player,
                                            const BoardsFromBests& boards) override {
        return run([&](pqxx::connection& db) {
            pqxx::work w(db);
            // The same lock as in addMatch: without it a match added meanwhile could be missing
            // from the bests, and the older scores might be written last.
            w.exec_prepared("lock_player", player);
            auto scores = setEntries(w, player, boards);
            w.commit();
            return scores;
        });
    }

    std::vector<BoardEntry> entries(const std::string& board, int firstRank,
                                    int lastRank) override {
        return run([&](pqxx::connection& db) {
            pqxx::read_transaction t(db);
            const pqxx::result r =
                t.exec_prepared("entries", board, lastRank - firstRank + 1, firstRank - 1);
            std::vector<BoardEntry> out;
            for (const auto& row : r)
                out.push_back(
                    {row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<double>()});
            return out;
        });
    }

    long countMatches(const std::string& player) override {
        return run([&](pqxx::connection& db) {
            pqxx::read_transaction t(db);
            return t.exec_prepared("count_matches", player)[0][0].as<long>();
        });
    }

    bool reachable() override {
        try {
            // Borrows from the same pool as the other requests, so it waits while all connections
            // are lent.
            return run([](pqxx::connection& db) {
                pqxx::read_transaction t(db);
                t.exec("SELECT 1");
                return true;
            });
        } catch (const std::exception&) {
            return false;
        }
    }

    void eraseAll() override {
        run([](pqxx::connection& db) {
            pqxx::work w(db);
            // All four in one statement: PostgreSQL refuses to truncate players alone while other
            // tables refer to it.
            w.exec("TRUNCATE entries, matches, tickets, players");
            w.commit();
        });
    }

private:
    static std::optional<TicketRecord> ticketFrom(const pqxx::result& r) {
        // No row means no such ticket. The indexes below follow the column lists of "ticket" and
        // "open_ticket".
        if (r.empty()) return std::nullopt;
        return TicketRecord{r[0][0].as<std::string>(), r[0][1].as<std::string>(),
                            r[0][2].as<std::string>(),
                            static_cast<std::uint64_t>(r[0][3].as<std::int64_t>()),
                            r[0][4].as<std::string>(), r[0][5].as<std::int64_t>(),
                            r[0][6].as<bool>()};
    }

    std::map<std::string, double> setEntries(pqxx::work& w, const std::string& player,
                                             const BoardsFromBests& boards) {
        // Stays empty for a player without matches; `boards` is called all the same.
        std::map<std::string, BoardBest> bests;
        for (const auto& row : w.exec_prepared("bests", player))
            bests[row[0].as<std::string>()] =
                BoardBest{row[1].as<double>(), row[2].as<double>(), row[3].as<double>()};
        // Called while the player's row is locked. A `boards` that itself called addMatch or
        // recompute for this player would need a second connection and then wait for this very
        // lock.
        const std::map<std::string, double> scores = boards(bests);
        // A score that has not changed leaves its row alone, so the player keeps the time it was
        // reached and the place among equals. A board missing from `scores` keeps the entry it
        // had.
        for (const auto& [board, score] : scores) w.exec_prepared("set_entry", board, player, score);
        return scores;
    }

    ConnectionPool pool_;
};

}  // namespace

std::unique_ptr<Storage> openPostgresqlStorage(const std::string& url, int connections) {
    // What the constructor throws passes to the caller; no storage is returned without its tables
    // in place.
    return std::make_unique<PostgresqlStorage>(url, connections);
}

}  // namespace vorlen::server
