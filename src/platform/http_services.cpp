#include "platform/http_services.hpp"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/ini_file.hpp"
#include "platform/numbers.hpp"

namespace vorlen::platform {

namespace {

using nlohmann::json;

constexpr std::string_view kPlayerSection = "player";
// How long the game waits for its server: a server that does not answer soon counts as none.
constexpr int kConnectSeconds = 2, kAnswerSeconds = 10;
// A server that did not answer is asked again after this long.
constexpr auto kRetryAfter = std::chrono::seconds(30);
// The token is changed for a new one when the last change is this old. The server lets a
// token go after 90 days without use; a new one each month keeps a token that leaked short-lived.
constexpr long long kTokenRenewalSeconds = 30LL * 24 * 3600;

long long secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

httplib::Client client(const std::string& url) {
    httplib::Client c(url);
    c.set_connection_timeout(kConnectSeconds, 0);
    c.set_read_timeout(kAnswerSeconds, 0);
    c.set_write_timeout(kAnswerSeconds, 0);
    return c;
}

std::string reasonOf(const httplib::Result& r) {
    if (!r) return "no answer from the score server: " + httplib::to_string(r.error());
    // With false as the third argument, a body that is not JSON gives a discarded value instead of
    // throwing; is_object then fails and the status is reported.
    const json body = json::parse(r->body, nullptr, false);
    if (body.is_object() && body.contains("reason") && body["reason"].is_string())
        return body["reason"].get<std::string>();
    return "the score server answered " + std::to_string(r->status);
}

}  // namespace

HttpServices::HttpServices(std::string url, std::string tokenFile, WebPages& web,
                           std::function<std::string()> language, std::string name)
    : url_(url.substr(0, url.find_last_not_of('/') + 1)),
      tokenFile_(std::move(tokenFile)),
      web_(web),
      language_(std::move(language)),
      name_(std::move(name)) {
    // Every well-formed line keeps its value, as in the saves, even beside a line that is not.
    IniDocument kept;
    kept.load(tokenFile_);
    player_ = kept.text(kPlayerSection, "id", "");
    token_ = kept.text(kPlayerSection, "token", "");
    // A name edited by hand in the file is cleaned like a typed one.
    chosenName_ = cleanPlayerName(kept.text(kPlayerSection, "name", ""));
    nameChosen_ = !chosenName_.empty();
    signedIn_ = !player_.empty() && !token_.empty();
    worker_ = std::thread([this] { work(); });
}

HttpServices::~HttpServices() {
    {
        // Without the lock the worker could find stopping_ false, miss the notify and sleep on,
        // and join would wait for it.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

// Jobs wait until the server has answered once; a server that does not answer is asked again
// now and then. As the game closes, what was asked still goes if the server answers.
void HttpServices::work() {
    auto nextTry = std::chrono::steady_clock::now();
    bool triedAtStop = false;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            auto ready = [&] { return stopping_ || (available_ && !jobs_.empty()); };
            if (available_)
                wake_.wait(lock, ready);
            else
                wake_.wait_until(lock, nextTry, ready);
            if (stopping_ && (jobs_.empty() || (!available_ && triedAtStop))) return;
            if (available_) {
                job = std::move(jobs_.front());
                jobs_.pop_front();
            } else if (stopping_) {
                triedAtStop = true;
            }
        }
        if (job) {
            job();
            continue;
        }
        httplib::Client c = client(url_);
        const httplib::Result r = c.Get("/health");
        if (r && r->status == 200) {
            available_ = true;
            renewTokenIfDue();
        } else {
            note(reasonOf(r));
        }
        nextTry = std::chrono::steady_clock::now() + kRetryAfter;
    }
}

// Jobs are queued whether or not the server has answered yet (a match may end before it has);
// a queue this long means the server has not answered for a long while, and the oldest go.
constexpr size_t kMostJobs = 64;

// On the services' thread, before any job: the token the jobs use is then the new one.
void HttpServices::renewTokenIfDue() {
    if (!signedIn_) return;
    IniDocument kept;
    kept.load(tokenFile_);
    double renewed = 0;
    parseReal(kept.text(kPlayerSection, "renewed", ""), renewed);
    const long long now = secondsNow();
    if (now - static_cast<long long>(renewed) < kTokenRenewalSeconds) return;
    httplib::Client c = client(url_);
    const httplib::Headers auth = {{"Authorization", authorization()}};
    const httplib::Result r = c.Post("/v1/players/token", auth, "{}", "application/json");
    if (!r || r->status != 200) return note("the score server gave no new token: " + reasonOf(r));
    const json body = json::parse(r->body, nullptr, false);
    if (!body.is_object() || !body.contains("token") || !body["token"].is_string())
        return note("the score server's new token is missing");
    const std::string token = body["token"].get<std::string>();
    kept.setText(kPlayerSection, "token", token);
    kept.setText(kPlayerSection, "renewed", std::to_string(now));
    if (std::string problem; !kept.save(tokenFile_, &problem))
        note("cannot keep the player's new token: " + problem);
    std::lock_guard lock(mutex_);
    token_ = token;
}

void HttpServices::enqueue(Job job) {
    {
        std::lock_guard lock(mutex_);
        // With 64 waiting, a new job pushes out the oldest, which then never runs.
        if (jobs_.size() >= kMostJobs) jobs_.pop_front();
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void HttpServices::deliver(ServicesAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
}

void HttpServices::note(const std::string& problem) {
    std::lock_guard lock(mutex_);
    problem_ = problem;
    problemsToLog_.push_back(problem);
}

std::string HttpServices::lastProblem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

std::string HttpServices::authorization() const {
    std::lock_guard lock(mutex_);
    // Jobs call this as they run, so they send the id and token held then; one lock covers both,
    // so the two belong together.
    return "Bearer " + player_ + "." + token_;
}

std::vector<ServicesAnswer> HttpServices::takeDueAnswers() {
    std::vector<std::string> problems;
    std::vector<ServicesAnswer> due;
    {
        std::lock_guard lock(mutex_);
        // Swapping with empty vectors takes everything in one short lock; the log callback runs
        // after it is released.
        due.swap(answers_);
        problems.swap(problemsToLog_);
    }
    // The debug log belongs to the frame loop: the services' problems are written here.
    if (log_)
        for (const std::string& p : problems) log_("services: " + p);
    return due;
}

void HttpServices::signIn() {
    if (signedIn_ || signingIn_.exchange(true)) return;
    enqueue([this, name = playerName()] {
        httplib::Client c = client(url_);
        const httplib::Result r =
            c.Post("/v1/players", json{{"name", name}}.dump(), "application/json");
        signingIn_ = false;
        if (!r || r->status != 201) return note(reasonOf(r));
        const json body = json::parse(r->body, nullptr, false);
        if (!body.is_object() || !body.contains("player") || !body.contains("token"))
            return note("the score server's sign-in answer has no player");
        // A name chosen before stays beside the new token.
        IniDocument kept;
        kept.load(tokenFile_);
        kept.setText(kPlayerSection, "id", body["player"].get<std::string>());
        kept.setText(kPlayerSection, "token", body["token"].get<std::string>());
        kept.setText(kPlayerSection, "renewed", std::to_string(secondsNow()));
        if (std::string problem; !kept.save(tokenFile_, &problem))
            note("cannot keep the player's token: " + problem);
        {
            std::lock_guard lock(mutex_);
            player_ = body["player"].get<std::string>();
            token_ = body["token"].get<std::string>();
        }
        signedIn_ = true;
    });
}

std::string HttpServices::playerName() const {
    std::lock_guard lock(mutex_);
    return chosenName_.empty() ? name_ : chosenName_;
}

void HttpServices::rename(const std::string& typed) {
    const std::string name = cleanPlayerName(typed);
    auto answer = [](bool accepted, const std::string& field, const std::string& text) {
        ServicesAnswer a;
        a.fields["id"] = kAnswerNameChosen;
        a.fields["accepted"] = accepted ? 1.0 : 0.0;
        a.fields[field] = text;
        return a;
    };
    if (!signedIn_ || !available_) {
        ServicesAnswer a = answer(false, "reason", "the score server is not available");
        a.fields["unavailable"] = 1.0;
        return deliver(std::move(a));
    }
    enqueue([this, name, answer] {
        httplib::Client c = client(url_);
        const httplib::Headers auth = {{"Authorization", authorization()}};
        const httplib::Result r =
            c.Post("/v1/players/name", auth, json{{"name", name}}.dump(), "application/json");
        if (!r || r->status != 200) {
            const std::string reason = reasonOf(r);
            note("the score server refused the name: " + reason);
            ServicesAnswer a = answer(false, "reason", reason);
            if (!r) a.fields["unavailable"] = 1.0;
            return deliver(std::move(a));
        }
        const json body = json::parse(r->body, nullptr, false);
        const std::string kept = body.is_object() && body.contains("name") && body["name"].is_string()
                                     ? body["name"].get<std::string>()
                                     : name;
        IniDocument file;
        file.load(tokenFile_);
        file.setText(kPlayerSection, "name", kept);
        if (std::string problem; !file.save(tokenFile_, &problem))
            note("cannot keep the player's name: " + problem);
        {
            std::lock_guard lock(mutex_);
            chosenName_ = kept;
        }
        nameChosen_ = true;
        deliver(answer(true, "name", kept));
    });
}

void HttpServices::showLeaderboards() {
    if (!available_) return;
    // language_ is tested before the call, as calling an empty std::function throws; anything but
    // "es" gives "en".
    web_.open(url_ + "/leaderboards?lang=" + (language_ && language_() == "es" ? "es" : "en"));
}

void HttpServices::postScore(const std::string& leaderboard, double score) {
    // Signed out, the score is dropped, not kept for later. available_ is not asked, as the job
    // can wait in the queue for the server.
    if (!signedIn_) return;
    enqueue([this, leaderboard, score] {
        httplib::Client c = client(url_);
        const httplib::Headers auth = {{"Authorization", authorization()}};
        const httplib::Result r =
            c.Post("/v1/scores", auth, json{{"leaderboard", leaderboard}, {"score", score}}.dump(),
                   "application/json");
        if (!r || r->status != 200) note(reasonOf(r));
    });
}

// The board, seed and hand-off are the ticket's; the server takes them from it. The ticket
// is spent with the post, and the board's next is asked for after it, so that a board played
// again at once has its own.
void HttpServices::postMatch(const MatchRecord& m) {
    if (!signedIn_ || m.ticket.empty()) return;
    {
        std::lock_guard lock(mutex_);
        if (const auto it = tickets_.find(m.board); it != tickets_.end() && it->second.ticket.id == m.ticket)
            tickets_.erase(it);
    }
    json post = {{"version", VORLEN_VERSION}, {"ticket", m.ticket}, {"board", m.board},
                 {"lang", m.lang == "es" ? "es" : "en"}, {"booster", m.booster},
                 {"input", m.input}, {"score", m.score}, {"handoff", m.handoff}};
    enqueue([this, body = post.dump()] {
        httplib::Client c = client(url_);
        const httplib::Headers auth = {{"Authorization", authorization()}};
        const httplib::Result r = c.Post("/v1/matches", auth, body, "application/json");
        if (!r || r->status != 200) note("the score server refused the match: " + reasonOf(r));
    });
    askTicket(m.board);
}

void HttpServices::askTicket(const std::string& board) {
    if (!signedIn_) return;
    enqueue([this, board] {
        httplib::Client c = client(url_);
        const httplib::Headers auth = {{"Authorization", authorization()}};
        const httplib::Result r =
            c.Post("/v1/tickets", auth, json{{"board", board}}.dump(), "application/json");
        if (!r || r->status != 200) return note("no ticket for " + board + ": " + reasonOf(r));
        const json body = json::parse(r->body, nullptr, false);
        MatchTicket t;
        t.board = board;
        if (!body.is_object() || !body.contains("ticket") || !body["ticket"].is_string() ||
            !body.contains("seed") || !body["seed"].is_number_unsigned() ||
            body.value("board", "") != board || !body.contains("handoff") ||
            !body["handoff"].is_object())
            return note("the score server's ticket for " + board + " is not one");
        t.id = body["ticket"].get<std::string>();
        t.seed = body["seed"].get<std::uint64_t>();
        for (const auto& [key, value] : body["handoff"].items())
            if (value.is_number()) t.handoff[key] = value.get<double>();
        {
            std::lock_guard lock(mutex_);
            tickets_[board] = KeptTicket{std::move(t), std::chrono::steady_clock::now()};
        }
        ticketCame_.notify_all();
    });
}

// A ticket kept this long is not played: the server deals a ticket with two hours of its day
// left at least, and a match begun with it may last half an hour before it is posted.
constexpr auto kTicketKeptAtMost = std::chrono::hours(1);

// The ticket stays until its match is posted: a board started again (its restart button, or
// its pop-up once more) plays the same deal, as the server would deal it again.
std::optional<MatchTicket> HttpServices::startBoard(const std::string& board) {
    std::optional<MatchTicket> ticket;
    {
        std::lock_guard lock(mutex_);
        if (const auto it = tickets_.find(board); it != tickets_.end()) {
            if (std::chrono::steady_clock::now() - it->second.received < kTicketKeptAtMost)
                ticket = it->second.ticket;
            else
                tickets_.erase(it);
        }
    }
    // A player who has not signed in posts no match, with a ticket or without.
    boardOffline_ = !ticket && signedIn_;
    return ticket;
}

bool HttpServices::waitForTicket(const std::string& board, std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    return ticketCame_.wait_for(lock, wait, [&] { return tickets_.count(board) > 0; });
}

// Needs no sign-in and sends no authorization. A failure is only noted, so a caller must not count
// on an answer coming.
void HttpServices::loadEntries(const std::string& leaderboard, int firstRank, int lastRank) {
    // Leaderboard ids are the config's plain words; anything else is no id to put in a path.
    for (char ch : leaderboard)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-' && ch != '.')
            return note("'" + leaderboard + "' is no leaderboard id");
    enqueue([this, leaderboard, firstRank, lastRank] {
        httplib::Client c = client(url_);
        const httplib::Result r =
            c.Get("/v1/leaderboards/" + leaderboard + "?first=" +
                  std::to_string(firstRank) + "&last=" + std::to_string(lastRank));
        if (!r || r->status != 200) return note(reasonOf(r));
        const json body = json::parse(r->body, nullptr, false);
        if (!body.is_object()) return note("the score server's load answer is no JSON object");
        // Texts stay texts and numbers numbers, as the platform's answers deliver them.
        ServicesAnswer answer;
        // Booleans, nulls, arrays and nested objects are left out; integers become doubles.
        for (const auto& [key, value] : body.items()) {
            if (value.is_string())
                answer.fields[key] = value.get<std::string>();
            else if (value.is_number())
                answer.fields[key] = value.get<double>();
        }
        deliver(std::move(answer));
    });
}

}  // namespace vorlen::platform
