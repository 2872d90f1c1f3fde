// The score server on loopback through HTTP, and its load answer read by the game's own
// leaderboard loader into players.tyl.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "menus/game_setup.hpp"
#include "menus/player_name.hpp"
#include "menus/ranking.hpp"
#include "platform/game_services.hpp"
#include "platform/http_services.hpp"
#include "platform/dump.hpp"
#include "platform/ini_file.hpp"
#include "platform/input.hpp"
#include "platform/runner.hpp"
#include "platform/runner_host.hpp"
#include "platform/web.hpp"
#include "progress/save_file.hpp"
#include "server/accounts.hpp"
#include "server/http.hpp"
#include "http_server.hpp"
#include "server_game.hpp"
#include "temp_folder.hpp"
#include "menu_game.hpp"
#include "name_taps.hpp"
#include "test_game.hpp"

namespace vorlen::testing {
namespace {

// The fields of a JSON answer as the game's services hand them over: texts and numbers.
platform::ServicesAnswer servicesAnswer(const json& j) {
    platform::ServicesAnswer answer;
    for (const auto& [key, value] : j.items()) {
        // Values that are neither text nor number (booleans, nulls, nested objects) match neither
        // branch and are dropped. Whole numbers become doubles, so an entry count of 3 arrives as
        // 3.0.
        if (value.is_string()) answer.fields[key] = value.get<std::string>();
        else if (value.is_number()) answer.fields[key] = value.get<double>();
    }
    return answer;
}

// Walks one player through the whole exchange in the order the server needs: an account first,
// whose id and token make the Authorization header, then a ticket, then the match that carries it.
// The board and the page are read last, without credentials.
TEST(ScoreServerHttp, AMatchGoesInOverHttpAndHugeBodiesStayOut) {
    HttpServer server;
    httplib::Client client("127.0.0.1", server.port);
    auto signIn = client.Post("/v1/players", R"({"name":"Ana"})", "application/json");
    ASSERT_TRUE(signIn);
    ASSERT_EQ(signIn->status, 201);
    const json p = json::parse(signIn->body);
    const httplib::Headers auth = {
        {"Authorization", "Bearer " + p["player"].get<std::string>() + "." + p["token"].get<std::string>()}};

    // 100 * 1024 is 102400 bytes, over the 65536 that HttpServer sets when built without
    // arguments. The body is blanks and no JSON, so the reason checked below shows that the size
    // was refused, not the content.
    auto huge = client.Post("/v1/matches", auth, std::string(100 * 1024, ' '), "application/json");
    ASSERT_TRUE(huge) << "the server answers a body over its bound";
    EXPECT_EQ(huge->status, 413);
    EXPECT_EQ(json::parse(huge->body)["reason"], "the body is too large");

    // Fixes the seed that the next ticket deals to 1, the seed the recorded match below was played
    // with. With another seed the server would replay the recorded input on a different deal.
    server.game.service->setSeeds([] { return std::uint64_t{1}; });
    auto ticket = client.Post("/v1/tickets", auth, R"({"board":"Desafio1"})", "application/json");
    ASSERT_TRUE(ticket);
    ASSERT_EQ(ticket->status, 200) << ticket->body;
    const json match = ServerGame::ticketed(recordedMatch("Desafio1", 1), json::parse(ticket->body));
    auto posted = client.Post("/v1/matches", auth, match.dump(), "application/json");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200) << posted->body;
    // Exactly one entry: the match accepted above counts, and the oversized post has left nothing
    // on the board.
    auto loaded = client.Get("/v1/leaderboards/" + server.game.ids.lbChallenge + "?first=1&last=50");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(json::parse(loaded->body)["numentries"], 1);
    auto page = client.Get("/leaderboards?lang=es");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("Ana"), std::string::npos);
}

