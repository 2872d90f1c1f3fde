#pragma once
// The score server's requests, apart from HTTP: sign-in, names, matches, score requests,
// loads and the leaderboard page. The HTTP side (server/main.cpp) only carries them.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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
    // A ticket is good for a day: long enough for a board started at night to end the next
    // morning. Tickets issued more than two lifetimes ago are forgotten.
    std::int64_t ticketSeconds = 24 * 3600;
    // An open ticket is dealt again only while this much of its day is left, time enough for
    // a match of half an hour begun a while after its pop-up opened; else a new one is dealt.
    std::int64_t ticketLeastLeftSeconds = 2 * 3600;
    // A token not used for 90 days expires; a use renews it, at most once a day, so that not
    // every request writes to the database.
    std::int64_t tokenSeconds = 90 * 24 * 3600;
    std::int64_t tokenRenewalSeconds = 24 * 3600;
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
    // The time in seconds, and where the tickets' seeds come from; tests set both.
    void setClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }
    void setSeeds(std::function<std::uint64_t()> seeds) { seeds_ = std::move(seeds); }

private:
    Response signIn(const Request& r);
    Response rename(const Request& r, const PlayerRecord& p);
    Response newToken(const PlayerRecord& p);
    Response dealTicket(const Request& r, const PlayerRecord& p);
    Response postMatch(const Request& r, const PlayerRecord& p);
    Response postScore(const Request& r, const PlayerRecord& p);
    Response load(const Request& r, const std::string& board);
    Response page(const Request& r);
    bool knownBoard(const std::string& board) const;
    std::optional<PlayerRecord> authorize(const Request& r, std::string& reason);
    BoardsFromBests boards() const;

    ServiceSettings settings_;
    Storage& storage_;
    const ReplayAssets& assets_;
    std::function<ReplayResult(const MatchPost&)> replay_;
    std::function<std::int64_t()> clock_;
    std::function<std::uint64_t()> seeds_;
    RateLimit perPlayer_;
    RateLimit perAddress_;
    ReplayGate replayGate_;
};

}  // namespace vorlen::server
