// vorlen_deployment_client: the deployment's client, started by tests/server/deployment.sh with
// the deployment's ports in its environment. Through nginx it signs players in, takes their
// tickets and posts real matches of the lab's player, each from its player's own loopback
// address (127.0.0.10 and on), while players load the boards, a slowloris and an idle flood
// hold connections, and one instance is killed with SIGKILL mid-stream. Then it checks:
//   - a ticket spent on one instance is refused on the other;
//   - every match whose post got 200 is stored once; a post that got no answer (in flight at
//     the kill) is posted again, and then either counts or is refused as counted already;
//   - the servers counted each request against the player's address, not nginx's: their logs
//     name the players' addresses and none of their answers is "too many requests from this
//     address", although nginx passed them more than 240 requests a minute each;
//   - every load was answered (again after the kill), and the players' p99, printed, is under
//     a generous bound.
// Exit code 0 when all holds, 1 otherwise.
//
//   vorlen_deployment_client [--matches N] [--posters N] [--addresses N] [--seconds S]
//                            [--no-kill] [--no-floods]
// With --no-kill --no-floods, more matches and players from more addresses (nginx lets each
// address post 5 a second) it is the load test through nginx (docs/server.md).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lab/lab_match.hpp"
#include "platform/config.hpp"
#include "server/storage.hpp"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace vorlen;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, sep);) out.push_back(item);
    return out;
}

// A socket from the loopback address `from` to 127.0.0.1:port, or -1.
int connectFrom(const std::string& from, int port) {
    const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0) return -1;
    sockaddr_in me{};
    me.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &me.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(sock, reinterpret_cast<sockaddr*>(&me), sizeof me) != 0 ||
        connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(sock);
        return -1;
    }
    return sock;
}

struct Answer {
    int status = 0;  // 0: no answer (the connection failed or closed first)
    std::string body;
};

// One request on a connection of its own from `from`.
Answer request(const std::string& from, int port, const std::string& method, const std::string& path,
               const std::string& body = "", const std::string& auth = "") {
    Answer a;
    const int sock = connectFrom(from, port);
    if (sock < 0) return a;
    timeval limit{40, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    // Kept alive as a browser keeps it (and so with nginx's tcp_nodelay), closed once answered.
    std::string out = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!auth.empty()) out += "Authorization: " + auth + "\r\n";
    if (method == "POST")
        out += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    out += "\r\n" + body;
    for (size_t sent = 0; sent < out.size();) {
        const ssize_t n = send(sock, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            close(sock);
            return a;
        }
        sent += static_cast<size_t>(n);
    }
    // Read to the answer's length (the close may come later), or else to the close.
    std::string in;
    char buffer[16384];
    size_t head = std::string::npos, whole = std::string::npos;
    for (ssize_t n; (whole == std::string::npos || in.size() < whole) &&
                    (n = recv(sock, buffer, sizeof buffer, 0)) > 0;) {
        in.append(buffer, static_cast<size_t>(n));
        if (head == std::string::npos && (head = in.find("\r\n\r\n")) != std::string::npos) {
            std::string lower = in.substr(0, head);
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            if (const size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos)
                whole = head + 4 + std::strtoul(lower.c_str() + at + 17, nullptr, 10);
        }
    }
    close(sock);
    if (in.rfind("HTTP/1.", 0) != 0 || head == std::string::npos) return a;
    a.status = std::atoi(in.c_str() + 9);
    a.body = in.substr(head + 4);
    return a;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// The loopback address of player i, of `addresses` in turn (127.0.0.10 and on).
std::string playerAddress(int i, int addresses = 16) {
    const int n = 10 + i % addresses;
    return "127.0." + std::to_string(n / 256) + "." + std::to_string(n % 256);
}

struct Match {
    std::string address, player, auth, body;
    int status = 0;      // the first answer that was one
    int attempts = 0;
    bool accepted = false;  // got 200, or 409 after an attempt that got no answer
};

}  // namespace

