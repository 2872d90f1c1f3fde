// The embedded default: one SQLite file (or memory), one connection behind a lock.

#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <stdexcept>

#include "server/sqlite_storage.hpp"

namespace vorlen::server {

namespace {

// Each statement says IF NOT EXISTS, so this runs at every opening and leaves existing tables
// alone. The column token_renewed is missing here on purpose: upgrade() adds it to new and old
// databases alike. UNIQUE on fingerprint is what makes addMatch() see a duplicate, and
// entries_by_score has the same order as the query in entries().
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
CREATE TABLE IF NOT EXISTS tickets (
  id TEXT PRIMARY KEY, player TEXT NOT NULL, board TEXT NOT NULL, seed INTEGER NOT NULL,
  handoff TEXT NOT NULL, issued INTEGER NOT NULL, spent INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS tickets_by_player ON tickets (player, board, spent, issued);
CREATE INDEX IF NOT EXISTS tickets_by_issue ON tickets (issued);
)";

// A database made before tokens expired gets the time of each token's last use, and its
// tokens count as renewed when it is upgraded.
const char* const kTokenRenewedColumn =
    "ALTER TABLE players ADD COLUMN token_renewed INTEGER NOT NULL DEFAULT 0";

// One prepared statement, finalized when it leaves its scope. Parameters count from 1 and columns
// from 0, and the columns hold a row only after step() has returned true.
class Statement {
public:
    // When preparing fails SQLite leaves stmt_ null, so nothing is left to finalize although the
    // destructor does not run after the throw.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT has SQLite copy the text at once, so the string may be gone before
        // step() runs.
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, double value) {
        sqlite3_bind_double(stmt_, i, value);
        return *this;
    }
    // Callers cast std::int64_t to long long: where it is a plain long, the call would be
    // ambiguous between this overload and the one for double.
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
        // Without a `constraint` pointer a broken constraint is thrown like other errors, so only
        // callers that expect a duplicate get false for it.
        if (rc == SQLITE_CONSTRAINT && constraint != nullptr) {
            *constraint = true;
            return false;
        }
        throw std::runtime_error(std::string("sqlite: ") +
                                 sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    std::string text(int column) const {
        // A NULL column gives a null pointer, which becomes an empty string here.
        const auto* p = sqlite3_column_text(stmt_, column);
        return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
    }
    double real(int column) const { return sqlite3_column_double(stmt_, column); }
    long long whole(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Wall-clock time, not a steady clock, because the values are stored and compared after restarts
// and between servers.
long long nowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The public methods take mutex_ for their whole run and the private helpers do not. The mutex is
// not recursive, so a public method called from inside another would deadlock.
class SqliteStorage final : public Storage {
public:
    explicit SqliteStorage(const std::string& path) {
        // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, which leaves
        // mutex_ as the one thing that keeps threads apart on db_.
        if (sqlite3_open_v2(path.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // A failed opening usually still gives a handle, which holds the message and has to be
            // closed; it is null only when there was no memory for it. The message is copied
            // before the close frees it.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open the database " + path + ": " + message);
        }
        // Several servers on one file wait for each other instead of failing at once.
        sqlite3_busy_timeout(db_, 5000);
        // With a write-ahead log, readers of the file go on while another connection writes.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA foreign_keys=ON");
        exec(kSchema);
        // Comes after kSchema, since it looks into and alters the players table.
        upgrade();
    }
    ~SqliteStorage() override { sqlite3_close(db_); }

    bool addPlayer(const PlayerRecord& p) override {
        std::lock_guard lock(mutex_);
        Statement s(db_,
                    "INSERT INTO players (id, token_hash, name, token_renewed) VALUES (?, ?, ?, ?)");
        s.bind(1, p.id).bind(2, p.tokenHash).bind(3, p.name).bind(4, static_cast<long long>(p.tokenRenewed));
        bool taken = false;
        // The id is the primary key, so a second player with it breaks the constraint and sets
        // `taken` instead of throwing.
        s.step(&taken);
        return !taken;
    }

    std::optional<PlayerRecord> player(const std::string& id) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT id, token_hash, name, token_renewed FROM players WHERE id = ?");
        s.bind(1, id);
        if (!s.step()) return std::nullopt;
        return PlayerRecord{s.text(0), s.text(1), s.text(2), s.whole(3)};
    }

    void setToken(const std::string& id, const std::string& tokenHash,
                  std::int64_t renewed) override {
        std::lock_guard lock(mutex_);
        // An unknown id matches no row and passes without an error; the same holds for
        // renewToken() and rename().
        Statement s(db_, "UPDATE players SET token_hash = ?, token_renewed = ? WHERE id = ?");
        s.bind(1, tokenHash).bind(2, static_cast<long long>(renewed)).bind(3, id);
        s.step();
    }

    void renewToken(const std::string& id, std::int64_t renewed) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "UPDATE players SET token_renewed = ? WHERE id = ?");
        s.bind(1, static_cast<long long>(renewed)).bind(2, id);
        s.step();
    }

    bool addTicket(const TicketRecord& t, std::int64_t forgetIssuedBefore) override {
        std::lock_guard lock(mutex_);
        {
            // Clears old tickets of all players, spent or not. The bound itself stays: with 1000,
            // a ticket issued at 999 goes and one issued at 1000 is kept. The deletion stands even
            // if the insert below finds the id taken.
            Statement s(db_, "DELETE FROM tickets WHERE issued < ?");
            s.bind(1, static_cast<long long>(forgetIssuedBefore));
            s.step();
        }
        Statement s(db_,
                    "INSERT INTO tickets (id, player, board, seed, handoff, issued, spent) "
                    "VALUES (?, ?, ?, ?, ?, ?, 0)");
        s.bind(1, t.id).bind(2, t.player).bind(3, t.board);
        // SQLite's integers are signed, so a seed from 2^63 up is stored as a negative number:
        // 2^64 - 1 becomes -1. ticketFrom() casts it back to the same seed.
        s.bind(4, static_cast<long long>(t.seed)).bind(5, t.handoff);
        s.bind(6, static_cast<long long>(t.issued));
        bool taken = false;
        s.step(&taken);
        return !taken;
    }

    std::optional<TicketRecord> ticket(const std::string& id) override {
        std::lock_guard lock(mutex_);
        Statement s(db_,
                    "SELECT id, player, board, seed, handoff, issued, spent FROM tickets WHERE "
                    "id = ?");
        s.bind(1, id);
        if (!s.step()) return std::nullopt;
        return ticketFrom(s);
    }

    std::optional<TicketRecord> openTicket(const std::string& player, const std::string& board,
                                           std::int64_t issuedFrom) override {
        std::lock_guard lock(mutex_);
        // When several open tickets qualify, the newest is returned. The index tickets_by_player
        // covers both the conditions and the order.
        Statement s(db_,
                    "SELECT id, player, board, seed, handoff, issued, spent FROM tickets WHERE "
                    "player = ? AND board = ? AND spent = 0 AND issued >= ? ORDER BY issued "
                    "DESC LIMIT 1");
        s.bind(1, player).bind(2, board).bind(3, static_cast<long long>(issuedFrom));
        if (!s.step()) return std::nullopt;
        return ticketFrom(s);
    }

    double bestScore(const std::string& player, const std::string& board) override {
        std::lock_guard lock(mutex_);
        // An aggregate without GROUP BY gives one row even over no matches, so the result of
        // step() needs no check; COALESCE turns the NULL of that case into 0.
        Statement s(db_,
                    "SELECT COALESCE(MAX(puntos), 0) FROM matches WHERE player = ? AND board = ?");
        s.bind(1, player).bind(2, board);
        s.step();
        return s.real(0);
    }

    void rename(const std::string& id, const std::string& name) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "UPDATE players SET name = ? WHERE id = ?");
        s.bind(1, name).bind(2, id);
        s.step();
    }

