// The score server: sign-in, matches proved by replay, the boards worked out from them, the
// answer the game's loader reads, and clients that lie.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sstream>

#include <unistd.h>

#include "menus/headless_match.hpp"
#include "platform/numbers.hpp"
#include "progress/save_file.hpp"
#include "progress/ranks.hpp"
#include "server/accounts.hpp"
#include "server/boards.hpp"
#include "server/match_post.hpp"
#include "server_game.hpp"

namespace vorlen::testing {
namespace {

// The input with the `n`-th touch going down moved `dx` pixels sideways.
std::string moveTouch(const std::string& input, int n, double dx) {
    std::istringstream in(input);
    std::string line, out;
    int seen = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        long frame;
        std::string kind;
        double x, y;
        if (words >> frame >> kind >> x >> y && kind == "down" && seen++ == n) {
            std::string rest;
            std::getline(words, rest);
            line = std::to_string(frame) + " down " + platform::formatRealExact(x + dx) + " " +
                   platform::formatRealExact(y) + rest;
        }
        out += line + "\n";
    }
    return out;
}

// Sign-in and names ----------------------------------------------------------------------------

TEST(ScoreServer, SignInGivesANumericIdAndASecretKeptOnlyAsAHash) {
    ServerGame game;
    const auto p = game.signIn("  Ana  ");
    EXPECT_EQ(p.name, "Ana");
    EXPECT_EQ(p.id.size(), 15u);
    double id = 0;
    EXPECT_TRUE(platform::parseReal(p.id, id)) << "the loader reads player ids as numbers";
    EXPECT_EQ(p.token.size(), 64u);
    const auto kept = game.storage->player(p.id);
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->tokenHash, p.token);
    EXPECT_EQ(kept->tokenHash, server::sha256Hex(p.token));
    EXPECT_NE(game.signIn("Ana").id, p.id);
}

TEST(ScoreServer, NamesAreShortValidTextWithoutControls) {
    struct Case {
        std::string chosen;
        const char* kept;  // nullptr: refused with the reason below
        const char* reason;
    };
    const Case cases[] = {
        {"Ñandú ✓", "Ñandú ✓", ""},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst", ""},
        {" ñañañañañañañañañaña ", "ñañañañañañañañañaña", ""},
        {"abcdefghijklmnopqrstu", nullptr, "the name is longer than 20 characters"},
        {"", nullptr, "the name is empty"},
        {"   ", nullptr, "the name is empty"},
        {"Ana\x01", nullptr, "the name holds a control character"},
        {"Ana\n", nullptr, "the name holds a control character"},
        {"Ana\xc2\x85", nullptr, "the name holds a control character"},
        {"\xe2\x80\xae" "anA", nullptr, "the name holds a control character"},
        {"Ana\xff", nullptr, "the name is not valid UTF-8"},
        {"\xc0\xaf", nullptr, "the name is not valid UTF-8"},
        {"\xed\xa0\x80", nullptr, "the name is not valid UTF-8"},
        {"\xf4\x90\x80\x80", nullptr, "the name is not valid UTF-8"},
        {"Ana\xc3", nullptr, "the name is not valid UTF-8"},
    };
    ServerGame game;
    const auto p = game.signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        std::string name, reason;
        EXPECT_EQ(server::cleanName(c.chosen, name, reason), c.kept != nullptr);
        EXPECT_EQ(c.kept ? name : reason, c.kept ? c.kept : c.reason);
        // Text that is no UTF-8 cannot be JSON; the rest is refused or kept by both requests.
        if (std::string(c.reason) == "the name is not valid UTF-8") {
            const std::string raw = "{\"name\": \"" + c.chosen + "\"}";
            EXPECT_EQ(json::parse(game.call("POST", "/v1/players", raw).body)["reason"],
                      "the body is no JSON");
            continue;
        }
        for (const char* path : {"/v1/players", "/v1/players/name"}) {
            const server::Response r =
                game.call("POST", path, json{{"name", c.chosen}}.dump(), p.auth());
            EXPECT_EQ(r.status, !c.kept ? 400 : std::string(path) == "/v1/players" ? 201 : 200) << r.body;
            EXPECT_EQ(json::parse(r.body).value(c.kept ? "name" : "reason", ""),
                      c.kept ? c.kept : c.reason);
        }
    }
}