// Uses ServerGame directly, with no port or thread: the answer is made by the service, converted
// by servicesAnswer and handed to the room's object by hand. What is tested is therefore the
// agreement on field names and types between the server's answer and the game's loader.
TEST(ScoreServerHttp, TheGamesLoaderCachesTheNamesTheServerAnswers) {
    ServerGame server;
    // Three players with a match each, on different seeds, so that the board has three rows. One
    // name has letters outside ASCII, which must come through the JSON and the cache file
    // unchanged.
    for (const auto& [name, seed] : {std::pair{"Ana", 1}, {"Ñandú", 2}, {"Cai", 3}})
        ASSERT_EQ(server.postMatch(server.signIn(name), recordedMatch("Desafio1", seed)).status, 200);
    const json loaded = server.load(server.ids.lbChallenge);

    TestGame game;
    menus::registerTypes(game.types);
    game.scene("Inicio");
    menus::defineRanking(game.scene("RoomPuntos"));
    game.services.isAvailable = false;  // the answer is the server's, handed over by the test
    platform::Runtime& rt = game.start("RoomPuntos");
    rt.first<menus::comprobarLeaderBoards>()->onServicesAnswer(servicesAnswer(loaded));
    game.frame();
    EXPECT_EQ(game.state.numentries, 3);
    EXPECT_EQ(progress::readLeaderboardCache(game.saves).size(), 3u);
    std::vector<std::string> names;
    // The answer numbers its rows from 0 (Player0, Player1, Player2). Comparing whole vectors
    // checks the order of the cached names as well as their spelling.
    for (int i = 0; i < 3; ++i) names.push_back(loaded["Player" + std::to_string(i)]);
    EXPECT_EQ(progress::readLeaderboardCache(game.saves), names);
    EXPECT_EQ(game.state.playerscore[0], loaded["Score0"].get<double>());
    // The id travels as text but is compared as a number with what the game state holds. A double
    // keeps whole numbers exactly up to 2^53, about 9.0e15, so a 15-digit id loses nothing.
    EXPECT_EQ(game.state.playerid[1], std::stod(loaded["Playerid1"].get<std::string>()));
}

// The time as services.ini keeps it: seconds since 1970.
std::string secondsNow() {
    // Whole seconds in plain digits, without a fraction, so the text can also be read back with
    // stoll, as the test of the month-old token does.
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
}

// Waits (at most a few seconds) for what the services' own thread does.
bool waitFor(const std::function<bool()>& done) {
    // 500 turns of 10 ms make about 5 seconds, plus the time spent in the condition itself. The
    // condition runs on the calling thread and is not called again once it has returned true, so
    // callers can let it collect answers or advance frames.
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look after the final sleep, so that something finished during those 10 ms still
    // counts.
    return done();
}

// Follows one services object from an empty folder to a kept account. Its requests are done on a
// thread of its own, so each step waits for the visible result of the one before; going on at once
// would test a state not yet reached.
TEST(GameServicesOnTheServer, SignInKeepsTheTokenBesideTheSettingsAndLoadsAnswerOnTheLoop) {
    HttpServer server;
    TempFolder folder;
    platform::RecordingWebPages web;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port);
    // The address is given with a slash at its end. The page opened near the end of this test is
    // expected with a single slash before "leaderboards", so the services have to join the two
    // without doubling it.
    platform::HttpServices services(url + "/", folder.file("services.ini"), web,
                                    [] { return std::string("es"); }, "Ana");
    ASSERT_TRUE(waitFor([&] { return services.available(); })) << services.lastProblem();
    EXPECT_FALSE(services.signedIn());
    services.signIn();
    ASSERT_TRUE(waitFor([&] { return services.signedIn(); })) << services.lastProblem();

    platform::IniDocument kept;
    ASSERT_TRUE(kept.load(folder.file("services.ini")));
    // The id and token are taken from the file rather than from the services object. Posting a
    // match with them straight to the service then proves that what was written to disk really
    // signs the player in.
    const std::string id = kept.text("player", "id", ""), token = kept.text("player", "token", "");
    EXPECT_EQ(server.game.storage->player(id)->name, "Ana");
    EXPECT_EQ(server.game.postMatch({id, token, "Ana"}, recordedMatch("Desafio1", 1)).status, 200);

    // Posted before the board is asked for, so that a server that took this bare score would show
    // 999999 in Score0. The check below expects the score of the recorded match instead.
    services.postScore(server.game.ids.lbChallenge, 999999);
    services.loadEntries(server.game.ids.lbChallenge, 1, 50);
    std::vector<platform::ServicesAnswer> answers;
    ASSERT_TRUE(waitFor([&] {
        // Answers taken are gone from the services, so they are gathered in a vector that outlives
        // each turn of the wait.
        for (auto& a : services.takeDueAnswers()) answers.push_back(std::move(a));
        return !answers.empty();
    }));
    // Nothing has been taken from the services before, so this also requires that neither the
    // sign-in nor the bare score leaves an answer ahead of the board's.
    const platform::ServicesAnswer& a = answers.front();
    EXPECT_EQ(a.real("id"), platform::kAnswerLeaderboardLoaded);
    EXPECT_EQ(a.text("leaderboardid"), server.game.ids.lbChallenge);
    EXPECT_EQ(a.real("numentries"), 1);
    EXPECT_EQ(a.text("Player0"), "Ana");
    EXPECT_EQ(a.real("Score0"), recordedMatch("Desafio1", 1)["score"].get<double>())
        << "the proved score, not the one posted bare";
    EXPECT_EQ(services.lastProblem(), "");

    services.showLeaderboards();
    EXPECT_EQ(web.opened, (std::vector<std::string>{url + "/leaderboards?lang=es"}));

    // A second object on the same file, as after a restart. It is asked at once, with no wait, so
    // the token must have been read by the time the constructor returns.
    platform::HttpServices again(url, folder.file("services.ini"), web, {}, "Bea");
    EXPECT_TRUE(again.signedIn()) << "the token kept signs the player in at start";
}

