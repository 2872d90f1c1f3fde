// The embedded default: one SQLite file (or memory), one connection behind a lock.

#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <stdexcept>

#include "server/sqlite_storage.hpp"

namespace vorlen::server {

namespace {

const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY, token_hash TEXT NOT NULL, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS matches (
  id INTEGER PRIMARY KEY AUTOINCREMENT, player TEXT NOT NULL, board TEXT NOT NULL,
  fingerprint TEXT NOT NULL UNIQUE, puntos REAL NOT NULL, estrellas REAL NOT NULL,
  experience REAL NOT NULL);
CREATE INDEX IF NOT EXISTS matches_by_player ON matches (player, board);
CREATE TABLE IF NOT EXISTS entries (
  board TEXT NOT NULL, player TEXT NOT NULL, score REAL NOT NULL, reached INTEGER NOT NULL,
  PRIMARY KEY (board, player));
CREATE INDEX IF NOT EXISTS entries_by_score ON entries (board, score DESC, reached, player);
)";

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, const std::string& text) {
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, double value) {
        sqlite3_bind_double(stmt_, i, value);
        return *this;
    }
    Statement& bind(int i, long long value) {
        sqlite3_bind_int64(stmt_, i, value);
        return *this;
    }
    // True while there is a row; throws on an error other than a broken constraint, which
    // gives false with `constraint` set.
    bool step(bool* constraint = nullptr) {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        if (rc == SQLITE_CONSTRAINT && constraint != nullptr) {
            *constraint = true;
            return false;
        }
        throw std::runtime_error(std::string("sqlite: ") +
                                 sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    std::string text(int column) const {
        const auto* p = sqlite3_column_text(stmt_, column);
        return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
    }
    double real(int column) const { return sqlite3_column_double(stmt_, column); }
    long long whole(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

long long nowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class SqliteStorage final : public Storage {
public:
    explicit SqliteStorage(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open the database " + path + ": " + message);
        }
        // Several servers on one file wait for each other instead of failing at once.
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA foreign_keys=ON");
        exec(kSchema);
    }
    ~SqliteStorage() override { sqlite3_close(db_); }

    bool addPlayer(const PlayerRecord& p) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "INSERT INTO players (id, token_hash, name) VALUES (?, ?, ?)");
        s.bind(1, p.id).bind(2, p.tokenHash).bind(3, p.name);
        bool taken = false;
        s.step(&taken);
        return !taken;
    }

    std::optional<PlayerRecord> player(const std::string& id) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT id, token_hash, name FROM players WHERE id = ?");
        s.bind(1, id);
        if (!s.step()) return std::nullopt;
        return PlayerRecord{s.text(0), s.text(1), s.text(2)};
    }

    void rename(const std::string& id, const std::string& name) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "UPDATE players SET name = ? WHERE id = ?");
        s.bind(1, name).bind(2, id);
        s.step();
    }

    MatchAdded addMatch(const VerifiedMatch& m, const BoardsFromBests& boards) override {
        std::lock_guard lock(mutex_);
        Transaction t(*this);
        Statement s(db_,
                    "INSERT INTO matches (player, board, fingerprint, puntos, estrellas, "
                    "experience) VALUES (?, ?, ?, ?, ?, ?)");
        s.bind(1, m.player).bind(2, m.board).bind(3, m.fingerprint).bind(4, m.puntos);
        s.bind(5, m.estrellas).bind(6, m.experience);
        bool duplicate = false;
        s.step(&duplicate);
        if (duplicate) return MatchAdded::AlreadyThere;
        setEntries(m.player, boards);
        t.commit();
        return MatchAdded::Added;
    }

    bool hasMatch(const std::string& fingerprint) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT 1 FROM matches WHERE fingerprint = ?");
        s.bind(1, fingerprint);
        return s.step();
    }

    std::map<std::string, double> recompute(const std::string& player,
                                            const BoardsFromBests& boards) override {
        std::lock_guard lock(mutex_);
        Transaction t(*this);
        auto scores = setEntries(player, boards);
        t.commit();
        return scores;
    }

    std::vector<BoardEntry> entries(const std::string& board, int firstRank,
                                    int lastRank) override {
        std::lock_guard lock(mutex_);
        Statement s(db_,
                    "SELECT e.player, p.name, e.score FROM entries e JOIN players p ON p.id = "
                    "e.player WHERE e.board = ? ORDER BY e.score DESC, e.reached, e.player "
                    "LIMIT ? OFFSET ?");
        s.bind(1, board)
            .bind(2, static_cast<long long>(lastRank - firstRank + 1))
            .bind(3, static_cast<long long>(firstRank - 1));
        std::vector<BoardEntry> out;
        while (s.step()) out.push_back({s.text(0), s.text(1), s.real(2)});
        return out;
    }

    long countMatches(const std::string& player) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT COUNT(*) FROM matches WHERE player = ?");
        s.bind(1, player);
        s.step();
        return static_cast<long>(s.whole(0));
    }

    bool reachable() override {
        std::lock_guard lock(mutex_);
        try {
            Statement s(db_, "SELECT 1 FROM players LIMIT 1");
            s.step();
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    void eraseAll() override {
        std::lock_guard lock(mutex_);
        exec("DELETE FROM entries; DELETE FROM matches; DELETE FROM players");
    }

private:
    class Transaction {
    public:
        explicit Transaction(SqliteStorage& st) : st_(st) { st_.exec("BEGIN IMMEDIATE"); }
        ~Transaction() {
            if (!done_) st_.exec("ROLLBACK");
        }
        void commit() {
            st_.exec("COMMIT");
            done_ = true;
        }

    private:
        SqliteStorage& st_;
        bool done_ = false;
    };

    void exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message ? message : "error";
            sqlite3_free(message);
            throw std::runtime_error("sqlite: " + text);
        }
    }

    // The caller holds the lock and a transaction.
    std::map<std::string, double> setEntries(const std::string& player,
                                             const BoardsFromBests& boards) {
        std::map<std::string, BoardBest> bests;
        {
            Statement s(db_,
                        "SELECT board, MAX(puntos), MAX(estrellas), SUM(experience) FROM "
                        "matches WHERE player = ? GROUP BY board");
            s.bind(1, player);
            while (s.step()) bests[s.text(0)] = BoardBest{s.real(1), s.real(2), s.real(3)};
        }
        const std::map<std::string, double> scores = boards(bests);
        const long long now = nowMicroseconds();
        for (const auto& [board, score] : scores) {
            // The time an entry was reached moves only when its score changes.
            Statement s(db_,
                        "INSERT INTO entries (board, player, score, reached) VALUES (?, ?, ?, ?) "
                        "ON CONFLICT (board, player) DO UPDATE SET score = excluded.score, "
                        "reached = excluded.reached WHERE entries.score <> excluded.score");
            s.bind(1, board).bind(2, player).bind(3, score).bind(4, now);
            s.step();
        }
        return scores;
    }

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Storage> openSqliteStorage(const std::string& path) {
    return std::make_unique<SqliteStorage>(path);
}

}  // namespace vorlen::server