// Proved matches and the boards ---------------------------------------------------------------

TEST(ScoreServer, AReplayedMatchCountsOnTheBoardsAndLoadsAsTheGameReadsIt) {
    ServerGame game;
    const auto ana = game.signIn("Ana");
    const json match = recordedMatch("Desafio1", 1);
    const server::Response r = game.postMatch(ana, match);
    ASSERT_EQ(r.status, 200) << r.body;
    const json answer = json::parse(r.body);
    EXPECT_EQ(answer["accepted"], true);
    EXPECT_EQ(answer["score"], match["score"]);
    EXPECT_EQ(answer["boards"][game.ids.lbChallenge], match["score"]);

    const json loaded = game.load(game.ids.lbChallenge);
    EXPECT_EQ(loaded["id"], 1004);
    EXPECT_EQ(loaded["leaderboardid"], game.ids.lbChallenge);
    EXPECT_EQ(loaded["numentries"], 1);
    EXPECT_EQ(loaded["Player0"], "Ana");
    EXPECT_EQ(loaded["Playerid0"], ana.id);
    EXPECT_EQ(loaded["Score0"], match["score"]);
}

TEST(ScoreServer, TheBoardsComeFromTheBestProvedMatchOfEachBoard) {
    ServerGame game;
    const auto ana = game.signIn("Ana");
    for (const auto& [board, seed] : {std::pair{"Nivel2", 1}, {"Nivel3", 1}, {"Competicion1", 1},
                                      {"Desafio1", 1}, {"Desafio1", 2}})
        ASSERT_EQ(game.postMatch(ana, recordedMatch(board, seed)).status, 200) << board << seed;

    const double challenge = std::max(recordedMatch("Desafio1", 1)["score"].get<double>(),
                                      recordedMatch("Desafio1", 2)["score"].get<double>());
    // Every match adds its score to the experience (the campaign's with at least one star).
    double experience = recordedMatch("Desafio1", 2)["score"].get<double>();
    for (const char* board : {"Nivel2", "Nivel3", "Competicion1", "Desafio1"})
        experience += recordedMatch(board, 1)["score"].get<double>();
    const double level = progress::levelForExperience(experience);
    const double competition = recordedMatch("Competicion1", 1)["score"].get<double>();

    EXPECT_EQ(game.load(game.ids.lbChallenge)["Score0"], challenge);
    EXPECT_EQ(game.load(game.ids.lbRank)["Score0"], level);
    EXPECT_EQ(game.load(game.ids.lbCampaign)["Score0"], 4 * level) << "two stars on each board";
    EXPECT_EQ(game.load(game.ids.lbCompetition)["Score0"], competition * level);
    EXPECT_EQ(game.storage->countMatches(ana.id), 5);
}