// A token last changed a month ago, or never, is changed for a new one as the game starts; the
// old one stops working and the new one is kept. A token changed lately stays.
TEST(GameServicesOnTheServer, TheGameChangesAMonthOldTokenByItselfAndKeepsTheNewOne) {
    HttpServer server;
    const std::string ask = json{{"leaderboard", server.game.ids.lbRank}}.dump();
    const std::string today = secondsNow();
    // 30 * 24 * 3600 is 2592000 seconds; one more puts the token just past thirty days, the
    // nearest case to the limit that must still be renewed.
    const std::string month = std::to_string(std::stoll(today) - 30 * 24 * 3600 - 1);
    // Four states of the file: no date at all, a date of 0, just over a month old, and now. The
    // first three are due for a new token and the last is not.
    for (const std::string& renewed : {std::string(), std::string("0"), month, today}) {
        SCOPED_TRACE("renewed=" + renewed);
        // Each round signs in afresh, so a token replaced in one round has no bearing on the next.
        const ServerGame::Player ana = server.game.signIn("Ana");
        TempFolder data;
        const std::string kept = data.file(platform::kServicesFile);
        platform::IniDocument file;
        file.setText("player", "id", ana.id);
        file.setText("player", "token", ana.token);
        // The empty case leaves the key out of the file instead of writing an empty value, as in a
        // file that has no date of renewal.
        if (!renewed.empty()) file.setText("player", "renewed", renewed);
        ASSERT_TRUE(file.save(kept));
        platform::RecordingWebPages web;
        platform::HttpServices services("http://127.0.0.1:" + std::to_string(server.port), kept,
                                        web, {}, "Ana");
        ASSERT_TRUE(waitFor([&] { return services.available(); })) << services.lastProblem();
        // A request after the check: its answer comes once the token is settled.
        services.postScore(server.game.ids.lbRank, 0);
        services.loadEntries(server.game.ids.lbRank, 1, 50);
        ASSERT_TRUE(waitFor([&] { return !services.takeDueAnswers().empty(); }));
        EXPECT_EQ(services.lastProblem(), "");
        ASSERT_TRUE(file.load(kept));
        const std::string token = file.text("player", "token", "");
        const bool due = renewed != today;
        EXPECT_EQ(token != ana.token, due);
        // The date must change exactly when the token does. A new token under the old date would
        // be due again at the next start.
        EXPECT_EQ(file.text("player", "renewed", "") != renewed, due);
        // The token now in the file has to work in all four cases, whether it was replaced or left
        // alone.
        const ServerGame::Player now{ana.id, token, "Ana"};
        EXPECT_EQ(server.game.call("POST", "/v1/scores", ask, now.auth()).status, 200);
        if (due) {
            EXPECT_EQ(server.game.call("POST", "/v1/scores", ask, ana.auth()).status, 401)
                << "the old token stops working";
        }
    }
}

