// The score server: sign-in, matches proved by replay, the boards worked out from them, the
// answer the game's loader reads, and clients that lie.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sstream>

#include <sqlite3.h>
#include <unistd.h>

#include "menus/headless_match.hpp"
#include "platform/numbers.hpp"
#include "progress/save_file.hpp"
#include "progress/ranks.hpp"
#include "server/accounts.hpp"
#include "server/boards.hpp"
#include "menus/board_handoff.hpp"
#include "server/match_post.hpp"
#include "server_game.hpp"
#include "temp_folder.hpp"

namespace vorlen::testing {
namespace {

// The input with the `n`-th touch going down moved `dx` pixels sideways.
std::string moveTouch(const std::string& input, int n, double dx) {
    // The count is from zero, so n = 2 picks the third line whose kind is "down". With fewer such
    // lines than that, no touch moves and the input comes back with the same lines.
    std::istringstream in(input);
    std::string line, out;
    int seen = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        long frame;
        std::string kind;
        double x, y;
        // The tests run left to right and stop at the first that fails, so seen goes up just on
        // lines that parse and read "down". Moving the increment ahead of the kind test would
        // count other events as touches and shift a different line.
        if (words >> frame >> kind >> x >> y && kind == "down" && seen++ == n) {
            std::string rest;
            // What is left of the line after y, its leading space included, is carried over as it
            // stands; that is why rest is joined on below without a space of its own.
            std::getline(words, rest);
            line = std::to_string(frame) + " down " + platform::formatRealExact(x + dx) + " " +
                   platform::formatRealExact(y) + rest;
        }
        // Lines that were not picked pass through as read. getline drops the newline, so it is put
        // back here, also after a last line that came without one.
        out += line + "\n";
    }
    return out;
}

// Sign-in and names ----------------------------------------------------------------------------

TEST(ScoreServer, SignInGivesANumericIdAndASecretKeptOnlyAsAHash) {
    ServerGame game;
    const auto p = game.signIn("  Ana  ");
    // The name goes in with two spaces on each side and must come back without them, so the answer
    // holds the cleaned name and not the one sent.
    EXPECT_EQ(p.name, "Ana");
    // Fifteen decimal digits stay below 2^53, so a double holds such an id exactly. A longer id
    // could be rounded by a loader that reads ids as numbers, and two players could then look the
    // same.
    EXPECT_EQ(p.id.size(), 15u);
    double id = 0;
    EXPECT_TRUE(platform::parseReal(p.id, id)) << "the loader reads player ids as numbers";
    EXPECT_EQ(p.token.size(), 64u);
    const auto kept = game.storage->player(p.id);
    ASSERT_TRUE(kept);
    // The token and its SHA-256 in hex are both 64 characters long, so a length check could not
    // tell them apart; the stored value is compared with the token itself and then with its hash.
    EXPECT_NE(kept->tokenHash, p.token);
    EXPECT_EQ(kept->tokenHash, server::sha256Hex(p.token));
    // A name is no key: a second sign-in as Ana makes a new player with an id of its own.
    EXPECT_NE(game.signIn("Ana").id, p.id);
}

TEST(ScoreServer, NamesAreShortValidTextWithoutControls) {
    struct Case {
        std::string chosen;
        const char* kept;  // nullptr: refused with the reason below
        const char* reason;
    };
    // A row either names the text that is kept or has nullptr and the reason for the refusal. The
    // limit of 20 counts characters and not bytes, as the row of ñ shows, whose letters take two
    // bytes each. One literal is split in two because a hex escape takes in the hex digits that
    // follow it, and the "a" of "anA" is one.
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
        // cleanName is tried directly first, then the same text goes through the requests, so a
        // request that skipped the cleaning would show up as a difference between the two.
        EXPECT_EQ(server::cleanName(c.chosen, name, reason), c.kept != nullptr);
        EXPECT_EQ(c.kept ? name : reason, c.kept ? c.kept : c.reason);
        // Text that is no UTF-8 cannot be JSON; the rest is refused or kept by both requests.
        if (std::string(c.reason) == "the name is not valid UTF-8") {
            // This body is put together by hand because json::dump throws on a string that is not
            // valid UTF-8. The raw bytes therefore reach the server's own parser, which turns down
            // the body before there is a name to judge.
            const std::string raw = "{\"name\": \"" + c.chosen + "\"}";
            EXPECT_EQ(json::parse(game.call("POST", "/v1/players", raw).body)["reason"],
                      "the body is no JSON");
            continue;
        }
        for (const char* path : {"/v1/players", "/v1/players/name"}) {
            const server::Response r =
                game.call("POST", path, json{{"name", c.chosen}}.dump(), p.auth());
            // A kept name answers 201 when it makes a player and 200 when it renames one; a
            // refused name answers 400 on both paths. The expected status is chosen in that order.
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

    // The load is flat: each entry's fields carry its place in their key, counted from zero, so
    // the first of the board is Player0, Playerid0 and Score0.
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
    std::map<std::string, double> best;
    double experience = 0;
    // Desafio1 is played with two seeds so that its best and its sum part ways: both scores go
    // into the experience, while the challenge board takes the higher one.
    for (const auto& [board, seed] : {std::pair{"Nivel2", 1}, {"Nivel3", 1}, {"Competicion1", 1},
                                      {"Desafio1", 1}, {"Desafio1", 2}}) {
        // The score is read from the answer and not from the recorded match, because postMatch
        // plays competitions and challenges against the target in the ticket and may post another
        // recording than the one passed in.
        const server::Response r = game.postMatch(ana, recordedMatch(board, seed));
        ASSERT_EQ(r.status, 200) << board << seed << r.body;
        // Every match adds its score to the experience (the campaign's with at least one star).
        const double score = json::parse(r.body)["score"];
        experience += score;
        best[board] = std::max(best[board], score);
    }
    // The level comes from the sum over the five matches, and the campaign and competition boards
    // are multiplied by that final level, not by the level at the time each match was posted.
    // Working it out inside the loop would give the wrong expectation.
    const double level = progress::levelForExperience(experience);
    EXPECT_EQ(game.load(game.ids.lbChallenge)["Score0"], best["Desafio1"]);
    EXPECT_EQ(game.load(game.ids.lbRank)["Score0"], level);
    EXPECT_EQ(game.load(game.ids.lbCampaign)["Score0"], 4 * level) << "two stars on each board";
    EXPECT_EQ(game.load(game.ids.lbCompetition)["Score0"], best["Competicion1"] * level);
    // Both Desafio1 matches are kept, although one of them alone decides the challenge board.
    EXPECT_EQ(game.storage->countMatches(ana.id), 5);
}

// A board with a tutorial opens with the booster menu first on a device that has read the
// tutorial, and with the pages first on a new one; the post does not say which, and a match of
// either kind is proved.
TEST(ScoreServer, AMatchPlayedWithTheTutorialAlreadyReadIsProvedAsWell) {
    menus::ScratchFolder folder("vorlen_test_device");
    ASSERT_TRUE(folder.made());
    menus::HeadlessMatch device(replayAssets(), folder.str(), 1, "en");
    // The mark that the tutorial was read has to be written and the save closed before start,
    // since the match opens from what this device's save holds. Done later, the match would open
    // as on a new device and the test would compare the same opening twice.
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
    // The recorded match lends its version, board, seed and booster; the input and the score are
    // then replaced by those of the device that had read the tutorial.
    json read = recordedMatch("Nivel3", 1);
    read["input"] = input;
    read["score"] = result.puntos;
    // If both inputs were equal, the rest of the test would pass without having tried the second
    // kind of opening, so it stops here.
    ASSERT_NE(read["input"], recordedMatch("Nivel3", 1)["input"]) << "the same opening both ways";

    ServerGame game;
    const auto ana = game.signIn("Ana");
    // postMatch posts a Nivel match as given, without playing it again, so this very input reaches
    // the server. A competition or challenge would be swapped for a recording from recordedMatch.
    const server::Response r = game.postMatch(ana, read);
    EXPECT_EQ(r.status, 200) << r.body;
    // Still no score but the one the match plays to.
    read["score"] = result.puntos + 10;
    // The ticket for seed 1 has counted, so the next one is dealt with seed 2. The input recorded
    // for seed 1 then runs on another board, and the claimed score is 10 higher than the one it
    // played to.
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
    // This is the experience needed to pass levels 1 and 2, so a total of exactly this much is
    // level 3. The third case lands on it: (level3 - 10) + 5 + 5 = level3.
    const double level3 = progress::QdevolverExperiencia(1) + progress::QdevolverExperiencia(2);
    // The three numbers of a best are its points, its stars and its experience. In the third case
    // the level is 3, so one star gives 1 * 3 = 3 on the campaign board and the competitions give
    // (40 + 60) * 3 = 300. In the last case the challenge stays at the higher 900, with no level
    // applied, while the level comes from 700 + 900 = 1600.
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
        // The whole maps are compared, so a board with nothing to show has to be absent; an entry
        // of 0 would fail the case.
        EXPECT_EQ(server::boardsFromBests(ids, c.bests), c.boards);
    }
}

TEST(ScoreServer, EqualScoresRankInTheOrderTheyWereReached) {
    ServerGame game;
    const auto ana = game.signIn("Ana");
    const auto bea = game.signIn("Bea");
    // Bea signs in second but posts first. Ordering ties by name or by sign-in would put Ana on
    // top, so Bea in first place can come just from when the score was reached.
    ASSERT_EQ(game.postMatch(bea, recordedMatch("Nivel2", 1)).status, 200);
    ASSERT_EQ(game.postMatch(ana, recordedMatch("Nivel2", 2)).status, 200);
    const json loaded = game.load(game.ids.lbCampaign);
    ASSERT_EQ(loaded["numentries"], 2);
    EXPECT_EQ(loaded["Player0"], "Bea");
    EXPECT_EQ(loaded["Player1"], "Ana");
}

// Hostile clients ------------------------------------------------------------------------------

TEST(ScoreServer, LiesAreRefusedAndNothingEntersABoard) {
    ServerGame game;
    // The limit is set before reset because reset builds the service from the settings. It also
    // keeps the cases that never end short, and its number appears in one of the expected reasons.
    game.settings.verify.maxFrames = 3000;
    game.reset();
    const auto ana = game.signIn();
    // One ticket serves the whole table, and the matches go out through post. postMatch would ask
    // for a ticket and overwrite the ticket and hand-off fields that several rows forge.
    const json real = ServerGame::ticketed(recordedMatch("Nivel2", 1), game.ticket(ana, "Nivel2", 1));
    const std::string input = real["input"];
    struct Case {
        const char* name;
        json match;
        int status;
        std::string reason;  // the start of it
    };
    // Each row starts from a fresh copy of the real match and changes one field, so the reason it
    // meets belongs to that field. The ticketed match has no seed, so the row that sets one adds
    // it.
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
    json extraKey = real["handoff"];
    // Despite its name this is the ticket's hand-off with one value missing, which the server must
    // notice as well as values that were changed.
    extraKey.erase("mision3");
    // The expected reason is built from the true score with the exact formatter, so it names what
    // the replay came to and not the forged score, which is 10 higher.
    const std::string score = platform::formatRealExact(real["score"].get<double>());
    const Case cases[] = {
        {"a forged score", with("score", real["score"].get<double>() + 10), 422,
         "the match replays to " + score + " points, not"},
        // A board touch a cell aside lights another group, and the match goes another way.
        {"one touch moved", with("input", moveTouch(input, 2, 64)), 422,
         "the match did not end within 3000 frames"},
        {"the match of another board", with("board", "Nivel3"), 422,
         "the ticket is for Nivel2, not Nivel3"},
        {"another version", with("version", "0.0.1"), 422, "the match was played by version 0.0.1"},
        {"no board of the game", with("board", "Nivel99"), 422, "the ticket is for Nivel2, not Nivel99"},
        {"a seed of its own", with("seed", 2), 422, "the seed is not the ticket's"},
        {"no ticket", without("ticket"), 400, "the match has no text \"ticket\""},
        {"a ticket never dealt", with("ticket", "0123456789abcdef0123456789abcdef"), 422,
         "unknown ticket"},
        {"an edited hand-off", with("handoff", json{{"objetivoPuntos", 1}}), 422,
         "the hand-off value objetivoPuntos is not the ticket's"},
        {"a hand-off short of a value", with("handoff", extraKey), 422,
         "the hand-off lacks the value mision3"},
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const server::Response r = game.post(ana, c.match);
        EXPECT_EQ(r.status, c.status) << r.body;
        const std::string reason = json::parse(r.body).value("reason", "");
        // Just the start of the reason is compared, as some rows give a prefix: "input:1:" stands
        // for whatever the parser says about the first line of input.
        EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << reason;
    }
    EXPECT_EQ(game.storage->countMatches(ana.id), 0);
    EXPECT_EQ(game.entriesOnBoards(), 0);
    // The untouched match is posted last, since it spends the ticket the rows share. Its success
    // also shows that the match was good and that each refusal above came from the one field
    // changed.
    EXPECT_EQ(game.post(ana, real).status, 200) << "a refused post leaves its ticket unspent";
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
    // The first body is both too large and broken JSON, and the 413 shows that its size is judged
    // before it is parsed. The rows that fail on the player or the token share one reason, which
    // does not tell which of the two was wrong.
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
    // The refused rename must leave the name as it was, so the stored player is looked up and not
    // just the answer.
    EXPECT_EQ(game.storage->player(ana.id)->name, "Ana");
    EXPECT_EQ(game.entriesOnBoards(), 0);
}

TEST(ScoreServer, DeeplyNestedJsonWithinTheBoundIsRefusedWithoutHarm) {
    ServerGame game;
    const auto ana = game.signIn();
    // The two halves make 2 * depth characters, at most the limit less 16. The longest body wraps
    // them in 6 more, so it stays 10 under and is refused for its content, not its size. With a
    // limit of 4096, depth is 2040 and the three bodies have 4080, 4080 and 4086 characters.
    const size_t depth = game.settings.maxBodyBytes / 2 - 8;
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    // The bodies are balanced brackets, brackets that are never closed, and the balanced ones
    // inside an object. A parser or a later step that called itself once per level could run out
    // of stack here, which would end the whole test program and not just fail a check.
    for (const std::string& body : {nested, std::string(2 * depth, '['), "{\"a\":" + nested + "}"}) {
        const server::Response r = game.call("POST", "/v1/matches", body, ana.auth());
        EXPECT_EQ(r.status, 400) << r.body;
    }
    EXPECT_EQ(game.entriesOnBoards(), 0);
}

// Every board of one player, as the load answers them.
json boardsOf(ServerGame& game) {
    // A null json turns into an object at the first assignment by key, so no setup is needed. Two
    // results can be compared as a whole to show that nothing on the boards has moved in between.
    json out;
    for (const std::string* id : {&game.ids.lbCampaign, &game.ids.lbCompetition, &game.ids.lbChallenge, &game.ids.lbRank})
        out[*id] = game.load(*id);
    return out;
}

TEST(ScoreServer, ATicketCountsOnceWhateverThePostSaysAndWhoeverPostsIt) {
    ServerGame game;
    const auto ana = game.signIn("Ana");
    const auto eve = game.signIn("Eve");
    const json match = ServerGame::ticketed(recordedMatch("Competicion1", 1),
                                            game.ticket(ana, "Competicion1", 1));
    // The target has to be 0, because the recording was played against a record of 0. The list
    // also shows which values this board hands over, which the refusals below depend on.
    ASSERT_EQ(match["handoff"], (json{{"numTipo", 60}, {"objetivoPuntos", 0}}));
    // A key the hand-off already has is changed and any other is added, so the same helper makes
    // both wrong values and values the board does not have.
    auto withHandoff = [&](const char* key, double value) {
        json m = match;
        m["handoff"][key] = value;
        return m;
    };
    // Before the match counts, a hand-off other than the ticket's is refused.
    for (int target = 1; target <= 9; ++target) {
        const server::Response r = game.post(ana, withHandoff("objetivoPuntos", target));
        EXPECT_EQ(r.status, 422);
        EXPECT_EQ(json::parse(r.body)["reason"], "the hand-off value objetivoPuntos is not the ticket's 0");
    }
    // The value is 0, yet it is refused, because this board hands over no mision1: an extra key is
    // turned down for being there, whatever it holds.
    EXPECT_EQ(json::parse(game.post(ana, withHandoff("mision1", 0)).body)["reason"],
              "the board's hand-off has no value mision1");
    // A thief who took the match off the wire gets nothing, and takes nothing from Ana.
    const server::Response stolen = game.post(eve, match);
    EXPECT_EQ(stolen.status, 403);
    EXPECT_EQ(json::parse(stolen.body)["reason"], "the ticket is another player's");
    // Ana posts after the thief's attempt, so this also shows that a refused post by another
    // player leaves her ticket open.
    ASSERT_EQ(game.post(ana, match).status, 200);
    // Taken right after the one match that counts; the later posts are measured against this
    // picture of the four boards.
    const json boards = boardsOf(game);

    // Once it counted: the same post, another language, extra keys, other targets, and the
    // match posted by another player, under Ana's ticket or a ticket of the thief's own.
    std::vector<std::pair<const char*, json>> again = {{"the same post", match}};
    json es = match;
    es["lang"] = "es";
    again.emplace_back("in Spanish", es);
    for (const char* key : {"mision1", "cantMision1", "mision2", "cantMision3"})
        again.emplace_back(key, withHandoff(key, 0));
    for (int target = 0; target <= 9; ++target) again.emplace_back("a target", withHandoff("objetivoPuntos", target));
    for (const auto& [name, body] : again) {
        SCOPED_TRACE(name);
        const server::Response r = game.post(ana, body);
        // The answer is 409 even for hand-offs that got 422 before the match counted, such as a
        // target of 5. A spent ticket is therefore noticed before the hand-off is compared, and no
        // variation of the post gets round it.
        EXPECT_EQ(r.status, 409);
        EXPECT_EQ(json::parse(r.body)["reason"], "this ticket has counted already");
    }
    EXPECT_EQ(game.post(eve, match).status, 403);
    // ticketed puts Eve's ticket and hand-off in place of Ana's. That ticket has seed 7, while the
    // input was recorded on seed 1.
    const json own = ServerGame::ticketed(match, game.ticket(eve, "Competicion1", 7));
    const server::Response r = game.post(eve, own);
    EXPECT_EQ(r.status, 422) << "another seed deals another board";
    // The check stops at the start of the reason, because the foreign input may either fail to end
    // the match or end it at another score, and both reasons begin this way.
    EXPECT_EQ(json::parse(r.body).value("reason", "").rfind("the match ", 0), 0u) << r.body;

    EXPECT_EQ(boardsOf(game), boards);
    EXPECT_EQ(game.storage->countMatches(ana.id), 1);
    EXPECT_EQ(game.storage->countMatches(eve.id), 0);
    EXPECT_EQ(game.load(game.ids.lbRank)["numentries"], 1);
    EXPECT_EQ(game.load(game.ids.lbRank)["Score0"],
              progress::levelForExperience(match["score"].get<double>()))
        << "one match's experience";
}

TEST(ScoreServer, ATicketDealsTheBoardsOwnHandoffAndTheSameDealUntilItCounts) {
    ServerGame game;
    const auto ana = game.signIn("Ana");
    // The seed passed to ticket counts just when a new ticket is dealt; an open one comes back
    // with its own seed. The different seeds in this test therefore tell a new deal from a
    // repeated one.
    const json first = game.ticket(ana, "Nivel2", 11);
    EXPECT_EQ(first["board"], "Nivel2");
    EXPECT_EQ(first["seed"], 11);
    EXPECT_EQ(first["ticket"].get<std::string>().size(), 32u);
    std::map<std::string, double> catalogue;
    // The expected values come from the game's own hand-off for the board with a record of 0, so
    // the ticket is held to what the board itself would be given.
    ASSERT_TRUE(menus::handoffValues("Nivel2", 0, catalogue));
    EXPECT_EQ(first["handoff"], json(catalogue));
    // Each mission takes two values, its kind and its amount, so the count is 2 + 3 * 2 = 8.
    EXPECT_EQ(first["handoff"].size(), 8u) << "the target, the amount and three missions";
    // Asking again deals no other board.
    EXPECT_EQ(game.ticket(ana, "Nivel2", 12), first);
    EXPECT_NE(game.ticket(ana, "Nivel3", 13)["ticket"], first["ticket"]);
    EXPECT_EQ(game.ticket(ana, "Desafio4", 14)["handoff"], (json{{"objetivoPuntos", 0}}));

    const server::Response posted = game.postMatch(ana, recordedMatch("Competicion1", 1));
    ASSERT_EQ(posted.status, 200) << posted.body;
    const json next = game.ticket(ana, "Competicion1", 15);
    EXPECT_EQ(next["seed"], 15) << "a ticket that counted is not dealt again";
    EXPECT_EQ(next["handoff"]["objetivoPuntos"], json::parse(posted.body)["score"])
        << "a competition's target is the best score proved on it";
    const auto bea = game.signIn("Bea");
    // The target belongs to the player: Ana's proved score on this board does not raise Bea's,
    // which is still 0.
    EXPECT_EQ(game.ticket(bea, "Competicion1", 16)["handoff"]["objetivoPuntos"], 0);

    struct Case {
        const char* name;
        std::string body;
        int status;
        const char* reason;
    };
    const Case cases[] = {
        {"no board", "{}", 400, "the ticket needs a board"},
        {"a board that is no text", R"({"board": 2})", 400, "the ticket needs a board"},
        {"no board of the game", R"({"board": "Nivel99"})", 422, "unknown board 'Nivel99'"},
        {"a scene that is no board", R"({"board": "Inicio"})", 422, "unknown board 'Inicio'"},
        {"no JSON", "board", 400, "the body is no JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const server::Response r = game.call("POST", "/v1/tickets", c.body, ana.auth());
        EXPECT_EQ(r.status, c.status) << r.body;
        EXPECT_EQ(json::parse(r.body)["reason"], c.reason);
    }
    EXPECT_EQ(game.call("POST", "/v1/tickets", R"({"board": "Nivel2"})").status, 401);
}

TEST(ScoreServer, ATicketExpiresAfterADay) {
    ServerGame game;
    std::int64_t now = 1'800'000'000;
    // The clock reads now by reference, so changing the variable moves the server's time between
    // requests. It is set on the current service; a later reset would build a new one without it.
    game.service->setClock([&] { return now; });
    const auto ana = game.signIn("Ana");
    const json t = game.ticket(ana, "Nivel2", 1);
    EXPECT_EQ(t["expires"], now + 24 * 3600);
    const json match = ServerGame::ticketed(recordedMatch("Nivel2", 1), t);
    // One second past the expiry, so the post is late by the smallest step the clock has.
    now += 24 * 3600 + 1;
    const server::Response late = game.post(ana, match);
    EXPECT_EQ(late.status, 422);
    EXPECT_EQ(json::parse(late.body)["reason"], "the ticket has expired");
    EXPECT_NE(game.ticket(ana, "Nivel2", 2)["ticket"], t["ticket"]) << "a new day, a new deal";
    EXPECT_EQ(game.entriesOnBoards(), 0);
    // An open ticket with less than two hours left is not dealt again.
    const json morning = game.ticket(ana, "Nivel4", 4);
    now += 22 * 3600;
    // After 22 of its 24 hours the ticket has exactly 7200 seconds left and is still dealt again.
    // One second later it has 7199, and a new one takes its place.
    EXPECT_EQ(game.ticket(ana, "Nivel4", 5), morning);
    now += 1;
    EXPECT_NE(game.ticket(ana, "Nivel4", 5)["ticket"], morning["ticket"]);
    // Long after, the old ticket is forgotten.
    now += 2 * 24 * 3600;
    // The old ticket is looked up after another has been dealt at the later time; moving the clock
    // does nothing by itself, since the server reads it while it handles a request.
    game.ticket(ana, "Nivel3", 3);
    EXPECT_FALSE(game.storage->ticket(t["ticket"]));
}

// A database as the server left it before tickets and expiring tokens: its players keep their
// tokens, which count as renewed at the upgrade, its matches still count, and tickets work.
TEST(ScoreServer, AnOlderSqliteDatabaseIsUpgradedInPlace) {
    // The database has to be a file, because it is written here through SQLite directly and then
    // opened twice by the storage; one in memory would be gone with its connection.
    TempFolder folder;
    const std::string path = folder.file("old.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const char* const kOldSchema = R"(
CREATE TABLE players (id TEXT PRIMARY KEY, token_hash TEXT NOT NULL, name TEXT NOT NULL);
CREATE TABLE matches (
  id INTEGER PRIMARY KEY AUTOINCREMENT, player TEXT NOT NULL, board TEXT NOT NULL,
  fingerprint TEXT NOT NULL UNIQUE, puntos REAL NOT NULL, estrellas REAL NOT NULL,
  experience REAL NOT NULL);
CREATE TABLE entries (
  board TEXT NOT NULL, player TEXT NOT NULL, score REAL NOT NULL, reached INTEGER NOT NULL,
  PRIMARY KEY (board, player));
INSERT INTO players VALUES ('100000000000001', 'hash', 'Ana');
INSERT INTO matches (player, board, fingerprint, puntos, estrellas, experience)
  VALUES ('100000000000001', 'Desafio1', 'old', 900, 0, 900);
)";
    ASSERT_EQ(sqlite3_exec(db, kOldSchema, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // The connection is closed before the storage opens the same file, so the upgrade does not
    // meet a handle still in use.
    sqlite3_close(db);

    const auto before = std::chrono::system_clock::now();
    // The first opening changes the old tables; the second finds them changed already and must
    // neither fail nor lose or double the rows.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "upgraded" : "opened again");
        const std::unique_ptr<server::Storage> storage = server::openStorage("sqlite:" + path);
        const auto ana = storage->player("100000000000001");
        ASSERT_TRUE(ana);
        EXPECT_EQ(ana->tokenHash, "hash");
        // The time is cut to whole seconds and one more is allowed, so a renewal in the same
        // second as the start of the test passes.
        EXPECT_GE(ana->tokenRenewed, std::chrono::duration_cast<std::chrono::seconds>(
                                         before.time_since_epoch()).count() - 1);
        EXPECT_EQ(storage->countMatches(ana->id), 1);
        EXPECT_EQ(storage->bestScore(ana->id, "Desafio1"), 900);
        // The ticket's id carries the number of the opening, "t0" and then "t1", because the first
        // is still in the file when the second is added.
        const server::TicketRecord t{"t" + std::to_string(opening), ana->id, "Desafio1", 5, "{}", 10, false};
        EXPECT_TRUE(storage->addTicket(t, 0));
        EXPECT_EQ(storage->ticket(t.id)->seed, 5u);
    }
}

// Tokens ---------------------------------------------------------------------------------------

TEST(ScoreServer, ATokenExpiresUnlessUsedAndANewTokenRevokesTheOld) {
    ServerGame game;
    std::int64_t now = 1'800'000'000;
    game.service->setClock([&] { return now; });
    const std::int64_t day = 24 * 3600;
    const server::Response signedIn = game.call("POST", "/v1/players", R"({"name": "Ana"})");
    EXPECT_EQ(json::parse(signedIn.body)["expires"], now + 90 * day);
    const json p = json::parse(signedIn.body);
    // The player is put together from the raw answer, as signIn keeps the id, token and name but
    // drops the expiry checked above.
    ServerGame::Player ana{p["player"], p["token"], "Ana"};
    const std::string ask = json{{"leaderboard", game.ids.lbRank}}.dump();
    // Asking for a score needs a token, so its status tells whether the token is good. A
    // successful call is also a use of it and moves its expiry, which the steps below count on.
    auto status = [&](const ServerGame::Player& who) {
        return game.call("POST", "/v1/scores", ask, who.auth()).status;
    };
    // Used within 90 days, it lasts 90 days from that use.
    now += 89 * day;
    EXPECT_EQ(status(ana), 200);
    // The second stretch ends 178 days after sign-in. The token passes just because its use on day
    // 89 gave it another 90 days, to day 179.
    now += 89 * day;
    EXPECT_EQ(status(ana), 200);

    const server::Response renewed = game.call("POST", "/v1/players/token", "", ana.auth());
    ASSERT_EQ(renewed.status, 200) << renewed.body;
    const json r = json::parse(renewed.body);
    EXPECT_EQ(r["player"], ana.id);
    EXPECT_EQ(r["expires"], now + 90 * day);
    const ServerGame::Player fresh{ana.id, r["token"], "Ana"};
    EXPECT_NE(fresh.token, ana.token);
    EXPECT_EQ(status(fresh), 200);
    const server::Response old = game.call("POST", "/v1/scores", ask, ana.auth());
    EXPECT_EQ(old.status, 401);
    EXPECT_EQ(json::parse(old.body)["reason"], "wrong player or token");

    // The new token was last used just above, at the same clock time as its renewal, so this is
    // one second beyond its 90 days. The reason now differs from that of the revoked token: the
    // player is told to sign in again.
    now += 90 * day + 1;
    const server::Response expired = game.call("POST", "/v1/scores", ask, fresh.auth());
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(json::parse(expired.body)["reason"], "the token has expired; sign in again");
    EXPECT_EQ(game.call("POST", "/v1/players/token", "", fresh.auth()).status, 401)
        << "an expired token gets no new one";
}

TEST(ScoreServer, ABareScoreIsARequestToRecomputeNeverAValue) {
    ServerGame game;
    const auto ana = game.signIn();
    for (const std::string* board :
         {&game.ids.lbCampaign, &game.ids.lbCompetition, &game.ids.lbChallenge, &game.ids.lbRank}) {
        // The request claims 999999 on a board where Ana has proved nothing, and the answer must
        // be 0 and unproved, not an echo of the claim.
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
    // The same claim after a proved match returns what the board itself shows, so both requests
    // work from the same proved result.
    EXPECT_EQ(json::parse(r.body)["score"], game.load(game.ids.lbCampaign)["Score0"]);
}

TEST(ScoreServer, ReplaysThatCrashOrHangTakeDownOnlyTheirWorker) {
    ServerGame game;
    // One second keeps the hanging case short, and the number shows up in its expected reason. It
    // must be set before reset, which builds the service from it.
    game.settings.verify.wallSeconds = 1;
    game.reset();
    const auto ana = game.signIn();
    struct Case {
        const char* name;
        std::function<server::ReplayResult(const server::MatchPost&)> job;
        const char* reason;
    };
    // The jobs fail in three ways: ended by a signal, never returning, and leaving by an
    // exception. pause sleeps and uses next to no CPU, so a CPU bound alone would not stop the
    // hang; the limit on wall time has to.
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
        // A failed replay leaves the ticket open, so each round gets the same ticket with seed 1
        // again. Another seed here would make postMatch report that a ticket was already open.
        const server::Response r = game.postMatch(ana, recordedMatch("Nivel2", 1));
        EXPECT_EQ(r.status, 422);
        EXPECT_EQ(json::parse(r.body)["reason"], c.reason);
    }
    EXPECT_EQ(game.entriesOnBoards(), 0);
    // The real replay is put back in the same service, so the last post shows that this instance
    // still works after the failures, not a freshly built one.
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
    // These three use up Ana's own allowance and bring the address to four, counting the sign-in.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(game.call("POST", "/v1/scores", ask, ana.auth()).status, 200);
    // The refused request still counts against the address: 1 + 3 + 1 = 5. Its reason names the
    // player, whose limit of 3 is reached while the address has one request left.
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
    // A load without a range is answered as well. The ranges refused start below 1, end before
    // they start, reach past 100 or are no number; an unknown board is 404 and not 400.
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
    // A known board with no entries still answers with its ids and a count of 0, so the loader
    // gets the usual shape and no error.
    EXPECT_EQ(game.load(game.ids.lbChallenge),
              json::parse(R"({"id":1004,"leaderboardid":")" + game.ids.lbChallenge +
                          R"(","numentries":0})"));
}

// The page ------------------------------------------------------------------------------------

TEST(ScoreServer, ThePageShowsTheBoardsInTheGamesLanguage) {
    ServerGame game;
    // The markup is kept in the name, which is 15 characters long and so within the limit; it is
    // made harmless when the page is written, not when the player signs in.
    const auto p = game.signIn("<b>Ana</b> & co");
    ASSERT_EQ(game.postMatch(p, recordedMatch("Nivel2", 1)).status, 200);
    struct Case {
        std::string query, accept;
        std::vector<std::string> shown;
    };
    // The language comes from the query, else from the browser's header, else it is English.
    // Nivel2 is the one board played, so the competitions and challenges are empty and show the
    // line for a board with no one on it.
    const Case cases[] = {
        {"?lang=es", "", {"<html lang=\"es\">", "Campaña", "Competiciones", "Desafíos", "Nadie todavía."}},
        {"", "es-ES,es;q=0.9", {"<html lang=\"es\">", "Campaña"}},
        {"", "", {"<html lang=\"en\">", "Campaign", "Competitions", "Challenges", "No one yet."}},
    };
    for (const Case& c : cases) {
        // The request is built by hand because ServerGame::call has no parameter for the accepted
        // language.
        server::Request r;
        r.method = "GET";
        r.path = "/leaderboards";
        // The first six characters are "?lang=", so "?lang=es" leaves "es". A query with another
        // key or a second pair would not be split correctly by this.
        if (!c.query.empty()) r.query["lang"] = c.query.substr(6);
        r.acceptLanguage = c.accept;
        const server::Response page = game.service->handle(r);
        EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
        for (const std::string& s : c.shown) EXPECT_NE(page.body.find(s), std::string::npos) << s;
        // The escaped name must be there and the raw tag must not. Checking just that the tag is
        // absent would also pass on a page that left the player out.
        EXPECT_NE(page.body.find("&lt;b&gt;Ana&lt;/b&gt; &amp; co"), std::string::npos);
        EXPECT_EQ(page.body.find("<b>Ana"), std::string::npos);
        EXPECT_NE(page.body.find("name=\"viewport\""), std::string::npos);
    }
}

}  // namespace
}  // namespace vorlen::testing