int main(int argc, char** argv) {
    int matchCount = 24, posters = 4, addresses = 16;
    double seconds = 12;
    bool kill = true, floods = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-kill") kill = false;
        else if (a == "--no-floods") floods = false;
        else if (i + 1 < argc && a == "--matches") matchCount = std::max(1, std::atoi(argv[++i]));
        else if (i + 1 < argc && a == "--posters") posters = std::max(1, std::atoi(argv[++i]));
        else if (i + 1 < argc && a == "--addresses") addresses = std::max(16, std::atoi(argv[++i]));
        else if (i + 1 < argc && a == "--seconds") seconds = std::max(1.0, std::atof(argv[++i]));
        else {
            std::cerr << "usage: vorlen_deployment_client [--matches N] [--posters N] [--addresses N] [--seconds S] "
                         "[--no-kill] [--no-floods]\n";
            return 2;
        }
    }
    const int front = std::atoi(env("VORLEN_FRONT_PORT").c_str());
    const std::vector<std::string> ports = split(env("VORLEN_SERVER_PORTS"), ',');
    const pid_t victim = static_cast<pid_t>(std::atoi(env("VORLEN_KILL_PID").c_str()));
    if (front == 0 || ports.size() != 2 || env("VORLEN_TEST_DATABASE").empty()) {
        std::cerr << "vorlen_deployment_client: start it with tests/server/deployment.sh\n";
        return 2;
    }
    const int portA = std::stoi(ports[0]), portB = std::stoi(ports[1]);
    int faults = 0;
    auto fault = [&](const std::string& what) {
        ++faults;
        std::cerr << "FAULT: " << what << "\n";
    };

    std::string error;
    lab::LabAssets labAssets;
    if (!labAssets.load(VORLEN_DEPLOYMENT_ASSET_DIR, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    const platform::GameConfig ids;

    // The deployment is up once both instances and nginx answer /health.
    for (int port : {portA, portB, front}) {
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (request("127.0.0.2", port, "GET", "/health").status != 200) {
            if (Clock::now() > until) {
                std::cerr << "port " << port << " did not answer /health in 30 s\n";
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // A player signed in through nginx, a ticket of `board` and the lab's match of it.
    const auto labPlayer = lab::makePlayer("better");
    const char* const kBoards[] = {"Nivel2", "Nivel3", "Nivel4"};
    auto prepareOnce = [&](int i, const std::string& address) {
        Match m;
        m.address = address;
        const std::string board = kBoards[i % std::size(kBoards)];
        const Answer signIn = request(address, front, "POST", "/v1/players",
                                      json{{"name", "deploy " + std::to_string(i)}}.dump());
        if (signIn.status != 201) {
            fault("sign-in answered " + std::to_string(signIn.status) + " " + signIn.body);
            return m;
        }
        const json p = json::parse(signIn.body);
        m.player = p.value("player", "");
        m.auth = "Bearer " + m.player + "." + p.value("token", "");
        const Answer t = request(address, front, "POST", "/v1/tickets", json{{"board", board}}.dump(), m.auth);
        if (t.status != 200) {
            fault("ticket answered " + std::to_string(t.status) + " " + t.body);
            return m;
        }
        const json ticket = json::parse(t.body);
        lab::MatchResult result;
        if (!lab::playMatch(labAssets, board, ticket.value("seed", std::uint64_t{0}), *labPlayer, 20000,
                            result, error) ||
            !result.ended) {
            m.status = -1;  // a deal the lab's player does not end: another player's is taken
            return m;
        }
        std::string input;
        for (const auto& e : result.input) input += platform::formatInputEvent(e) + "\n";
        m.body = json{{"version", VORLEN_VERSION}, {"ticket", ticket["ticket"]}, {"board", board},
                      {"lang", "en"}, {"booster", 0}, {"input", input}, {"score", result.puntos},
                      {"handoff", ticket["handoff"]}}
                     .dump();
        return m;
    };

    auto prepare = [&](int i, const std::string& address) {
        for (int attempt = 0; attempt < 5; ++attempt)
            if (Match m = prepareOnce(i, address); m.status != -1) return m;
        fault("the lab's player ended none of five deals");
        return Match{};
    };

    // A ticket spent on one instance is refused on the other, both ways.
    for (const auto& [first, second] : {std::pair{portA, portB}, std::pair{portB, portA}}) {
        const Match m = prepare(first == portA ? 0 : 1, "127.0.0.3");
        const Answer one = request("127.0.0.3", first, "POST", "/v1/matches", m.body, m.auth);
        const Answer two = request("127.0.0.3", second, "POST", "/v1/matches", m.body, m.auth);
        if (one.status != 200) fault("a match posted to one instance answered " + one.body);
        if (two.status != 409 || two.body.find("this ticket has counted already") == std::string::npos)
            fault("its ticket posted again to the other instance answered " + std::to_string(two.status) +
                  " " + two.body);
    }
    std::printf("a ticket spent on one instance is refused on the other: checked both ways\n");

    std::vector<Match> matches;
    const auto p0 = Clock::now();
    for (int i = 0; i < matchCount; ++i) matches.push_back(prepare(i, playerAddress(i, addresses)));
    std::printf("%d matches recorded by the lab's player on tickets dealt through nginx in %.1f s\n",
                matchCount, std::chrono::duration<double>(Clock::now() - p0).count());

    std::atomic<bool> stop{false};
    std::atomic<bool> killed{false};
    std::atomic<int> retried{0}, nginxRefusals{0}, addressRefusals{0}, unanswered{0};
    std::atomic<long> slowConnections{0}, idleConnections{0};
    std::mutex lock;
    std::vector<double> loadMs;
    std::vector<std::thread> threads;
    const auto t0 = Clock::now();

    // Posters: each match once from its player's address, again while it got no answer. With
    // the kill, their posts are spread over the first 80% of the run, so that some are in flight
    // at the kill; without it (the load figures) they post as fast as they are answered.
    std::atomic<size_t> next{0};
    std::atomic<int> postsDone{0};
    const auto pace = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(kill ? 0.8 * seconds * posters / std::max(1, matchCount) : 0));
    for (int k = 0; k < posters; ++k)
        threads.emplace_back([&, k] {
            auto due = t0 + k * pace / posters;
            for (size_t j; (j = next++) < matches.size();) {
                std::this_thread::sleep_until(due);
                due += pace;
                Match& m = matches[j];
                if (m.body.empty()) continue;
                for (m.attempts = 1; m.attempts <= 5; ++m.attempts) {
                    const Answer a = request(m.address, front, "POST", "/v1/matches", m.body, m.auth);
                    if (a.status == 200) {
                        m.accepted = true;
                        m.status = 200;
                        break;
                    }
                    // A 409 after an attempt that got no answer: that attempt counted.
                    if (a.status == 409 && m.attempts > 1) {
                        m.accepted = true;
                        m.status = 409;
                        break;
                    }
                    if (a.status != 0 && a.status != 502 && a.status != 504) {
                        m.status = a.status;
                        std::lock_guard l(lock);
                        std::cerr << "post answered " << a.status << " " << a.body << "\n";
                        break;
                    }
                    ++retried;
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                }
                ++postsDone;
            }
        });

    // Players loading the challenge board, 3 a second each from 16 addresses: more than 240
    // requests a minute to each instance, within nginx's 5 a second of an address and the
    // servers' 240 a minute of an address.
    for (int k = 0; k < 16; ++k)
        threads.emplace_back([&, k] {
            const std::string from = playerAddress(k);
            std::vector<double> mine;
            auto due = Clock::now() + std::chrono::milliseconds(k * 15);
            while (!stop) {
                std::this_thread::sleep_until(due);
                due += std::chrono::milliseconds(330);
                const auto l0 = Clock::now();
                Answer a;
                for (int attempt = 0; attempt < 5; ++attempt) {
                    a = request(from, front, "GET", "/v1/leaderboards/" + ids.lbChallenge + "?first=1&last=50");
                    if (a.status != 0 && a.status != 502 && a.status != 504) break;
                    ++retried;
                }
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - l0).count());
                if (a.status == 429) {
                    if (a.body.find("too many requests from this address") != std::string::npos) ++addressRefusals;
                    else ++nginxRefusals;
                } else if (a.status != 200) {
                    ++unanswered;
                }
            }
            std::lock_guard l(lock);
            loadMs.insert(loadMs.end(), mine.begin(), mine.end());
        });

    if (floods) {
        // A slowloris: 8 connections of one address sending their headers a byte a second,
        // each opened again as nginx closes it.
        threads.emplace_back([&] {
            const std::string head = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
            std::vector<int> socks(8, -1);
            std::vector<size_t> sent(8, 0);
            while (!stop) {
                for (size_t i = 0; i < socks.size(); ++i) {
                    if (socks[i] < 0) {
                        socks[i] = connectFrom("127.0.0.60", front);
                        sent[i] = 0;
                        if (socks[i] >= 0) ++slowConnections;
                        continue;
                    }
                    const char byte = head[std::min(sent[i], head.size() - 1)];
                    ++sent[i];
                    if (send(socks[i], &byte, 1, MSG_NOSIGNAL) != 1) {
                        close(socks[i]);
                        socks[i] = -1;
                        continue;
                    }
                    pollfd p{socks[i], POLLIN, 0};
                    if (poll(&p, 1, 0) > 0) {  // an answer (408) or the close
                        close(socks[i]);
                        socks[i] = -1;
                    }
                }
                std::this_thread::sleep_for(std::chrono::seconds(1));
            }
            for (int s : socks)
                if (s >= 0) close(s);
        });
        // An idle flood: 300 connections from 20 addresses that send nothing, each opened again
        // as nginx closes it.
        threads.emplace_back([&] {
            std::vector<int> socks(300, -1);
            while (!stop) {
                for (size_t i = 0; i < socks.size(); ++i) {
                    if (socks[i] >= 0) {
                        pollfd p{socks[i], POLLIN, 0};
                        if (poll(&p, 1, 0) == 0) continue;
                        close(socks[i]);
                    }
                    socks[i] = connectFrom("127.0.0." + std::to_string(100 + i % 20), front);
                    if (socks[i] >= 0) ++idleConnections;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            for (int s : socks)
                if (s >= 0) close(s);
        });
    }

    // The kill, a third of the way.
    double killedAt = 0;
    while (std::chrono::duration<double>(Clock::now() - t0).count() < seconds ||
           postsDone < static_cast<int>(matches.size())) {
        if (kill && !killed && Clock::now() - t0 > std::chrono::duration<double>(seconds / 3)) {
            ::kill(victim, SIGKILL);
            killed = true;
            killedAt = std::chrono::duration<double>(Clock::now() - t0).count();
        }
        if (std::chrono::duration<double>(Clock::now() - t0).count() > 120) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop = true;
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();

    // Every match that counted is stored once, and on the boards once.
    std::unique_ptr<server::Storage> storage = server::openStorage(env("VORLEN_TEST_DATABASE"));
    int accepted = 0, prepared = 0;
    std::map<std::string, int> onBoard;
    for (const auto& e : storage->entries(ids.lbRank, 1, 100000)) ++onBoard[e.player];
    for (const Match& m : matches) {
        if (m.body.empty()) continue;
        ++prepared;
        const long stored = storage->countMatches(m.player);
        if (m.accepted) ++accepted;
        else fault("a match was not counted: its post answered " + std::to_string(m.status));
        if (stored != (m.accepted ? 1 : 0))
            fault("player " + m.player + " has " + std::to_string(stored) + " matches stored");
        if (m.accepted && onBoard[m.player] != 1)
            fault("player " + m.player + " is " + std::to_string(onBoard[m.player]) + " times on the rank board");
    }
    if (prepared != matchCount) fault("only " + std::to_string(prepared) + " matches were prepared");

    // The servers' logs name each match's player address, never nginx's.
    int logged = 0;
    for (const std::string& file : split(env("VORLEN_SERVER_LOGS"), ',')) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (line.find("match from ") == std::string::npos) continue;
            ++logged;
            if (line.find("match from 127.0.0.1:") != std::string::npos)
                fault("a server counted nginx's address: " + line.substr(0, 120));
        }
    }
    if (logged < accepted) fault("the servers logged " + std::to_string(logged) + " matches");
    if (addressRefusals > 0)
        fault(std::to_string(addressRefusals.load()) + " loads were refused as too many from one address");
    if (nginxRefusals > 0) fault(std::to_string(nginxRefusals.load()) + " loads were refused by nginx");
    if (unanswered > 0) fault(std::to_string(unanswered.load()) + " loads got no answer, even again");

    const double p50 = percentile(loadMs, 0.5), p99 = percentile(loadMs, 0.99);
    std::printf("%d of %d matches counted in %.1f s through nginx (%.1f per second), %d requests sent again "
                "for want of an answer%s\n",
                accepted, prepared, elapsed, accepted / elapsed, retried.load(),
                kill ? (" at " + std::to_string(killedAt).substr(0, 4) + " s").c_str() : " (no kill)");
    std::printf("loads: %zu, p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", loadMs.size(), p50, p99,
                percentile(loadMs, 1.0));
    if (floods)
        std::printf("floods: %ld slowloris connections, %ld idle connections\n", slowConnections.load(),
                    idleConnections.load());
    // A generous bound: a load is a few milliseconds; on a loaded two-core machine, with
    // replays beside it, nginx's retry of the killed instance and the floods, well under 3 s.
    if (p99 > 3000) fault("the players' p99 is " + std::to_string(p99) + " ms");
    std::printf("%s\n", faults == 0 ? "the deployment held" : "FAILED");
    return faults == 0 ? 0 : 1;
}