// services.ini is read and written as the saves are: a byte-order mark and CRLF line ends
// read as any file's, a line that is not text is kept aside with the whole file before the
// token is written, and a link planted at the temporary's name is never written through.
TEST(GameServicesOnTheServer, TheTokenFileIsReadAndWrittenAsTheSavesAre) {
    HttpServer server;
    TempFolder folder;
    platform::RecordingWebPages web;
    const std::string file = folder.file("services.ini");
    // A byte-order mark, CRLF line ends and a note holding the byte 0xFF, which cannot occur in
    // UTF-8. The name stands before the bad line and must still be read.
    const std::string bytes = "\xEF\xBB\xBF[player]\r\nname=Bea\r\nnote=\xff\r\n";
    writeBytes(file, bytes);
    writeBytes(folder.file("victim"), "precious");
    // The link must exist before the services are made, since they may write the file from then
    // on. A write that followed it would replace the text "precious".
    std::filesystem::create_symlink(folder.file("victim"), file + ".tmp");
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port);
    platform::HttpServices services(url, file, web, {}, "Ana");
    EXPECT_EQ(services.playerName(), "Bea") << "the name kept reads through the mark and CRLF";
    ASSERT_TRUE(waitFor([&] { return services.available(); })) << services.lastProblem();
    services.signIn();
    ASSERT_TRUE(waitFor([&] { return services.signedIn(); })) << services.lastProblem();
    // The token in memory and the token on disk are waited for separately: signedIn may turn true
    // before the file has been written.
    ASSERT_TRUE(waitFor([&] {
        platform::IniDocument kept;
        return kept.load(file) && !kept.text("player", "token", "").empty();
    }));
    // The copy is compared byte for byte, mark and CRLF included, so setting the file aside must
    // not tidy it.
    EXPECT_EQ(readBytes(file + ".bad"), bytes);
    EXPECT_EQ(readBytes(folder.file("victim")), "precious");
    // symlink_status looks at the name itself and does not follow a link. A link moved into place
    // as services.ini would therefore fail here, even if it pointed to a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    const std::string after = readBytes(file);
    // find_first_of looks for any one of the three bytes: a carriage return, the start of the mark
    // or the bad byte. None may be left in the rewritten file.
    EXPECT_EQ(after.find_first_of("\r\xEF\xFF"), std::string::npos) << after;
    platform::IniDocument kept;
    ASSERT_TRUE(kept.load(file));
    EXPECT_EQ(kept.text("player", "name", ""), "Bea");
}

TEST(GameServicesOnTheServer, AServerThatDoesNotAnswerLeavesTheServicesUnavailable) {
    TempFolder folder;
    platform::RecordingWebPages web;
    platform::HttpServices services("http://127.0.0.1:1", folder.file("services.ini"), web, {}, "Ana");
    // Waits for the reported problem and not for available() to be false, which could also hold
    // before the first attempt has been made and would prove nothing.
    ASSERT_TRUE(waitFor([&] { return !services.lastProblem().empty(); }));
    EXPECT_FALSE(services.available());
    services.signIn();
    services.postScore("vorlen_challenge", 10);
    services.loadEntries("vorlen_challenge", 1, 50);
    services.showLeaderboards();
    // There is no event to wait for when nothing should happen, so the services' thread gets a
    // moment in which a wrong answer, sign-in or file could still appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(services.signedIn());
    EXPECT_TRUE(services.takeDueAnswers().empty());
    EXPECT_TRUE(web.opened.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.file("services.ini")));
}

// The answers of the services to renames, as they come on the loop.
std::vector<platform::ServicesAnswer> renameAnswers(platform::HttpServices& services) {
    // Answers of other kinds taken on the way are discarded, so a test that needs those too cannot
    // use this helper. If none comes in time the vector is returned empty, which is why callers
    // first assert its size.
    std::vector<platform::ServicesAnswer> answers;
    waitFor([&] {
        for (auto& a : services.takeDueAnswers())
            if (a.real("id") == platform::kAnswerNameChosen) answers.push_back(std::move(a));
        return !answers.empty();
    });
    return answers;
}

