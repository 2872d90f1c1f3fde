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
#include "menus/headless_match.hpp"
#include "platform/numbers.hpp"
#include "progress/save_file.hpp"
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

// A match of `board` as the lab's better player plays it with `seed`, as the game posts it, on
// a device whose record of a competition or of the challenges is `record` (the board's target).
inline json recordedMatch(const std::string& board, std::uint64_t seed, double record = 0) {
    static std::map<std::string, json> recorded;
    const std::string key = board + "/" + std::to_string(seed) + "/" + platform::formatRealExact(record);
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
    menus::ScratchFolder folder("vorlen_server_test");
    menus::HeadlessMatch match(*labAssets, folder.str(), seed, "en");
    match.saves.open(progress::kSaveFile);
    if (board.rfind("Competicion", 0) == 0) match.saves.writeReal(progress::Puntos::kSection, board, record);
    if (board.rfind("Desafio", 0) == 0)
        match.saves.writeReal(progress::Desafio::kSection, progress::Desafio::kPuntos, record);
    match.saves.close();
    EXPECT_TRUE(match.start(board, error)) << error;
    lab::driveMatch(match.rt(), *player, 20000, result);
    EXPECT_TRUE(result.ended) << board << " did not end";
    std::string input;
    for (const platform::InputEvent& e : result.input) input += platform::formatInputEvent(e) + "\n";
    json post = {{"version", VORLEN_VERSION}, {"board", board},  {"seed", seed},
                 {"lang", "en"},              {"booster", 0},    {"input", input},
                 {"score", result.puntos},    {"handoff", json::object()}};
    if (board.rfind("Nivel", 0) != 0) post["handoff"]["objetivoPuntos"] = record;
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
    // The ticket the server deals `p` for `board`, its seed `seed` when it deals a new one.
    json ticket(const Player& p, const std::string& board, std::uint64_t seed) {
        service->setSeeds([seed] { return seed; });
        const server::Response r = call("POST", "/v1/tickets", json{{"board", board}}.dump(), p.auth());
        EXPECT_EQ(r.status, 200) << r.body;
        return json::parse(r.body);
    }
    // The match as the game posts it when played with `ticket`: the ticket and its hand-off, no seed.
    static json ticketed(json match, const json& ticket) {
        match["ticket"] = ticket["ticket"];
        match["handoff"] = ticket["handoff"];
        match.erase("seed");
        return match;
    }
    server::Response post(const Player& p, const json& match) {
        return call("POST", "/v1/matches", match.dump(), p.auth());
    }
    // Plays `match` again as the game would with a ticket of its board and seed: with the record
    // the ticket hands over as the target, and posts it.
    server::Response postMatch(const Player& p, const json& match) {
        const std::string board = match["board"];
        const std::uint64_t seed = match["seed"];
        const json t = ticket(p, board, seed);
        if (t.value("seed", std::uint64_t{0}) != seed) ADD_FAILURE() << "a ticket was open with another seed";
        const double record = t["handoff"].value("objetivoPuntos", 0.0);
        const json played = board.rfind("Nivel", 0) == 0 ? match : recordedMatch(board, seed, record);
        return post(p, ticketed(played, t));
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