// A board with a tutorial opens with the booster menu first on a device that has read the
// tutorial, and with the pages first on a new one; the post does not say which, and a match of
// either kind is proved.
TEST(ScoreServer, AMatchPlayedWithTheTutorialAlreadyReadIsProvedAsWell) {
    menus::ScratchFolder folder("vorlen_test_device");
    ASSERT_TRUE(folder.made());
    menus::HeadlessMatch device(replayAssets(), folder.str(), 1, "en");
    device.saves.open(progress::kSaveFile);
    device.saves.writeReal(progress::Tutoriales::kSection, "Nivel3", 1);
    device.saves.close();
    std::string error;
    ASSERT_TRUE(device.start("Nivel3", error)) << error;
    const auto player = lab::makePlayer("better");
    lab::MatchResult result;
    lab::driveMatch(device.rt(), *player, 20000, result);
    ASSERT_TRUE(result.ended);
    std::string input;
    for (const platform::InputEvent& e : result.input) input += platform::formatInputEvent(e) + "\n";
    json read = recordedMatch("Nivel3", 1);
    read["input"] = input;
    read["score"] = result.puntos;
    ASSERT_NE(read["input"], recordedMatch("Nivel3", 1)["input"]) << "the same opening both ways";

    ServerGame game;
    const auto ana = game.signIn("Ana");
    const server::Response r = game.postMatch(ana, read);
    EXPECT_EQ(r.status, 200) << r.body;
    // Still no score but the one the match plays to.
    read["score"] = result.puntos + 10;
    read["seed"] = 2;
    EXPECT_EQ(game.postMatch(ana, read).status, 422);
}