// The game's real ranking screen on the services of the score server: the name typed on the
// pop-up's keys goes to the server, stays in services.ini beside the token, and the board
// loaded again shows it.
TEST(GameServicesOnTheServer, TheNameTypedOnTheKeysIsKeptAndTheBoardShowsIt) {
    HttpServer server;
    const ServerGame::Player ana = server.game.signIn("Ana");
    ASSERT_EQ(server.game.postMatch(ana, recordedMatch("Desafio1", 1)).status, 200);
    TempFolder data;
    const std::string kept = data.file(platform::kServicesFile);
    platform::IniDocument file;
    file.setText("player", "id", ana.id);
    file.setText("player", "token", ana.token);
    // A fresh date keeps the token from being renewed at the start. Without it the token would be
    // changed, and the comparison with ana.token further down could not hold.
    file.setText("player", "renewed", secondsNow());
    ASSERT_TRUE(file.save(kept));
    platform::RecordingWebPages web;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port);
    platform::HttpServices services(url, kept, web, {}, "Ana");
    ASSERT_TRUE(waitFor([&] { return services.available(); })) << services.lastProblem();
    EXPECT_FALSE(services.nameChosen());

    MenuGame game;
    // The room takes its leaderboard ids from the configuration, so it needs those of this server
    // for its requests to reach the board where Ana's match stands.
    game.config = server.game.ids;
    platform::Devices devices{game.audio, game.random, game.saves, game.language, game.debug,
                              services, web, game.config, game.sprites};
    // Replaces the runtime of the fixture with one whose devices hold the real services. The
    // devices must be complete first, as the runtime is built on them.
    game.rt = std::make_unique<platform::Runtime>(game.types, game.scenes, devices, game.state);
    game.rt->start("RoomPuntos");
    game.frames(25);
    ASSERT_TRUE(game.rt->exists<menus::QmenuNombre>()) << "signed in without a chosen name";

    // 25 deletes clear any starting name of up to 25 characters, so the result does not depend on
    // what the field holds when the pop-up opens.
    std::vector<std::string> taps(25, "DEL");
    // These keys are expected to give "Luz Mar": the first letter comes out as a capital without
    // SHIFT, and the SHIFT before M holds for that one letter, as the "ar" after it is small.
    taps.insert(taps.end(), {"L", "U", "Z", "SPACE", "SHIFT", "M", "A", "R", "OK"});
    std::vector<platform::InputEvent> events;
    std::string error;
    // The taps start on the frame after the current one. Taps dated on frames that have already
    // run would not be played.
    ASSERT_TRUE(platform::parseInputScript(tapsOnNameKeys(game.rt->frameNumber() + 1, taps),
                                           "taps", events, error)) << error;
    while (game.rt->frameNumber() <= events.back().frame) game.frame(events);
    // The answers of the server come on the loop as frames go by.
    ASSERT_TRUE(waitFor([&] {
        game.frame();
        return !game.rt->exists<menus::QmenuNombre>();
    })) << services.lastProblem();
    const std::string dump = platform::dumpState(*game.rt);
    EXPECT_NE(dump.find(R"("titulo":"Nombre guardado","detalle":"Luz Mar")"), std::string::npos);

    EXPECT_EQ(server.game.storage->player(ana.id)->name, "Luz Mar");
    EXPECT_EQ(server.game.load(server.game.ids.lbChallenge)["Player0"], "Luz Mar");
    ASSERT_TRUE(file.load(kept));
    EXPECT_EQ(file.text("player", "name", ""), "Luz Mar");
    EXPECT_EQ(file.text("player", "token", ""), ana.token) << "the token stays beside it";
    // Frames have to go on inside the wait, because the second load reaches the room and its cache
    // through them.
    ASSERT_TRUE(waitFor([&] {
        game.frame();
        const auto cached = progress::readLeaderboardCache(game.saves);
        return !cached.empty() && cached[0] == "Luz Mar";
    })) << "the ranking screen loads the board again";

    platform::HttpServices again(url, kept, web, {}, "Ana");
    EXPECT_TRUE(again.nameChosen()) << "the chosen name survives a restart";
    EXPECT_EQ(again.playerName(), "Luz Mar");
}

