#pragma once
// The score service for tests: the game's assets loaded once, real matches recorded once by the
// board lab's player, and a fresh database (VORLEN_TEST_DATABASE, else SQLite in memory) for
// each test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "lab/lab_match.hpp"
#include "server/replay.hpp"
#include "server/service.hpp"
#include "server/storage.hpp"

namespace vorlen::testing {

using nlohmann::json;

// The game's assets and scenes, shared by every test of the process.
inline const server::ReplayAssets& replayAssets() {
    static const server::ReplayAssets* assets = [] {
        auto* a = new server::ReplayAssets;
        std::string error;
        if (!a->load(VORLEN_TEST_ASSET_DIR, error)) ADD_FAILURE() << error;
        return a;
    }();
    return *assets;
}

// A match of `board` as the lab's better player plays it with `seed`, as the game posts it.
inline json recordedMatch(const std::string& board, std::uint64_t seed) {
    static std::map<std::string, json> recorded;
    const std::string key = board + "/" + std::to_string(seed);
    if (const auto it = recorded.find(key); it != recorded.end()) return it->second;
    static const lab::LabAssets* labAssets = [] {
        auto* a = new lab::LabAssets;
        std::string error;
        if (!a->load(VORLEN_TEST_ASSET_DIR, error)) ADD_FAILURE() << error;
        return a;
    }();
    lab::MatchResult result;
    std::string error;
    const auto player = lab::makePlayer("better");
    EXPECT_TRUE(lab::playMatch(*labAssets, board, seed, *player, 20000, result, error)) << error;
    EXPECT_TRUE(result.ended) << board << " did not end";
    std::string input;
    for (const platform::InputEvent& e : result.input) input += platform::formatInputEvent(e) + "\n";
    json post = {{"version", VORLEN_VERSION}, {"board", board},  {"seed", seed},
                 {"lang", "en"},              {"booster", 0},    {"input", input},
                 {"score", result.puntos},    {"handoff", json::object()}};
    if (board.rfind("Nivel", 0) != 0) post["handoff"]["objetivoPuntos"] = 0;
    return recorded[key] = post;
}

inline std::string testDatabase() {
    const char* url = std::getenv("VORLEN_TEST_DATABASE");
    return url != nullptr && *url ? url : "sqlite::memory:";
}

struct ServerGame {
    server::ServiceSettings settings;
    std::unique_ptr<server::Storage> storage;
    std::unique_ptr<server::ScoreService> service;
    const platform::GameConfig& ids = replayAssets().config;

    ServerGame() { reset(); }
    // A service with the settings as they are now, on an empty database.
    void reset() {
        service.reset();
        storage = server::openStorage(testDatabase());
        wipe();
        service = std::make_unique<server::ScoreService>(settings, *storage, replayAssets());
    }

    server::Response call(const std::string& method, const std::string& path,
                          const std::string& body = "", const std::string& auth = "",
                          const std::string& address = "127.0.0.1") {
        server::Request r;
        r.method = method;
        const size_t q = path.find('?');
        r.path = path.substr(0, q);
        if (q != std::string::npos) {
            std::string rest = path.substr(q + 1);
            while (!rest.empty()) {
                const size_t amp = rest.find('&');
                const std::string pair = rest.substr(0, amp);
                const size_t eq = pair.find('=');
                r.query[pair.substr(0, eq)] = eq == std::string::npos ? "" : pair.substr(eq + 1);
                rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
            }
        }
        r.body = body;
        r.authorization = auth;
        r.address = address;
        return service->handle(r);
    }

    struct Player {
        std::string id, token, name;
        std::string auth() const { return "Bearer " + id + "." + token; }
    };
    Player signIn(const std::string& name = "Ana") {
        const server::Response r = call("POST", "/v1/players", json{{"name", name}}.dump());
        EXPECT_EQ(r.status, 201) << r.body;
        const json j = json::parse(r.body);
        return {j.value("player", ""), j.value("token", ""), j.value("name", "")};
    }
    server::Response postMatch(const Player& p, const json& match) {
        return call("POST", "/v1/matches", match.dump(), p.auth());
    }
    json load(const std::string& board) {
        const server::Response r = call("GET", "/v1/leaderboards/" + board + "?first=1&last=50");
        EXPECT_EQ(r.status, 200) << r.body;
        return json::parse(r.body);
    }
    // Entries on all four boards together.
    int entriesOnBoards() {
        int n = 0;
        for (const std::string* id : {&ids.lbCampaign, &ids.lbCompetition, &ids.lbChallenge, &ids.lbRank})
            n += static_cast<int>(storage->entries(*id, 1, 100).size());
        return n;
    }

private:
    // A shared database (PostgreSQL) keeps what the test before left; a test starts empty.
    void wipe() { storage->eraseAll(); }
};

}  // namespace vorlen::testing
