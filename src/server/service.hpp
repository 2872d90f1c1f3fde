#pragma once
// The score server's requests, apart from HTTP: sign-in, names, matches, score requests,
// loads and the leaderboard page. The HTTP side (server/main.cpp) only carries them.

#include <map>
#include <memory>
#include <string>

#include "server/match_post.hpp"
#include "server/rate_limit.hpp"
#include "server/replay.hpp"
#include "server/replay_gate.hpp"
#include "server/storage.hpp"
#include "server/verifier.hpp"

namespace vorlen::server {

struct ServiceSettings {
    size_t maxBodyBytes = 256 * 1024;
    PostLimits post;
    VerifyLimits verify;
    ReplayShares replays;
    // Requests per player and per address in a minute.
    int requestsPerPlayer = 60;
    int requestsPerAddress = 240;
    // Entries on each board of the page.
    int pageEntries = 20;
};

struct Request {
    std::string method;  // GET, POST
    std::string path;
    std::map<std::string, std::string> query;
    std::string body;
    std::string authorization;  // "Bearer PLAYER.TOKEN"
    std::string address;        // the client's address
    std::string acceptLanguage;
};

struct Response {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

class ScoreService {
public:
    ScoreService(const ServiceSettings& settings, Storage& storage, const ReplayAssets& assets);
    Response handle(const Request& request);

    // How a match is played again; tests put a crashing or hanging one in its place.
    void setReplayJob(std::function<ReplayResult(const MatchPost&)> job) { replay_ = std::move(job); }

private:
    Response signIn(const Request& r);
    Response rename(const Request& r, const PlayerRecord& p);
    Response postMatch(const Request& r, const PlayerRecord& p);
    Response postScore(const Request& r, const PlayerRecord& p);
    Response load(const Request& r, const std::string& board);
    Response page(const Request& r);
    bool knownBoard(const std::string& board) const;
    std::optional<PlayerRecord> authorize(const Request& r);
    BoardsFromBests boards() const;

    ServiceSettings settings_;
    Storage& storage_;
    const ReplayAssets& assets_;
    std::function<ReplayResult(const MatchPost&)> replay_;
    RateLimit perPlayer_;
    RateLimit perAddress_;
    ReplayGate replayGate_;
};

}  // namespace vorlen::server
