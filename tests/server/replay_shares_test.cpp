// Replays in turns: the server's share of workers for them, each player's and address's share
// of those, and the CPU each may spend; a match that never ends is cut at its CPU bound.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "server/replay_gate.hpp"
#include "server_game.hpp"

namespace vorlen::testing {
namespace {

using namespace std::chrono_literals;

server::ReplayShares quickShares() {
    server::ReplayShares shares;
    shares.workers = 2;
    shares.perPlayer = 1;
    shares.perAddress = 2;
    shares.cpuSecondsPerPlayer = 10;
    shares.cpuSecondsPerAddress = 15;
    shares.wait = 50ms;
    return shares;
}

struct Entry {
    bool entered = false;
    int status = 0;
    std::string reason;
};

Entry enter(server::ReplayGate& gate, const std::string& player, const std::string& address,
            server::ReplayGate::Turn& turn) {
    Entry e;
    e.entered = gate.enter(player, address, turn, e.status, e.reason);
    return e;
}

// While Ana's replay from 10.0.0.1 runs, who else gets a turn.
TEST(ReplayGate, APlayerAnAddressAndTheServerEachHoldOnlyTheirShareOfReplays) {
    struct Case {
        const char* name;
        const char* player;
        const char* address;
        bool entered;
    };
    const Case cases[] = {
        {"the same player from elsewhere", "ana", "10.0.0.9", false},
        {"another player at the same address", "bea", "10.0.0.1", true},
        {"another player elsewhere", "cai", "10.0.0.2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server::ReplayGate gate(quickShares());
        server::ReplayGate::Turn ana, other;
        ASSERT_TRUE(enter(gate, "ana", "10.0.0.1", ana).entered);
        const Entry e = enter(gate, c.player, c.address, other);
        EXPECT_EQ(e.entered, c.entered);
        if (!c.entered) {
            EXPECT_EQ(e.status, 503);
            EXPECT_EQ(e.reason, "the server is busy; post the match again later");
        }
    }

    server::ReplayGate gate(quickShares());
    server::ReplayGate::Turn a, b, c;
    ASSERT_TRUE(enter(gate, "ana", "10.0.0.1", a).entered);
    ASSERT_TRUE(enter(gate, "bea", "10.0.0.1", b).entered);
    EXPECT_FALSE(enter(gate, "cai", "10.0.0.1", c).entered) << "the address has its two";
    EXPECT_FALSE(enter(gate, "cai", "10.0.0.2", c).entered) << "the server has its two";
}

TEST(ReplayGate, AWaitingReplayTakesTheTurnLeftFree) {
    server::ReplayShares shares = quickShares();
    shares.wait = 5s;
    server::ReplayGate gate(shares);
    auto first = std::make_unique<server::ReplayGate::Turn>();
    ASSERT_TRUE(enter(gate, "ana", "10.0.0.1", *first).entered);
    auto waiting = std::async(std::launch::async, [&] {
        server::ReplayGate::Turn turn;
        return enter(gate, "ana", "10.0.0.1", turn).entered;
    });
    EXPECT_EQ(waiting.wait_for(100ms), std::future_status::timeout) << "Ana's second waits";
    first.reset();
    EXPECT_TRUE(waiting.get());
}

// Posts waiting for a turn hold their workers; beyond a few, the next is refused at once.
TEST(ReplayGate, OnlyAFewPostsWaitForATurn) {
    server::ReplayShares shares = quickShares();
    shares.workers = 1;
    shares.waiting = 1;
    shares.wait = 5s;
    server::ReplayGate gate(shares);
    auto first = std::make_unique<server::ReplayGate::Turn>();
    ASSERT_TRUE(enter(gate, "ana", "10.0.0.1", *first).entered);
    auto waiting = std::async(std::launch::async, [&] {
        server::ReplayGate::Turn turn;
        return enter(gate, "bea", "10.0.0.2", turn).entered;
    });
    EXPECT_EQ(waiting.wait_for(100ms), std::future_status::timeout) << "Bea's waits";
    server::ReplayGate::Turn turn;
    const auto start = std::chrono::steady_clock::now();
    const Entry cai = enter(gate, "cai", "10.0.0.3", turn);
    EXPECT_FALSE(cai.entered);
    EXPECT_EQ(cai.status, 503);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "refused at once, not after the wait";
    first.reset();
    EXPECT_TRUE(waiting.get());
}

TEST(ReplayGate, CpuSpentBeyondTheBudgetRefusesUntilTheWindowEnds) {
    server::ReplayShares shares = quickShares();
    shares.window = 1s;
    server::ReplayGate gate(shares);
    {
        server::ReplayGate::Turn turn;
        ASSERT_TRUE(enter(gate, "ana", "10.0.0.1", turn).entered);
        turn.spent(10);
    }
    server::ReplayGate::Turn turn;
    Entry e = enter(gate, "ana", "10.0.0.2", turn);
    EXPECT_FALSE(e.entered);
    EXPECT_EQ(e.status, 429);
    EXPECT_EQ(e.reason,
              "this player's replays have had their share of the server; post again in a minute");
    {
        server::ReplayGate::Turn bea;
        ASSERT_TRUE(enter(gate, "bea", "10.0.0.1", bea).entered) << "the address has 5 s left";
        bea.spent(5);
    }
    e = enter(gate, "cai", "10.0.0.1", turn);
    EXPECT_FALSE(e.entered);
    EXPECT_EQ(e.reason,
              "this address's replays have had their share of the server; post again in a minute");
    EXPECT_TRUE(enter(gate, "cai", "10.0.0.2", turn).entered);
    turn = server::ReplayGate::Turn();

    std::this_thread::sleep_for(1100ms);
    EXPECT_TRUE(enter(gate, "ana", "10.0.0.1", turn).entered) << "a new window";
}

// A match whose board never ends plays on until its replay's CPU bound; what it spent counts
// against its player, whose next match waits for the next window, while others' go on.
TEST(ScoreServer, AReplayThatNeverEndsIsCutAtItsCpuBoundAndChargedToItsPlayer) {
    // The bound must leave room for the real match's replay, which a sanitizer build plays
    // several times slower.
#if defined(VORLEN_ADDRESS_SANITIZER)
    constexpr int kCpuBound = 8;
#else
    constexpr int kCpuBound = 1;
#endif
    ServerGame game;
    game.settings.verify.cpuSeconds = kCpuBound;
    game.settings.verify.wallSeconds = 10 * kCpuBound;
    game.settings.replays.cpuSecondsPerPlayer = 0.5;
    game.reset();
    const auto ana = game.signIn("Ana"), bea = game.signIn("Bea");
    game.service->setReplayJob([&](const server::MatchPost& post) -> server::ReplayResult {
        // Spins as a board that never ends plays on; the compiler may not drop the loop.
        volatile long frames = 0;
        while (post.seed == 1) frames = frames + 1L;
        return server::replayMatch(replayAssets(), post, game.settings.verify.maxFrames);
    });
    server::Response r = game.postMatch(ana, recordedMatch("Desafio1", 1));
    EXPECT_EQ(r.status, 422);
    EXPECT_EQ(json::parse(r.body)["reason"],
              "the replay took more than " + std::to_string(kCpuBound) + " s of CPU");
    // Another board: the ticket of the first is still open, and would deal its seed again.
    r = game.postMatch(ana, recordedMatch("Nivel2", 2));
    EXPECT_EQ(r.status, 429);
    EXPECT_EQ(json::parse(r.body)["reason"],
              "this player's replays have had their share of the server; post again in a minute");
    EXPECT_EQ(game.postMatch(bea, recordedMatch("Desafio1", 2)).status, 200) << "another player's";
    EXPECT_EQ(game.storage->countMatches(ana.id), 0);
}

}  // namespace
}  // namespace vorlen::testing