TEST(ScoreServer, BoardRulesFromBests) {
    const platform::GameConfig ids;
    struct Case {
        const char* name;
        std::map<std::string, server::BoardBest> bests;
        std::map<std::string, double> boards;
    };
    const double level3 = progress::QdevolverExperiencia(1) + progress::QdevolverExperiencia(2);
    const Case cases[] = {
        {"nothing proved, nothing on any board", {}, {}},
        {"boards past 49 add no stars",
         {{"Nivel49", {100, 2, 100}}, {"Nivel50", {100, 2, 100}}},
         {{ids.lbCampaign, 2}, {ids.lbRank, 1}}},
        {"the level multiplies stars and competitions",
         {{"Nivel1", {0, 1, level3 - 10}}, {"Competicion2", {40, 0, 5}}, {"Competicion5", {60, 0, 5}}},
         {{ids.lbCampaign, 3}, {ids.lbCompetition, 300}, {ids.lbRank, 3}}},
        {"the challenge is the best of all its boards",
         {{"Desafio1", {700, 0, 700}}, {"Desafio8", {900, 0, 900}}},
         {{ids.lbChallenge, 900}, {ids.lbRank, progress::levelForExperience(1600)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(server::boardsFromBests(ids, c.bests), c.boards);
    }
}

TEST(ScoreServer, EqualScoresRankInTheOrderTheyWereReached) {
    ServerGame game;
    const auto ana = game.signIn("Ana");
    const auto bea = game.signIn("Bea");
    ASSERT_EQ(game.postMatch(bea, recordedMatch("Nivel2", 1)).status, 200);
    ASSERT_EQ(game.postMatch(ana, recordedMatch("Nivel2", 2)).status, 200);
    const json loaded = game.load(game.ids.lbCampaign);
    ASSERT_EQ(loaded["numentries"], 2);
    EXPECT_EQ(loaded["Player0"], "Bea");
    EXPECT_EQ(loaded["Player1"], "Ana");
}

// Hostile clients ------------------------------------------------------------------------------

TEST(ScoreServer, LiesAreRefusedAndNothingEntersABoard) {
    const json real = recordedMatch("Nivel2", 1);
    const std::string input = real["input"];
    struct Case {
        const char* name;
        json match;
        int status;
        std::string reason;  // the start of it
    };
    auto with = [&](const char* field, json value) {
        json m = real;
        m[field] = std::move(value);
        return m;
    };
    auto without = [&](const char* field) {
        json m = real;
        m.erase(field);
        return m;
    };
    const std::string score = platform::formatRealExact(real["score"].get<double>());
    const Case cases[] = {
        {"a forged score", with("score", real["score"].get<double>() + 10), 422,
         "the match replays to " + score + " points, not"},
        // A board touch a cell aside lights another group, and the match goes another way.
        {"one touch moved", with("input", moveTouch(input, 2, 64)), 422,
         "the match did not end within 3000 frames"},
        {"the match of another board", with("board", "Nivel3"), 422, "the match"},
        {"another version", with("version", "0.0.1"), 422, "the match was played by version 0.0.1"},
        {"no board of the game", with("board", "Nivel99"), 422, "unknown board 'Nivel99'"},
        {"an edited hand-off", with("handoff", json{{"objetivoPuntos", 1}}), 422,
         "the hand-off value objetivoPuntos is not the board's"},
        {"a hand-off key of no board", with("handoff", json{{"puntos", 1}}), 400,
         "\"puntos\" is no hand-off value"},
        {"no input", without("input"), 400, "the match has no text \"input\""},
        {"a bad input line", with("input", "5 jump 1 2\n"), 400, "input:1:"},
        {"an input longer than a match", with("input", "60000 tap 1 2\n"), 400,
         "the input is longer than a match may be"},
        {"a score that is no number", with("score", "1000"), 400, "\"score\" is a whole number"},
        {"a negative seed", with("seed", -1), 400, "\"seed\" is a whole number from 0"},
        {"a booster of no menu", with("booster", 6), 400, "\"booster\" is 0 to 5"},
        {"a language of no menu", with("lang", "fr"), 400, "\"lang\" is \"es\" or \"en\""},
        {"not an object", json::array({1, 2}), 400, "the body is no JSON object"},
        {"an input that never ends the match", with("input", ""), 422, "the match did not end"},
    };
    ServerGame game;
    game.settings.verify.maxFrames = 3000;
    game.reset();
    const auto ana = game.signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const server::Response r = game.postMatch(ana, c.match);
        EXPECT_EQ(r.status, c.status) << r.body;
        const std::string reason = json::parse(r.body).value("reason", "");
        EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << reason;
    }
    EXPECT_EQ(game.storage->countMatches(ana.id), 0);
    EXPECT_EQ(game.entriesOnBoards(), 0);
}

TEST(ScoreServer, RequestsThatAreNoMatchAreRefused) {
    ServerGame game;
    game.settings.maxBodyBytes = 4096;
    game.reset();
    const auto ana = game.signIn();
    const auto bea = game.signIn("Bea");
    const std::string match = recordedMatch("Nivel2", 1).dump();
    struct Case {
        const char* name;
        std::string path, body, auth;
        int status;
        const char* reason;
    };
    const Case cases[] = {
        {"a huge body", "/v1/matches", std::string(5000, '['), ana.auth(), 413, "the body is too large"},
        {"malformed JSON", "/v1/matches", "{\"board\": \"Nivel2\",", ana.auth(), 400, "the body is no JSON"},
        {"no token", "/v1/matches", match, "", 401, "wrong player or token"},
        {"a wrong token", "/v1/matches", match, "Bearer " + ana.id + "." + bea.token, 401,
         "wrong player or token"},
        {"an unknown player", "/v1/matches", match, "Bearer 1." + ana.token, 401, "wrong player or token"},
        {"a token without a player", "/v1/matches", match, "Bearer " + ana.token, 401,
         "wrong player or token"},
        {"a rename without a token", "/v1/players/name", R"({"name":"Eve"})", "", 401,
         "wrong player or token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const server::Response r = game.call("POST", c.path, c.body, c.auth);
        EXPECT_EQ(r.status, c.status) << r.body;
        EXPECT_EQ(json::parse(r.body)["reason"], c.reason);
    }
    EXPECT_EQ(game.storage->player(ana.id)->name, "Ana");
    EXPECT_EQ(game.entriesOnBoards(), 0);
}

TEST(ScoreServer, DeeplyNestedJsonWithinTheBoundIsRefusedWithoutHarm) {
    ServerGame game;
    const auto ana = game.signIn();
    const size_t depth = game.settings.maxBodyBytes / 2 - 8;
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    for (const std::string& body : {nested, std::string(2 * depth, '['), "{\"a\":" + nested + "}"}) {
        const server::Response r = game.call("POST", "/v1/matches", body, ana.auth());
        EXPECT_EQ(r.status, 400) << r.body;
    }
    EXPECT_EQ(game.entriesOnBoards(), 0);
}

TEST(ScoreServer, AMatchCountsOnceHoweverOftenAndByWhomeverItIsPosted) {
    ServerGame game;
    const auto ana = game.signIn("Ana");
    const auto eve = game.signIn("Eve");
    json match = recordedMatch("Nivel2", 1);
    ASSERT_EQ(game.postMatch(ana, match).status, 200);
    // The same request again, the same match written otherwise, the same end reached with the
    // booster menu's tap a little aside, and the match taken by another player.
    json spaced = match;
    spaced["input"] = "# the same match\n" + match["input"].get<std::string>();
    json aside = match;
    aside["input"] = moveTouch(match["input"], 1, 64);
    for (const auto& [who, body] :
         {std::pair{ana, match}, {ana, spaced}, {ana, aside}, {eve, match}}) {
        const server::Response r = game.postMatch(who, body);
        EXPECT_EQ(r.status, 409);
        EXPECT_EQ(json::parse(r.body)["reason"], "this match was posted already");
    }
    EXPECT_EQ(game.storage->countMatches(ana.id), 1);
    EXPECT_EQ(game.storage->countMatches(eve.id), 0);
    EXPECT_EQ(game.load(game.ids.lbRank)["numentries"], 1);
    EXPECT_EQ(game.load(game.ids.lbRank)["Score0"], 2) << "one match's experience";
}

TEST(ScoreServer, ABareScoreIsARequestToRecomputeNeverAValue) {
    ServerGame game;
    const auto ana = game.signIn();
    for (const std::string* board :
         {&game.ids.lbCampaign, &game.ids.lbCompetition, &game.ids.lbChallenge, &game.ids.lbRank}) {
        const server::Response r = game.call(
            "POST", "/v1/scores", json{{"leaderboard", *board}, {"score", 999999}}.dump(), ana.auth());
        ASSERT_EQ(r.status, 200) << r.body;
        EXPECT_EQ(json::parse(r.body)["score"], 0);
        EXPECT_EQ(json::parse(r.body)["proved"], false);
    }
    EXPECT_EQ(game.entriesOnBoards(), 0);

    ASSERT_EQ(game.postMatch(ana, recordedMatch("Nivel2", 1)).status, 200);
    const server::Response r = game.call(
        "POST", "/v1/scores", json{{"leaderboard", game.ids.lbCampaign}, {"score", 999999}}.dump(),
        ana.auth());
    EXPECT_EQ(json::parse(r.body)["proved"], true);
    EXPECT_EQ(json::parse(r.body)["score"], game.load(game.ids.lbCampaign)["Score0"]);
}

TEST(ScoreServer, ReplaysThatCrashOrHangTakeDownOnlyTheirWorker) {
    ServerGame game;
    game.settings.verify.wallSeconds = 1;
    game.reset();
    const auto ana = game.signIn();
    struct Case {
        const char* name;
        std::function<server::ReplayResult(const server::MatchPost&)> job;
        const char* reason;
    };
    const Case cases[] = {
        {"a crash", [](const server::MatchPost&) -> server::ReplayResult { std::abort(); },
         "the replay stopped on signal 6"},
        {"a hang",
         [](const server::MatchPost&) -> server::ReplayResult {
             for (;;) pause();
         },
         "the replay took longer than 1 s"},
        {"an exception",
         [](const server::MatchPost&) -> server::ReplayResult { throw std::runtime_error("x"); },
         "the replay stopped without an answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.service->setReplayJob(c.job);
        const server::Response r = game.postMatch(ana, recordedMatch("Nivel2", 1));
        EXPECT_EQ(r.status, 422);
        EXPECT_EQ(json::parse(r.body)["reason"], c.reason);
    }
    EXPECT_EQ(game.entriesOnBoards(), 0);
    game.service->setReplayJob([&](const server::MatchPost& post) {
        return server::replayMatch(replayAssets(), post, game.settings.verify.maxFrames);
    });
    EXPECT_EQ(game.postMatch(ana, recordedMatch("Nivel2", 1)).status, 200) << "still serving";
}

TEST(ScoreServer, RequestsAreLimitedPerPlayerAndPerAddress) {
    ServerGame game;
    game.settings.requestsPerPlayer = 3;
    game.settings.requestsPerAddress = 6;
    game.reset();
    const auto ana = game.signIn();  // one request of the address
    const std::string ask = json{{"leaderboard", game.ids.lbRank}}.dump();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(game.call("POST", "/v1/scores", ask, ana.auth()).status, 200);
    const server::Response r = game.call("POST", "/v1/scores", ask, ana.auth());
    EXPECT_EQ(r.status, 429);
    EXPECT_EQ(json::parse(r.body)["reason"], "too many requests from this player");
    // Five requests of the address so far; the sixth is its last.
    EXPECT_EQ(game.call("GET", "/health").status, 200);
    EXPECT_EQ(game.call("GET", "/health").status, 429);
    EXPECT_EQ(game.call("GET", "/health", "", "", "10.0.0.2").status, 200) << "another address";
}

TEST(ScoreServer, LoadsTakeRanksFromOneToAHundredOfAKnownBoard) {
    ServerGame game;
    struct Case {
        std::string path;
        int status;
    };
    const Case cases[] = {
        {"/v1/leaderboards/" + game.ids.lbChallenge + "?first=1&last=50", 200},
        {"/v1/leaderboards/" + game.ids.lbChallenge, 200},
        {"/v1/leaderboards/" + game.ids.lbChallenge + "?first=0&last=50", 400},
        {"/v1/leaderboards/" + game.ids.lbChallenge + "?first=5&last=4", 400},
        {"/v1/leaderboards/" + game.ids.lbChallenge + "?first=1&last=101", 400},
        {"/v1/leaderboards/" + game.ids.lbChallenge + "?first=x", 400},
        {"/v1/leaderboards/nothing", 404},
    };
    for (const Case& c : cases) EXPECT_EQ(game.call("GET", c.path).status, c.status) << c.path;
    EXPECT_EQ(game.load(game.ids.lbChallenge),
              json::parse(R"({"id":1004,"leaderboardid":")" + game.ids.lbChallenge +
                          R"(","numentries":0})"));
}

// The page ------------------------------------------------------------------------------------

TEST(ScoreServer, ThePageShowsTheBoardsInTheGamesLanguage) {
    ServerGame game;
    const auto p = game.signIn("<b>Ana</b> & co");
    ASSERT_EQ(game.postMatch(p, recordedMatch("Nivel2", 1)).status, 200);
    struct Case {
        std::string query, accept;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"?lang=es", "", {"<html lang=\"es\">", "Campaña", "Competiciones", "Desafíos", "Nadie todavía."}},
        {"", "es-ES,es;q=0.9", {"<html lang=\"es\">", "Campaña"}},
        {"", "", {"<html lang=\"en\">", "Campaign", "Competitions", "Challenges", "No one yet."}},
    };
    for (const Case& c : cases) {
        server::Request r;
        r.method = "GET";
        r.path = "/leaderboards";
        if (!c.query.empty()) r.query["lang"] = c.query.substr(6);
        r.acceptLanguage = c.accept;
        const server::Response page = game.service->handle(r);
        EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
        for (const std::string& s : c.shown) EXPECT_NE(page.body.find(s), std::string::npos) << s;
        EXPECT_NE(page.body.find("&lt;b&gt;Ana&lt;/b&gt; &amp; co"), std::string::npos);
        EXPECT_EQ(page.body.find("<b>Ana"), std::string::npos);
        EXPECT_NE(page.body.find("name=\"viewport\""), std::string::npos);
    }
}

}  // namespace
}  // namespace vorlen::testing
