/*
 * Answers the score server's HTTP requests: handle applies the limits, routes the request and, for
 * every POST but the sign-in, resolves the bearer token to a player first. A match goes through
 * two requests: dealTicket fixes the board, seed and hand-off, and postMatch replays the posted
 * input against that ticket. A score enters the storage only as the replay's result, and the
 * leaderboards are worked out from the proved matches through the function boards returns.
 * Refusals are JSON answers with a status and a reason, made by refusal.
 */
#include "server/service.hpp"

#include <charconv>
#include <chrono>

#include <nlohmann/json.hpp>

#include "menus/board_handoff.hpp"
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
    // The remainder is at most 899999999999999, so with the 100000000000000 added below every id
    // has exactly 15 digits and no leading zero.
    unsigned long long n = std::stoull(hex, nullptr, 16) % 900000000000000ULL;
    return std::to_string(100000000000000ULL + n);
}

// Seeds stay below 2^53, so that a browser's JSON reads them exactly.
std::uint64_t newSeed() {
    return std::stoull(randomHex(8), nullptr, 16) & ((std::uint64_t{1} << 53) - 1);
}

json handoffJson(const std::map<std::string, double>& handoff) {
    json out = json::object();
    for (const auto& [key, value] : handoff) out[key] = value;
    return out;
}

// Reads back the JSON text the ticket keeps. The parse does not throw: text that is no JSON object
// gives an empty map, and values that are not numbers are left out.
std::map<std::string, double> handoffOf(const TicketRecord& t) {
    std::map<std::string, double> out;
    const json j = json::parse(t.handoff, nullptr, false);
    if (j.is_object())
        for (const auto& [key, value] : j.items())
            if (value.is_number()) out[key] = value.get<double>();
    return out;
}

// On false, `refused` holds the finished 400 answer for the caller to return. On true, `out` is a
// JSON object, so the handlers can call find on it without looking at its type again.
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
    // The replay, the clock and the seeds are held as replaceable functions, and the handlers go
    // through these members instead of calling replayMatch, the system clock or newSeed
    // themselves.
    replay_ = [this](const MatchPost& post) {
        return replayMatch(assets_, post, settings_.verify.maxFrames);
    };
    // Wall-clock seconds, not steady_clock: the times are kept in the storage with players and
    // tickets and must still compare after a restart or on another server.
    clock_ = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    seeds_ = newSeed;
}

// The function returned captures this service for its configuration, so it must not be called
// after the service is gone.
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

