// The databases behind the server: the health check's answer while a database is away,
// SQLite's journal, and PostgreSQL's connections.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#ifdef VORLEN_SERVER_POSTGRESQL
#include <pqxx/pqxx>
#endif

#include "server_game.hpp"
#include "temp_folder.hpp"

namespace vorlen::testing {
namespace {

// A database that is away: every question fails, as they do while PostgreSQL is down.
struct AwayDatabase final : server::Storage {
    // Marked noreturn so that overrides with a return type can end in this call without a return
    // statement; the exception leaves before the end of the body is reached.
    [[noreturn]] static void away() { throw std::runtime_error("cannot reach the database"); }
    bool addPlayer(const server::PlayerRecord&) override { away(); }
    std::optional<server::PlayerRecord> player(const std::string&) override { away(); }
    void rename(const std::string&, const std::string&) override { away(); }
    server::MatchAdded addMatch(const server::VerifiedMatch&,
                                const server::BoardsFromBests&) override {
        away();
    }
    void setToken(const std::string&, const std::string&, std::int64_t) override { away(); }
    void renewToken(const std::string&, std::int64_t) override { away(); }
    bool addTicket(const server::TicketRecord&, std::int64_t) override { away(); }
    std::optional<server::TicketRecord> ticket(const std::string&) override { away(); }
    std::optional<server::TicketRecord> openTicket(const std::string&, const std::string&,
                                                   std::int64_t) override {
        away();
    }
    double bestScore(const std::string&, const std::string&) override { away(); }
    std::map<std::string, double> recompute(const std::string&,
                                            const server::BoardsFromBests&) override {
        away();
    }
    std::vector<server::BoardEntry> entries(const std::string&, int, int) override { away(); }
    long countMatches(const std::string&) override { away(); }
    // Answers instead of throwing, so a caller gets a plain false here and an exception from the
    // other overrides.
    bool reachable() override { return false; }
    void eraseAll() override { away(); }
};

TEST(ScoreServer, HealthAnswers503WhileTheDatabaseCannotBeReached) {
    ServerGame game;
    // The control case: with the game's own storage the same request gives 200, so the 503 below
    // comes from the storage that was swapped in.
    server::Response r = game.call("GET", "/health");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(json::parse(r.body), (json{{"ok", true}}));

    AwayDatabase away;
    // Takes the same settings as the game, with only the storage replaced. The storage is declared
    // first and so outlives the service.
    server::ScoreService service(game.settings, away, replayAssets());
    server::Request health;
    health.method = "GET";
    health.path = "/health";
    health.address = "127.0.0.1";
    r = service.handle(health);
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(json::parse(r.body),
              (json{{"ok", false}, {"reason", "the database cannot be reached"}}));
}

// Readers of a file database do not wait for its writer.
TEST(ScoreServerSqlite, AFileDatabaseKeepsAWriteAheadLog) {
    TempFolder folder;
    const std::string path = folder.file("scores.db");
    {
        // The inner scope destroys the storage before the file is opened directly. WAL mode is
        // recorded in the database file, so a fresh connection that sets nothing still reports it.
        auto storage = server::openStorage("sqlite:" + path);
        EXPECT_TRUE(storage->reachable());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    // The text belongs to the statement, so it is compared before the finalize, which in turn
    // precedes the close because sqlite3_close refuses while statements remain.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(db);
}

#ifdef VORLEN_SERVER_POSTGRESQL
bool onPostgresql() {
    return testDatabase().rfind("postgres", 0) == 0;
}

// The server's connections to the database, seen from a connection of the test's own.
long serverConnections(pqxx::connection& test) {
    // Ends on return, which frees the connection for the next call, since pqxx allows one
    // transaction at a time on it. Without a surrounding transaction, each call also reads fresh
    // activity figures.
    pqxx::nontransaction t(test);
    return t
        .exec(
            "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
            "AND pid <> pg_backend_pid() AND backend_type = 'client backend'")[0][0]
        .as<long>();
}

TEST(ScoreServerPostgresql, RequestsAtOnceShareAFewConnections) {
    if (!onPostgresql()) GTEST_SKIP() << "PostgreSQL only (server_postgresql)";
    pqxx::connection test(testDatabase());
    auto storage = server::openStorage(testDatabase(), 3);
    // Clears what an earlier run may have left, so that adding the player below is not refused as
    // a duplicate.
    storage->eraseAll();
    ASSERT_TRUE(storage->addPlayer({"100000000000001", "hash", "Ana"}));
    std::vector<std::thread> requests;
    std::atomic<int> found{0};
    for (int k = 0; k < 12; ++k)
        requests.emplace_back([&] {
            // Twelve threads asking 50 times each make the 600 hits expected below; a single
            // missed lookup lowers the sum. The counter is atomic because all the threads raise
            // it.
            for (int i = 0; i < 50; ++i)
                if (storage->player("100000000000001")) ++found;
        });
    for (std::thread& t : requests) t.join();
    EXPECT_EQ(found, 600);
    // The connections opened stay open for the next requests.
    EXPECT_LE(serverConnections(test), 3);
    // One connection used in turn would also find all 600, so the lower bound is what shows
    // parallel use.
    EXPECT_GE(serverConnections(test), 2) << "requests at once were served at once";
}

// The database dropped every connection (it restarted, say): the next requests are served on
// new ones, and the health check says so.
TEST(ScoreServerPostgresql, ConnectionsTheDatabaseDroppedAreOpenedAgain) {
    if (!onPostgresql()) GTEST_SKIP() << "PostgreSQL only (server_postgresql)";
    pqxx::connection test(testDatabase());
    auto storage = server::openStorage(testDatabase(), 2);
    storage->eraseAll();
    ASSERT_TRUE(storage->addPlayer({"100000000000001", "hash", "Ana"}));
    {
        // Scoped so that this transaction is over before serverConnections starts its own on the
        // same connection.
        pqxx::nontransaction t(test);
        t.exec(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
            "current_database() AND pid <> pg_backend_pid() AND backend_type = 'client backend'");
    }
    // pg_terminate_backend only signals the processes, so the test polls until they are gone, for
    // about two seconds at most (200 waits of 10 ms).
    for (int i = 0; i < 200 && serverConnections(test) > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(serverConnections(test), 0);
    // The first request after the drop, made with no reachable() call before it, so the lookup
    // itself has to recover.
    ASSERT_TRUE(storage->player("100000000000001").has_value());
    EXPECT_TRUE(storage->reachable());
    EXPECT_TRUE(storage->addPlayer({"100000000000002", "hash", "Bea"}));
}
#endif

}  // namespace
}  // namespace vorlen::testing