TEST(GameServicesOnTheServer, RenamesRefusedOrUnansweredSayWhy) {
    HttpServer server;
    TempFolder folder;
    platform::RecordingWebPages web;
    platform::HttpServices services("http://127.0.0.1:" + std::to_string(server.port),
                                    folder.file("services.ini"), web, {}, "Ana");
    ASSERT_TRUE(waitFor([&] { return services.available(); })) << services.lastProblem();
    services.signIn();
    ASSERT_TRUE(waitFor([&] { return services.signedIn(); })) << services.lastProblem();

    // What the game cleans away is never sent: a name of controls only arrives empty.
    services.rename("\x01\x02");
    std::vector<platform::ServicesAnswer> answers = renameAnswers(services);
    ASSERT_EQ(answers.size(), 1u);
    // The default of -1 tells a missing field from a refusal: an answer without "accepted" would
    // read as -1 and fail. For "unavailable" the default is 0, so leaving it out means that the
    // server was reached.
    EXPECT_EQ(answers[0].real("accepted", -1), 0);
    EXPECT_EQ(answers[0].text("reason"), "the name is empty");
    EXPECT_EQ(answers[0].real("unavailable", 0), 0);
    EXPECT_FALSE(services.nameChosen());
    EXPECT_EQ(services.playerName(), "Ana");

    // Nothing is expected to listen on port 1. The rename must still be answered, with
    // "unavailable" set, or a pop-up waiting for the answer would stay open; the separate file
    // keeps this object from reading Ana's token.
    platform::HttpServices none("http://127.0.0.1:1", folder.file("other.ini"), web, {}, "Ana");
    none.rename("Bea");
    answers = renameAnswers(none);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].real("accepted", -1), 0);
    EXPECT_EQ(answers[0].real("unavailable", 0), 1);
}

// Whatever the game keeps of a typed name, the server keeps unchanged.
TEST(ScoreServerNames, WhatTheGameKeepsTheServerTakesAsItIs) {
    EXPECT_EQ(server::kNameMaxChars, platform::kPlayerNameMaxChars);
    // Blanks around a name, control and invalid bytes, a right-to-left mark, an emoji and long
    // names of one-byte and two-byte letters. The last has a blank as its 20th character, so a cut
    // there would end in a blank. Some literals are split because a hex escape takes every hex
    // digit after it: "\x01Bea" would read B, e and a as part of the number.
    const std::string typed[] = {"Ana", "  Ñandú  ", "Ana\x01" "Bea", "abcdefghijklmnopqrstuvwxyz",
                                 "ñññññññññññññññññññññññ", "\xe2\x80\xae" "anA\xff",
                                 "\xf0\x9f\x98\x80 x", "abcdefghijklmnopqrs tu"};
    for (const std::string& t : typed) {
        SCOPED_TRACE(t);
        const std::string kept = platform::cleanPlayerName(t);
        std::string name, reason;
        EXPECT_TRUE(server::cleanName(kept, name, reason)) << reason;
        EXPECT_EQ(name, kept);
    }
}

// The game itself, headless, pointed at the server: the board's match it plays is posted as it
// ends, and the server, playing it again, comes to the same score.
TEST(GameServicesOnTheServer, TheGamesOwnMatchIsProvedByTheServer) {
    HttpServer server;
    const ServerGame::Player ana = server.game.signIn("Ana");
    TempFolder data;
    // No "renewed" is written, so this token is also due for its change as the game starts, and
    // the match must be accepted all the same.
    platform::IniDocument kept;
    kept.setText("player", "id", ana.id);
    kept.setText("player", "token", ana.token);
    ASSERT_TRUE(kept.save(data.file(platform::kServicesFile)));

    // A timed board ends by itself whatever the taps do.
    platform::HeadlessHost host("vorlen-sim");
    const std::vector<std::string> args = {
        "--play", "Nivel4", "--seed", "3", "--lang", "en", "--frames", "3000",
        "--input", std::string(VORLEN_TEST_SOURCE_DIR) + "/tests/replays/nivel4_timed.input",
        "--data-dir", data.str(), "--assets", VORLEN_TEST_ASSET_DIR,
        "--services", "http://127.0.0.1:" + std::to_string(server.port)};
    ASSERT_EQ(platform::runGame(args, menus::gameSetup(), host), 0);

    // Read without waiting: the match has to be posted and judged before runGame returns, or the
    // game could close with its last match unsent.
    EXPECT_EQ(server.game.storage->countMatches(ana.id), 1) << "the match was accepted";
    EXPECT_EQ(server.game.load(server.game.ids.lbRank)["Playerid0"], ana.id);
}