// The header reads "Bearer <player id>.<token>", split at the first dot. A malformed header, an
// unknown player and a wrong token leave the same reason, so the answer does not tell which it
// was; only the holder of the right token learns that it has expired.
std::optional<PlayerRecord> ScoreService::authorize(const Request& r, std::string& reason) {
    reason = "wrong player or token";
    const std::string prefix = "Bearer ";
    if (r.authorization.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string credentials = r.authorization.substr(prefix.size());
    const size_t dot = credentials.find('.');
    // Bounds the id before the storage is asked for it; the server's own ids have 15 digits, well
    // inside the 20.
    if (dot == std::string::npos || dot > 20) return std::nullopt;
    std::optional<PlayerRecord> p = storage_.player(credentials.substr(0, dot));
    // An unknown player costs the same hash as a known one.
    const std::string hash = sha256Hex(credentials.substr(dot + 1));
    if (!p || !sameSecret(hash, p->tokenHash)) return std::nullopt;
    const std::int64_t now = clock_();
    // A token's life counts from its last renewal, not from sign-in, so a player who keeps coming
    // back stays signed in. The age is checked before the renewal below, or an expired token would
    // revive itself.
    if (now - p->tokenRenewed > settings_.tokenSeconds) {
        reason = "the token has expired; sign in again";
        return std::nullopt;
    }
    // Renewed only once the token has reached this age, which spares the storage a write on each
    // request. The copy in hand is brought up to date as well, so that it agrees with what was
    // stored.
    if (now - p->tokenRenewed >= settings_.tokenRenewalSeconds) {
        storage_.renewToken(p->id, now);
        p->tokenRenewed = now;
    }
    return p;
}

Response ScoreService::handle(const Request& r) {
    // Counted before anything else is looked at, so requests refused for their size, path or token
    // use up the address's share too.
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
    // Signing in comes before authorize because a new player has no token yet. Any POST route
    // added below this line needs one.
    if (r.path == "/v1/players") return signIn(r);

    std::string unauthorized;
    const std::optional<PlayerRecord> player = authorize(r, unauthorized);
    if (!player) return refusal(401, unauthorized);
    // The player's share is counted only after the token has proved who is asking; otherwise
    // anyone could use up another player's share by naming the id.
    if (!perPlayer_.allow(player->id)) return refusal(429, "too many requests from this player");
    if (r.path == "/v1/players/name") return rename(r, *player);
    if (r.path == "/v1/players/token") return newToken(*player);
    if (r.path == "/v1/tickets") return dealTicket(r, *player);
    if (r.path == "/v1/matches") return postMatch(r, *player);
    if (r.path == "/v1/scores") return postScore(r, *player);
    return refusal(404, "no such request");
}

// The plain token leaves the server in this answer alone. The record keeps its hash, so a lost
// token cannot be looked up again.
Response ScoreService::signIn(const Request& r) {
    json body;
    Response refused;
    if (!parseBody(r, body, refused)) return refused;
    std::string name, reason;
    const auto chosen = body.find("name");
    if (chosen == body.end() || !chosen->is_string()) return refusal(400, "the sign-in needs a name");
    if (!cleanName(chosen->get<std::string>(), name, reason)) return refusal(400, reason);
    const std::string token = randomHex(32);
    PlayerRecord p{newPlayerId(), sha256Hex(token), name, clock_()};
    // Ids are drawn from 9e14; a clash is as good as never, and gets another draw.
    for (int tries = 0; !storage_.addPlayer(p); ++tries) {
        // At most four ids are tried: failures with tries at 0, 1 and 2 draw another, and the
        // fourth failure ends in a 500.
        if (tries == 3) return refusal(500, "no free player id");
        p.id = newPlayerId();
    }
    return answer(201, json{{"player", p.id},
                            {"token", token},
                            {"name", name},
                            {"expires", p.tokenRenewed + settings_.tokenSeconds}});
}

// A new token in place of the one the request carries, which stops working at once.
Response ScoreService::newToken(const PlayerRecord& p) {
    const std::string token = randomHex(32);
    const std::int64_t now = clock_();
    storage_.setToken(p.id, sha256Hex(token), now);
    return answer(200, json{{"player", p.id}, {"token", token}, {"expires", now + settings_.tokenSeconds}});
}

// The seed and hand-off of the player's next match on a board. A ticket still open for the
// board is given again, so that asking once more deals no other board: a program that asks
// for deals until one suits it gets the same deal until it has posted a match of it.
Response ScoreService::dealTicket(const Request& r, const PlayerRecord& p) {
    json body;
    Response refused;
    if (!parseBody(r, body, refused)) return refused;
    const auto board = body.find("board");
    if (board == body.end() || !board->is_string() || board->get_ref<const std::string&>().size() > 32)
        return refusal(400, "the ticket needs a board");
    const std::string name = board->get<std::string>();
    std::map<std::string, double> handoff;
    // A competition's or a challenge's target is the player's record on it, as proved here.
    if (assets_.scenes.find(name) < 0 ||
        !menus::handoffValues(name, storage_.bestScore(p.id, name), handoff))
        return refusal(422, "unknown board '" + name + "'");
    const std::int64_t now = clock_();
    // The bound is the earliest issue time that still leaves ticketLeastLeftSeconds to play. For
    // example, with a life of 3600 s and 600 s to be left, it is now - 3000: a ticket issued then
    // expires at now + 600.
    std::optional<TicketRecord> t = storage_.openTicket(
        p.id, name, now - settings_.ticketSeconds + settings_.ticketLeastLeftSeconds);
    if (!t) {
        // The hand-off is stored as dealt. Should the player's record rise while the ticket is
        // open, the match is still replayed against the target it was played with.
        t = TicketRecord{randomHex(16), p.id, name, seeds_(), handoffJson(handoff).dump(), now, false};
        // The time passed along lies two ticket lives back; a ticket issued before it has been
        // expired for more than a whole life.
        for (int tries = 0; !storage_.addTicket(*t, now - 2 * settings_.ticketSeconds); ++tries) {
            if (tries == 3) return refusal(500, "no free ticket id");
            t->id = randomHex(16);
        }
    }
    // Everything here is read from the ticket, not from the hand-off worked out above, which may
    // be newer than a ticket that is given again.
    return answer(200, json{{"ticket", t->id},
                            {"board", t->board},
                            {"seed", t->seed},
                            {"handoff", handoffJson(handoffOf(*t))},
                            {"expires", t->issued + settings_.ticketSeconds}});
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

// The checks run from cheap to dear: the post's form, the version and the ticket are settled
// before the match takes a place in the replay gate. Nothing is stored until the replay has ended
// by itself and given the posted score.
Response ScoreService::postMatch(const Request& r, const PlayerRecord& p) {
    json body;
    Response refused;
    if (!parseBody(r, body, refused)) return refused;
    MatchPost post;
    std::string reason;
    if (!parseMatchPost(body, settings_.post, post, reason)) return refusal(400, reason);
    // The replay runs this server's own game code, and another version could play the same input
    // to a different end.
    if (post.version != VORLEN_VERSION)
        return refusal(422, "the match was played by version " + post.version +
                                "; this server replays version " VORLEN_VERSION);
    // The ticket says what was dealt: the board, the seed and the hand-off. It counts once.
    const std::optional<TicketRecord> ticket = storage_.ticket(post.ticket);
    if (!ticket) return refusal(422, "unknown ticket");
    if (ticket->player != p.id) return refusal(403, "the ticket is another player's");
    if (ticket->spent) return refusal(409, "this ticket has counted already");
    // The last second still counts: a post arriving exactly at the "expires" time dealTicket gave
    // is taken, one a second later is not.
    if (clock_() - ticket->issued > settings_.ticketSeconds)
        return refusal(422, "the ticket has expired");
    // Board, seed and hand-off may be left out of the post. Where given they must agree with the
    // ticket, so that a mismatch is named here instead of showing up as a different score.
    if (!post.board.empty() && post.board != ticket->board)
        return refusal(422, "the ticket is for " + ticket->board + ", not " + post.board);
    if (post.seedGiven && post.seed != ticket->seed)
        return refusal(422, "the seed is not the ticket's");
    const std::map<std::string, double> dealt = handoffOf(*ticket);
    if (post.handoffGiven)
        if (const std::string why = handoffDifference(post.handoff, dealt); !why.empty())
            return refusal(422, why);
    // From here the replay sees only what was dealt; the post contributes its input and its other
    // choices, such as the booster.
    post.board = ticket->board;
    post.seed = ticket->seed;
    post.handoff = dealt;
    ReplayGate::Turn turn;
    int status = 0;
    if (!replayGate_.enter(p.id, r.address, turn, status, reason)) return refusal(status, reason);
    const Verification v = verifyInChild([&] { return replay_(post); }, settings_.verify);
    // Charged before the outcome is looked at, so a replay that failed or never ended still costs
    // its player and address. It must also come before the next line, since an emptied Turn
    // charges nothing.
    turn.spent(v.cpuSeconds);
    // Frees the place now instead of at the return, so that another replay can start while this
    // one's result is being stored.
    turn = ReplayGate::Turn();
    if (v.outcome != VerifyOutcome::Done) return refusal(422, v.message);
    const ReplayResult& result = v.result;
    if (!result.error.empty()) return refusal(422, result.error);
    if (!result.ended)
        return refusal(422, "the match did not end within " +
                                std::to_string(settings_.verify.maxFrames) + " frames");
    // The score stored and answered is the replay's; the posted one serves only for this
    // comparison.
    if (!platform::approxEqual(result.puntos, post.score))
        return refusal(422, "the match replays to " + platform::formatRealExact(result.puntos) +
                                " points, not " + platform::formatRealExact(post.score));

    // The hash depends on the ticket alone, so a second post of the same ticket carries the same
    // value even if its input differs.
    VerifiedMatch m{p.id,          post.board,       post.ticket,      sha256Hex("ticket " + post.ticket),
                    result.puntos, result.estrellas, result.experience};
    // The ticket's spent mark was read before the replay, so two posts of one ticket can both get
    // this far. The storage decides between them, and the later one gets the same 409 as above.
    if (storage_.addMatch(m, boards()) == MatchAdded::AlreadyThere)
        return refusal(409, "this ticket has counted already");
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
    // A board on which the player has nothing proved answers 0 with "proved" false, which tells it
    // apart from a proved score of 0.
    return answer(200, json{{"leaderboard", *board},
                            {"score", proved == scores.end() ? 0.0 : proved->second},
                            {"proved", proved != scores.end()}});
}

Response ScoreService::load(const Request& r, const std::string& board) {
    if (!knownBoard(board)) return refusal(404, "unknown leaderboard");
    // A missing parameter takes the fallback. One that is empty, out of range or not a number to
    // its last character, such as "5x", becomes -1 and is refused by the check below.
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
    // Both ends are included: 1..100 differ by 99 and pass, 1..101 are refused. Asking for
    // first=60 alone is refused too, as last stays at 50.
    if (first < 1 || last < first || last - first >= 100)
        return refusal(400, "ranks are first..last, from 1, at most 100 of them");
    return answer(200, loadAnswer(board, storage_.entries(board, static_cast<int>(first),
                                                          static_cast<int>(last))));
}

// The query's lang goes before the browser's header, and any value but "es" means English. Of the
// header only the beginning counts: "es-MX,en" gives Spanish, "en,es" English.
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
