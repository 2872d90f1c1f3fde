#include "server/service.hpp"

#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/numbers.hpp"
#include "server/accounts.hpp"
#include "server/boards.hpp"
#include "server/page.hpp"

namespace vorlen::server {

namespace {

using nlohmann::json;

Response answer(int status, const json& body) {
    return Response{status, "application/json", body.dump()};
}

Response refusal(int status, const std::string& reason) {
    return answer(status, json{{"accepted", false}, {"reason", reason}});
}

// Player ids are numbers the game's loader reads as such: 15 digits stay exact in a double.
std::string newPlayerId() {
    std::string hex = randomHex(8);
    unsigned long long n = std::stoull(hex, nullptr, 16) % 900000000000000ULL;
    return std::to_string(100000000000000ULL + n);
}

bool parseBody(const Request& r, json& out, Response& refused) {
    out = json::parse(r.body, nullptr, false);
    if (out.is_discarded()) {
        refused = refusal(400, "the body is no JSON");
        return false;
    }
    if (!out.is_object()) {
        refused = refusal(400, "the body is no JSON object");
        return false;
    }
    return true;
}

}  // namespace

ScoreService::ScoreService(const ServiceSettings& settings, Storage& storage,
                           const ReplayAssets& assets)
    : settings_(settings),
      storage_(storage),
      assets_(assets),
      perPlayer_(settings.requestsPerPlayer, std::chrono::seconds(60)),
      perAddress_(settings.requestsPerAddress, std::chrono::seconds(60)),
      replayGate_(settings.replays) {
    replay_ = [this](const MatchPost& post) {
        return replayMatch(assets_, post, settings_.verify.maxFrames);
    };
}

BoardsFromBests ScoreService::boards() const {
    return [this](const std::map<std::string, BoardBest>& bests) {
        return boardsFromBests(assets_.config, bests);
    };
}

bool ScoreService::knownBoard(const std::string& board) const {
    const platform::GameConfig& c = assets_.config;
    return board == c.lbCampaign || board == c.lbCompetition || board == c.lbChallenge ||
           board == c.lbRank;
}

std::optional<PlayerRecord> ScoreService::authorize(const Request& r) {
    const std::string prefix = "Bearer ";
    if (r.authorization.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string credentials = r.authorization.substr(prefix.size());
    const size_t dot = credentials.find('.');
    if (dot == std::string::npos || dot > 20) return std::nullopt;
    std::optional<PlayerRecord> p = storage_.player(credentials.substr(0, dot));
    // An unknown player costs the same hash as a known one.
    const std::string hash = sha256Hex(credentials.substr(dot + 1));
    if (!p || !sameSecret(hash, p->tokenHash)) return std::nullopt;
    return p;
}

Response ScoreService::handle(const Request& r) {
    if (!perAddress_.allow(r.address)) return refusal(429, "too many requests from this address");
    if (r.body.size() > settings_.maxBodyBytes) return refusal(413, "the body is too large");

    if (r.method == "GET") {
        const std::string loads = "/v1/leaderboards/";
        if (r.path.rfind(loads, 0) == 0) return load(r, r.path.substr(loads.size()));
        if (r.path == "/" || r.path == "/leaderboards") return page(r);
        // A load balancer takes a server whose database is away out of its round.
        if (r.path == "/health")
            return storage_.reachable()
                       ? answer(200, json{{"ok", true}})
                       : answer(503, json{{"ok", false}, {"reason", "the database cannot be reached"}});
        return refusal(404, "no such page");
    }
    if (r.method != "POST") return refusal(405, "GET or POST");
    if (r.path == "/v1/players") return signIn(r);

    const std::optional<PlayerRecord> player = authorize(r);
    if (!player) return refusal(401, "wrong player or token");
    if (!perPlayer_.allow(player->id)) return refusal(429, "too many requests from this player");
    if (r.path == "/v1/players/name") return rename(r, *player);
    if (r.path == "/v1/matches") return postMatch(r, *player);
    if (r.path == "/v1/scores") return postScore(r, *player);
    return refusal(404, "no such request");
}

Response ScoreService::signIn(const Request& r) {
    json body;
    Response refused;
    if (!parseBody(r, body, refused)) return refused;
    std::string name, reason;
    const auto chosen = body.find("name");
    if (chosen == body.end() || !chosen->is_string()) return refusal(400, "the sign-in needs a name");
    if (!cleanName(chosen->get<std::string>(), name, reason)) return refusal(400, reason);
    const std::string token = randomHex(32);
    PlayerRecord p{newPlayerId(), sha256Hex(token), name};
    // Ids are drawn from 9e14; a clash is as good as never, and gets another draw.
    for (int tries = 0; !storage_.addPlayer(p); ++tries) {
        if (tries == 3) return refusal(500, "no free player id");
        p.id = newPlayerId();
    }
    return answer(201, json{{"player", p.id}, {"token", token}, {"name", name}});
}

Response ScoreService::rename(const Request& r, const PlayerRecord& p) {
    json body;
    Response refused;
    if (!parseBody(r, body, refused)) return refused;
    std::string name, reason;
    const auto chosen = body.find("name");
    if (chosen == body.end() || !chosen->is_string()) return refusal(400, "no name given");
    if (!cleanName(chosen->get<std::string>(), name, reason)) return refusal(400, reason);
    storage_.rename(p.id, name);
    return answer(200, json{{"player", p.id}, {"name", name}});
}

Response ScoreService::postMatch(const Request& r, const PlayerRecord& p) {
    json body;
    Response refused;
    if (!parseBody(r, body, refused)) return refused;
    MatchPost post;
    std::string reason;
    if (!parseMatchPost(body, settings_.post, post, reason)) return refusal(400, reason);
    if (post.version != VORLEN_VERSION)
        return refusal(422, "the match was played by version " + post.version +
                                "; this server replays version " VORLEN_VERSION);
    if (assets_.scenes.find(post.board) < 0) return refusal(422, "unknown board '" + post.board + "'");

    const std::string fingerprint = sha256Hex(matchFingerprint(post));
    if (storage_.hasMatch(fingerprint)) return refusal(409, "this match was posted already");
    ReplayGate::Turn turn;
    int status = 0;
    if (!replayGate_.enter(p.id, r.address, turn, status, reason)) return refusal(status, reason);
    const Verification v = verifyInChild([&] { return replay_(post); }, settings_.verify);
    turn.spent(v.cpuSeconds);
    turn = ReplayGate::Turn();
    if (v.outcome != VerifyOutcome::Done) return refusal(422, v.message);
    const ReplayResult& result = v.result;
    if (!result.error.empty()) return refusal(422, result.error);
    if (!result.ended)
        return refusal(422, "the match did not end within " +
                                std::to_string(settings_.verify.maxFrames) + " frames");
    if (!platform::approxEqual(result.puntos, post.score))
        return refusal(422, "the match replays to " + platform::formatRealExact(result.puntos) +
                                " points, not " + platform::formatRealExact(post.score));

    VerifiedMatch m{p.id, post.board, fingerprint, result.puntos,
                    result.estrellas, result.experience};
    if (storage_.addMatch(m, boards()) == MatchAdded::AlreadyThere)
        return refusal(409, "this match was posted already");
    const std::map<std::string, double> scores = storage_.recompute(p.id, boards());
    return answer(200, json{{"accepted", true},
                            {"score", result.puntos},
                            {"frames", result.frames},
                            {"boards", scores}});
}

// A bare score is a request to work the player's boards out again; the number it carries is
// never taken.
Response ScoreService::postScore(const Request& r, const PlayerRecord& p) {
    json body;
    Response refused;
    if (!parseBody(r, body, refused)) return refused;
    const auto board = body.find("leaderboard");
    if (board == body.end() || !board->is_string() || !knownBoard(board->get<std::string>()))
        return refusal(400, "unknown leaderboard");
    const std::map<std::string, double> scores = storage_.recompute(p.id, boards());
    const auto proved = scores.find(board->get<std::string>());
    return answer(200, json{{"leaderboard", *board},
                            {"score", proved == scores.end() ? 0.0 : proved->second},
                            {"proved", proved != scores.end()}});
}

Response ScoreService::load(const Request& r, const std::string& board) {
    if (!knownBoard(board)) return refusal(404, "unknown leaderboard");
    auto rank = [&](const char* name, long fallback) {
        const auto it = r.query.find(name);
        long value = fallback;
        if (it != r.query.end()) {
            const char* end = it->second.data() + it->second.size();
            const auto [at, ec] = std::from_chars(it->second.data(), end, value);
            if (ec != std::errc() || at != end) value = -1;
        }
        return value;
    };
    const long first = rank("first", 1), last = rank("last", 50);
    if (first < 1 || last < first || last - first >= 100)
        return refusal(400, "ranks are first..last, from 1, at most 100 of them");
    return answer(200, loadAnswer(board, storage_.entries(board, static_cast<int>(first),
                                                          static_cast<int>(last))));
}

Response ScoreService::page(const Request& r) {
    std::string lang = "en";
    if (const auto it = r.query.find("lang"); it != r.query.end())
        lang = it->second == "es" ? "es" : "en";
    else if (r.acceptLanguage.rfind("es", 0) == 0)
        lang = "es";
    const platform::GameConfig& c = assets_.config;
    PageBoards boards;
    for (const std::string* id : {&c.lbCampaign, &c.lbCompetition, &c.lbChallenge, &c.lbRank})
        boards.push_back({*id, storage_.entries(*id, 1, settings_.pageEntries)});
    return Response{200, "text/html; charset=utf-8", leaderboardPage(lang, c, boards)};
}

}  // namespace vorlen::server