// The game with a server that answers but deals no ticket: the board plays as without a
// server (the recorded game's own seed aside) and its match is never posted.
TEST(GameServicesOnTheServer, ABoardStartedWithoutItsTicketIsNotPosted) {
    httplib::Server standIn;
    // Atomic because the handlers count on the threads of the HTTP server, not on the thread of
    // the test.
    std::atomic<int> tickets{0}, matches{0};
    standIn.Get("/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"ok":true})", "application/json");
    });
    standIn.Post("/v1/tickets", [&](const httplib::Request&, httplib::Response& res) {
        ++tickets;
        res.status = 503;
        res.set_content(R"({"accepted":false,"reason":"no tickets today"})", "application/json");
    });
    // Accepts whatever comes, so that a match posted by mistake is counted and not hidden behind
    // an error.
    standIn.Post("/v1/matches", [&](const httplib::Request&, httplib::Response& res) {
        ++matches;
        res.set_content(R"({"accepted":true})", "application/json");
    });
    const int port = standIn.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { standIn.listen_after_bind(); });
    while (!standIn.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    TempFolder data;
    platform::IniDocument kept;
    kept.setText("player", "id", "100000000000001");
    kept.setText("player", "token", "secret");
    // Avoids a request to renew the token, for which this server has no route. The id and token
    // can be any text, as the handlers do not look at them.
    kept.setText("player", "renewed", secondsNow());
    ASSERT_TRUE(kept.save(data.file(platform::kServicesFile)));
    platform::HeadlessHost host("vorlen-sim");
    const std::vector<std::string> args = {
        "--play", "Nivel4", "--seed", "3", "--lang", "en", "--frames", "3000",
        "--input", std::string(VORLEN_TEST_SOURCE_DIR) + "/tests/replays/nivel4_timed.input",
        "--data-dir", data.str(), "--assets", VORLEN_TEST_ASSET_DIR,
        "--services", "http://127.0.0.1:" + std::to_string(port)};
    ASSERT_EQ(platform::runGame(args, menus::gameSetup(), host), 0);
    standIn.stop();
    serving.join();
    // Exactly one: the board did ask for its ticket, and the 503 was not followed by another try
    // during the run.
    EXPECT_EQ(tickets, 1);
    EXPECT_EQ(matches, 0);
}

// A competition's target is the player's best proved score on it, as the server deals it, not
// the record the device holds: the board plays with the ticket's, and the server agrees.
TEST(GameServicesOnTheServer, TheBoardPlaysWithTheTicketsHandoff) {
    HttpServer server;
    const ServerGame::Player ana = server.game.signIn("Ana");
    // Gives the player a proved score on the server while the data folder below has no save yet.
    // The two possible sources of the target therefore differ, and the check can tell which one
    // was used.
    const server::Response first = server.game.postMatch(ana, recordedMatch("Competicion1", 1));
    ASSERT_EQ(first.status, 200) << first.body;
    const double best = json::parse(first.body)["score"];
    TempFolder data;
    platform::IniDocument kept;
    kept.setText("player", "id", ana.id);
    kept.setText("player", "token", ana.token);
    kept.setText("player", "renewed", secondsNow());
    ASSERT_TRUE(kept.save(data.file(platform::kServicesFile)));
    platform::HeadlessHost host("vorlen-sim");
    // 30 frames and no input: enough for the board to start and save its target, with no match to
    // play through.
    const std::vector<std::string> args = {
        "--play", "Competicion1", "--lang", "en", "--frames", "30", "--data-dir", data.str(),
        "--assets", VORLEN_TEST_ASSET_DIR, "--services", "http://127.0.0.1:" + std::to_string(server.port)};
    ASSERT_EQ(platform::runGame(args, menus::gameSetup(), host), 0);
    platform::IniDocument saves;
    ASSERT_TRUE(saves.load(data.file(std::string(progress::kSaveFile))));
    // Compared as the text of the save, written by the game's own exact formatting, so the target
    // must be the same number to the last digit and not a rounded one.
    EXPECT_EQ(saves.text(progress::Partida::kSection, progress::Partida::kObjetivoPuntos, ""),
              platform::formatRealExact(best));
    EXPECT_EQ(saves.text(progress::Puntos::kSection, "Competicion1", "0"), "0")
        << "the device's record stays its own";
}