    MatchAdded addMatch(const VerifiedMatch& m, const BoardsFromBests& boards) override {
        std::lock_guard lock(mutex_);
        // Declared before the statements, so that they are finalized first on the way out. A
        // return or a throw before commit() rolls everything back.
        Transaction t(*this);
        {
            // The test for spent = 0 and the spending are one statement, so of two posts with the
            // same ticket only one changes a row. No row changes for an unknown ticket either, and
            // both cases answer AlreadyThere.
            Statement spend(db_, "UPDATE tickets SET spent = 1 WHERE id = ? AND spent = 0");
            spend.bind(1, m.ticket);
            spend.step();
            if (sqlite3_changes(db_) == 0) return MatchAdded::AlreadyThere;
        }
        Statement s(db_,
                    "INSERT INTO matches (player, board, fingerprint, puntos, estrellas, "
                    "experience) VALUES (?, ?, ?, ?, ?, ?)");
        s.bind(1, m.player).bind(2, m.board).bind(3, m.fingerprint).bind(4, m.puntos);
        s.bind(5, m.estrellas).bind(6, m.experience);
        bool duplicate = false;
        s.step(&duplicate);
        // Leaving here rolls back, which also undoes the spending of the ticket above.
        if (duplicate) return MatchAdded::AlreadyThere;
        setEntries(m.player, boards);
        t.commit();
        return MatchAdded::Added;
    }

