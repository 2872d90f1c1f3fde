// vorlen_server_load: a load test of the score server on loopback that stops by itself. It
// records real matches with the board lab's player, each with a ticket of a player of its
// own, starts the server in this process, and lets many clients post every match twice (once
// from each of two clients, so exactly one of the two must count) and load the challenge
// board after every post. It
// reports verified matches per second and per second of CPU (the server's and its replay
// workers'; a PostgreSQL's own processes are not counted), the p50/p99 latency of a load, and whether any
// match was lost or counted twice; exit code 1 if one was.
//
//   vorlen_server_load [--database URL] [--clients N] [--matches N]

#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "lab/lab_match.hpp"
#include "server/front_door.hpp"
#include "server/http.hpp"
#include "server/service.hpp"
#include "server/storage.hpp"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace vorlen;

double cpuSeconds() {
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        getrusage(who, &u);
        total += u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    std::string database;
    int clients = 8, matches = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--database") database = v;
        else if (a == "--clients") clients = std::max(1, std::stoi(v));
        else if (a == "--matches") matches = std::max(1, std::stoi(v));
        else {
            std::cerr << "usage: vorlen_server_load [--database URL] [--clients N] [--matches N]\n";
            return 2;
        }
    }
    const std::string dbFile = (std::filesystem::temp_directory_path() /
                                ("vorlen_load_" + std::to_string(::getpid()) + ".db")).string();
    if (database.empty()) database = "sqlite:" + dbFile;

    std::string error;
    lab::LabAssets labAssets;
    server::ReplayAssets assets;
    if (!labAssets.load(VORLEN_LOAD_ASSET_DIR, error) || !assets.load(VORLEN_LOAD_ASSET_DIR, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::unique_ptr<server::Storage> storage = server::openStorage(database);
    storage->eraseAll();
    server::ServiceSettings settings;
    settings.requestsPerPlayer = 1 << 30;
    settings.requestsPerAddress = 1 << 30;
    // Every client comes from loopback: the address's shares would hold them all to two.
    settings.replays.perAddress = settings.replays.workers;
    settings.replays.cpuSecondsPerAddress = 1e9;
    server::ScoreService service(settings, *storage, assets);
    auto call = [&](const std::string& path, const json& body, const std::string& auth) {
        server::Request r;
        r.method = "POST";
        r.path = path;
        r.body = body.dump();
        r.authorization = auth;
        r.address = "127.0.0.1";
        return json::parse(service.handle(r).body);
    };

    // Real matches of the lab's player on a mix of boards, short and long, each of a player
    // of its own, dealt by the server's ticket (with a seed the load chooses, so that every
    // run plays the same matches).
    const char* const kBoards[] = {"Nivel2", "Nivel3", "Nivel4", "Nivel20", "Competicion1", "Desafio1"};
    struct Post {
        std::string body, auth, player;
    };
    std::vector<Post> posts;
    const auto player = lab::makePlayer("better");
    for (int i = 0; static_cast<int>(posts.size()) < matches; ++i) {
        const std::string board = kBoards[i % std::size(kBoards)];
        const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(i);
        lab::MatchResult result;
        if (!lab::playMatch(labAssets, board, seed, *player, 20000, result, error) || !result.ended)
            continue;
        const json p = call("/v1/players", {{"name", "load " + std::to_string(i)}}, "");
        const std::string auth = "Bearer " + p.value("player", "") + "." + p.value("token", "");
        service.setSeeds([seed] { return seed; });
        const json ticket = call("/v1/tickets", {{"board", board}}, auth);
        std::string input;
        for (const auto& e : result.input) input += platform::formatInputEvent(e) + "\n";
        json post = {{"version", VORLEN_VERSION}, {"ticket", ticket.value("ticket", "")},
                     {"board", board}, {"lang", "en"}, {"booster", 0}, {"input", input},
                     {"score", result.puntos}, {"handoff", ticket["handoff"]}};
        posts.push_back({post.dump(), auth, p.value("player", "")});
    }

    server::FrontDoorSettings door;
    door.workers = std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
    server::FrontDoor http(door);
    server::routeHttp(http, service, settings);
    const int port = http.bind("127.0.0.1", 0);
    std::thread serving([&] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::atomic<int> accepted{0}, duplicates{0}, failures{0};
    std::mutex latencyMutex;
    std::vector<double> loadMs;
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    std::vector<std::thread> workers;
    for (int k = 0; k < clients; ++k)
        workers.emplace_back([&, k] {
            httplib::Client c("127.0.0.1", port);
            c.set_read_timeout(60, 0);
            std::vector<double> mine;
            for (int round = 0; round < 2; ++round)
                for (size_t j = static_cast<size_t>((k + round) % clients); j < posts.size();
                     j += static_cast<size_t>(clients)) {
                    const httplib::Headers auth = {{"Authorization", posts[j].auth}};
                    auto r = c.Post("/v1/matches", auth, posts[j].body, "application/json");
                    if (r && r->status == 200) ++accepted;
                    else if (r && r->status == 409) ++duplicates;
                    else {
                        ++failures;
                        std::cerr << "post: " << (r ? r->body : httplib::to_string(r.error())) << "\n";
                    }
                    const auto l0 = Clock::now();
                    auto loaded = c.Get("/v1/leaderboards/" + assets.config.lbChallenge + "?first=1&last=50");
                    mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - l0).count());
                    if (!loaded || loaded->status != 200) ++failures;
                }
            std::lock_guard lock(latencyMutex);
            loadMs.insert(loadMs.end(), mine.begin(), mine.end());
        });
    for (auto& w : workers) w.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpuSeconds() - cpu0;
    http.stop();
    serving.join();

    long stored = 0;
    for (const Post& p : posts) stored += storage->countMatches(p.player);
    const int posted = static_cast<int>(posts.size());
    const bool whole = accepted == posted && duplicates == posted && stored == posted && failures == 0;
    std::printf("database %s, %d clients, %d matches each posted twice, %u cores\n",
                database.rfind("sqlite:", 0) == 0 ? "SQLite" : "PostgreSQL", clients, posted,
                std::thread::hardware_concurrency());
    // Every accepted match was replayed; a copy sent again is refused before its replay (its
    // ticket spent) unless it arrives while the first is still being replayed.
    std::printf("verified matches: %d of %d posts in %.2f s, %.1f per second, %.1f per CPU-second\n",
                accepted.load(), 2 * posted, seconds, accepted / seconds, accepted / cpu);
    std::printf("loads: %zu, p50 %.2f ms, p99 %.2f ms\n", loadMs.size(), percentile(loadMs, 0.5),
                percentile(loadMs, 0.99));
    std::printf("accepted %d, refused as already posted %d, stored %ld, failures %d: %s\n",
                accepted.load(), duplicates.load(), stored, failures.load(),
                whole ? "nothing lost, nothing doubled" : "MISMATCH");
    storage.reset();
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbFile + suffix, ignored);
    return whole ? 0 : 1;
}