// A board started again (its restart button, its pop-up once more) plays the same deal until
// its match is posted; then the board's next ticket is asked for.
TEST(GameServicesOnTheServer, ABoardKeepsItsTicketUntilItsMatchIsPosted) {
    HttpServer server;
    const ServerGame::Player ana = server.game.signIn("Ana");
    TempFolder data;
    const std::string kept = data.file(platform::kServicesFile);
    platform::IniDocument file;
    file.setText("player", "id", ana.id);
    file.setText("player", "token", ana.token);
    file.setText("player", "renewed", secondsNow());
    ASSERT_TRUE(file.save(kept));
    platform::RecordingWebPages web;
    platform::HttpServices services("http://127.0.0.1:" + std::to_string(server.port), kept, web,
                                    {}, "Ana");
    // Set before the ticket is asked for. Seed 1 is the one of the recorded match posted below,
    // which the server can prove only on the same deal.
    server.game.service->setSeeds([] { return std::uint64_t{1}; });
    services.askTicket("Nivel2");
    ASSERT_TRUE(services.waitForTicket("Nivel2", std::chrono::seconds(5))) << services.lastProblem();
    const std::optional<platform::MatchTicket> first = services.startBoard("Nivel2");
    ASSERT_TRUE(first);
    EXPECT_FALSE(services.boardOffline());
    EXPECT_EQ(first->seed, 1u);
    EXPECT_EQ(first->handoff.size(), 8u);
    const std::optional<platform::MatchTicket> again = services.startBoard("Nivel2");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, first->id) << "a restart plays the same deal";
    // A board without a ticket gives an empty result and marks the play as offline. leaveBoard
    // clears that mark, so it does not carry over to the next board.
    EXPECT_FALSE(services.startBoard("Nivel3")) << "no ticket asked for";
    EXPECT_TRUE(services.boardOffline());
    services.leaveBoard();
    EXPECT_FALSE(services.boardOffline());

    const json match = recordedMatch("Nivel2", 1);
    // Joins two sources: the ticket gives the id, the seed and the hand-off, and the recorded
    // match gives the input and the score. They fit together because both come from seed 1.
    platform::MatchRecord record;
    record.ticket = first->id;
    record.board = "Nivel2";
    record.seed = first->seed;
    record.lang = "en";
    record.handoff = first->handoff;
    record.input = match["input"];
    record.score = match["score"];
    // Changed before the post, since the services ask for the next ticket by themselves
    // afterwards. A seed of 2 then shows that the ticket was dealt anew.
    server.game.service->setSeeds([] { return std::uint64_t{2}; });
    services.postMatch(record);
    std::optional<platform::MatchTicket> next;
    ASSERT_TRUE(waitFor([&] {
        // startBoard may give the old ticket while the post is under way, or none while the next
        // one is being fetched. The wait goes on through both until a ticket with another id
        // comes.
        next = services.startBoard("Nivel2");
        return next && next->id != first->id;
    })) << services.lastProblem();
    EXPECT_EQ(next->seed, 2u);
    EXPECT_EQ(server.game.storage->countMatches(ana.id), 1);
    EXPECT_EQ(services.lastProblem(), "");
}

}  // namespace
}  // namespace vorlen::testing