    std::map<std::string, double> recompute(const std::string& player,
                                            const BoardsFromBests& boards) override {
        std::lock_guard lock(mutex_);
        // Reading the matches and writing the entries share a transaction, so no other server can
        // add a match in between and have its score overwritten by an older one.
        Transaction t(*this);
        auto scores = setEntries(player, boards);
        t.commit();
        return scores;
    }

    std::vector<BoardEntry> entries(const std::string& board, int firstRank,
                                    int lastRank) override {
        std::lock_guard lock(mutex_);
        // The name comes from players at each reading, so a rename shows at once.
        Statement s(db_,
                    "SELECT e.player, p.name, e.score FROM entries e JOIN players p ON p.id = "
                    "e.player WHERE e.board = ? ORDER BY e.score DESC, e.reached, e.player "
                    "LIMIT ? OFFSET ?");
        // Ranks count from 1 and both ends are included: 21 to 40 gives LIMIT 20 OFFSET 20. Needs
        // firstRank of at least 1 and lastRank not below it, as SQLite takes a negative LIMIT for
        // no limit.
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
            // Reads a real table so that the database is touched. An empty table counts as
            // reachable too; only a thrown error gives false.
            Statement s(db_, "SELECT 1 FROM players LIMIT 1");
            s.step();
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    void eraseAll() override {
        std::lock_guard lock(mutex_);
        exec("DELETE FROM entries; DELETE FROM matches; DELETE FROM tickets; DELETE FROM players");
    }

private:
    class Transaction {
    public:
        // IMMEDIATE takes the write lock at the start, where the busy timeout applies. A
        // transaction that began by reading could be refused when it first writes.
        explicit Transaction(SqliteStorage& st) : st_(st) { st_.exec("BEGIN IMMEDIATE"); }
        ~Transaction() {
            if (!done_) st_.exec("ROLLBACK");
        }
        void commit() {
            st_.exec("COMMIT");
            // Set only after COMMIT has succeeded, so a failed one is still rolled back.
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

    void upgrade() {
        bool hasColumn = false;
        {
            // The inner block finalizes this query before the table it asks about is altered.
            Statement s(db_, "SELECT 1 FROM pragma_table_info('players') WHERE name = 'token_renewed'");
            hasColumn = s.step();
        }
        if (hasColumn) return;
        exec(kTokenRenewedColumn);
        Statement s(db_, "UPDATE players SET token_renewed = ?");
        // Microseconds to seconds. Left at the default 0, old tokens would look unused since 1970.
        // In a new database there are no rows to change.
        s.bind(1, static_cast<long long>(nowMicroseconds() / 1000000));
        s.step();
    }

    // Reads columns by position, so the SELECT lists in ticket() and openTicket() must keep this
    // order.
    static TicketRecord ticketFrom(const Statement& s) {
        return TicketRecord{s.text(0), s.text(1), s.text(2), static_cast<std::uint64_t>(s.whole(3)),
                            s.text(4), s.whole(5), s.whole(6) != 0};
    }

    // The caller holds the lock and a transaction.
    std::map<std::string, double> setEntries(const std::string& player,
                                             const BoardsFromBests& boards) {
        std::map<std::string, BoardBest> bests;
        {
            // Each maximum is taken on its own and may come from different matches: (puntos 100,
            // estrellas 2, experience 10) and (80, 3, 5) give 100, 3 and 15. Boards without a
            // match are absent from `bests`.
            Statement s(db_,
                        "SELECT board, MAX(puntos), MAX(estrellas), SUM(experience) FROM "
                        "matches WHERE player = ? GROUP BY board");
            s.bind(1, player);
            while (s.step()) bests[s.text(0)] = BoardBest{s.real(1), s.real(2), s.real(3)};
        }
        // Runs with mutex_ held and the transaction open, so `boards` must not call back into this
        // storage.
        const std::map<std::string, double> scores = boards(bests);
        // One time for all the boards, so the entries changed by one match share it.
        const long long now = nowMicroseconds();
        // Only boards named in `scores` are written; an entry on another board stays as it was.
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
    // Guards db_ and, with it, the results that belong to the connection, such as
    // sqlite3_changes() and sqlite3_errmsg().
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Storage> openSqliteStorage(const std::string& path) {
    return std::make_unique<SqliteStorage>(path);
}

}  // namespace vorlen::server
