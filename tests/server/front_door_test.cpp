// The server's front door on loopback: clients that are slow, idle, too large or too many,
// and the address each request is counted on.

#include "server/front_door.hpp"
#include "server/verifier.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "http_server.hpp"

namespace vorlen::testing {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A TCP connection to the server from a loopback address of its own (127.0.0.2, ...), for
// clients that do not behave as the game does.
class RawClient {
public:
    RawClient(const char* from, int port) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
            closeNow();
        }
    }
    RawClient() = default;
    RawClient(RawClient&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    RawClient& operator=(RawClient&& other) noexcept {
        closeNow();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }
    ~RawClient() { closeNow(); }

    bool connected() const { return fd_ >= 0; }
    bool send(std::string_view text) {
        return fd_ >= 0 && ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) ==
                               static_cast<ssize_t>(text.size());
    }
    // Whether the server has said something, or closed, within `ms`.
    bool answered(int ms) {
        pollfd p{fd_, POLLIN, 0};
        return fd_ < 0 || poll(&p, 1, ms) != 0;
    }
    // What the server sends until it closes, for at most `seconds`.
    std::string answer(double seconds) {
        std::string text;
        const auto start = Clock::now();
        while (fd_ >= 0 && secondsSince(start) < seconds) {
            if (!answered(50)) continue;
            char buffer[4096];
            const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }
    void closeNow() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Waits (a few seconds at most) until the server holds `n` connections of `address`.
bool holds(const server::FrontDoor& door, const std::string& address, int n) {
    for (int i = 0; i < 300 && door.connectionsOf(address) != n; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return door.connectionsOf(address) == n;
}

const char* const kHealth = "GET /health HTTP/1.1\r\nHost: vorlen\r\nConnection: close\r\n\r\n";

TEST(FrontDoor, TheClientIsTheForwardedAddressOnlyBehindATrustedProxy) {
    const std::vector<std::string> proxies = {"10.0.0.1", "10.0.0.2", "::1"};
    struct Case {
        const char* peer;
        const char* forwardedFor;
        const char* client;
    };
    const Case cases[] = {
        {"203.0.113.9", "198.51.100.1", "203.0.113.9"},  // not from a proxy: the header is a lie
        {"10.0.0.1", "", "10.0.0.1"},
        {"10.0.0.1", "198.51.100.1", "198.51.100.1"},
        {"10.0.0.1", " 198.51.100.7 , 198.51.100.1 ", "198.51.100.1"},  // the right-most
        {"10.0.0.1", "198.51.100.1, 10.0.0.2", "198.51.100.1"},         // through two proxies
        {"10.0.0.1", "10.0.0.2", "10.0.0.2"},                           // nothing but proxies
        {"10.0.0.1", "not an address, 198.51.100.1", "198.51.100.1"},
        {"10.0.0.1", "198.51.100.1, not an address", "10.0.0.1"},
        {"10.0.0.1", "198.51.100.1, ::1", "198.51.100.1"},
        {"::1", "2001:db8::5", "2001:db8::5"},
        {"10.0.0.1", "::ffff:198.51.100.1", "198.51.100.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.peer) + " / " + c.forwardedFor);
        EXPECT_EQ(server::clientAddress(c.peer, c.forwardedFor, proxies), c.client);
    }
    EXPECT_EQ(server::normalAddress("::ffff:10.0.0.1"), "10.0.0.1");
    EXPECT_EQ(server::normalAddress("10.0.0.1:80"), "");
}

// The per-address limit counts the forwarded client behind a trusted proxy, and the proxy
// itself (the header ignored) otherwise.
TEST(FrontDoor, RequestsCountOnTheForwardedAddressOnlyFromATrustedProxy) {
    server::ServiceSettings settings;
    settings.requestsPerAddress = 2;
    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "trusted" : "not trusted");
        server::FrontDoorSettings door;
        if (trusted) door.trustedProxies = {"127.0.0.1"};
        HttpServer server(door, settings);
        httplib::Client client("127.0.0.1", server.port);
        auto health = [&](const char* from) {
            const auto r = client.Get("/health", {{"X-Forwarded-For", from}});
            return r ? r->status : -1;
        };
        EXPECT_EQ(health("198.51.100.1"), 200);
        EXPECT_EQ(health("198.51.100.1"), 200);
        EXPECT_EQ(health("198.51.100.1"), 429);
        EXPECT_EQ(health("198.51.100.2"), trusted ? 200 : 429) << "another player's own count";
    }
}

TEST(FrontDoor, RequestsTooSlowOrTooLargeAreRefusedAndClosed) {
    server::FrontDoorSettings door;
    door.headerSeconds = 1;
    HttpServer server(door, {});
    struct Case {
        const char* name;
        std::string request;
        int byteEveryMs;  // 0: all at once
        const char* answer;
        const char* reason;
    };
    const Case cases[] = {
        {"within the bounds", kHealth, 0, "HTTP/1.1 200", R"("ok":true)"},
        {"lines ending in a bare LF", "GET /health HTTP/1.1\nConnection: close\n\n", 0,
         "HTTP/1.1 400", "refused"},
        {"a long address", "GET /" + std::string(3000, 'a') + " HTTP/1.1\r\n\r\n", 0,
         "HTTP/1.1 414", "the address is too long"},
        {"long headers", "GET /health HTTP/1.1\r\nX-Pad: " + std::string(9000, 'a') + "\r\n\r\n", 0,
         "HTTP/1.1 431", "the headers are too large"},
        {"a byte at a time", std::string(kHealth), 200, "HTTP/1.1 408",
         "the request came too slowly"},
        {"nothing", "", 0, "HTTP/1.1 408", "the request came too slowly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient raw("127.0.0.2", server.port);
        ASSERT_TRUE(raw.connected());
        const auto start = Clock::now();
        if (c.byteEveryMs == 0) raw.send(c.request);
        for (size_t i = 0;
             c.byteEveryMs > 0 && i < c.request.size() && !raw.answered(c.byteEveryMs); ++i)
            raw.send(c.request.substr(i, 1));
        const std::string answer = raw.answer(4);
        EXPECT_EQ(answer.substr(0, 12), c.answer) << answer.substr(0, 200);
        EXPECT_NE(answer.find(c.reason), std::string::npos) << answer.substr(0, 400);
        EXPECT_LT(secondsSince(start), 3) << "closed at the header deadline, not later";
    }
}

TEST(FrontDoor, AnAddressHoldsAtMostItsShareOfConnections) {
    server::FrontDoorSettings door;
    door.connectionsPerAddress = 3;
    door.trustedProxies = {"127.0.0.4"};
    HttpServer server(door, {});
    std::vector<RawClient> idle;
    for (int i = 0; i < 3; ++i) idle.emplace_back("127.0.0.2", server.port);
    ASSERT_TRUE(holds(server.http, "127.0.0.2", 3));

    RawClient fourth("127.0.0.2", server.port);
    fourth.send(kHealth);
    const std::string refused = fourth.answer(2);
    EXPECT_EQ(refused.substr(0, 12), "HTTP/1.1 503") << refused;
    EXPECT_NE(refused.find("too many connections from this address"), std::string::npos);

    RawClient other("127.0.0.3", server.port);
    other.send(kHealth);
    EXPECT_EQ(other.answer(2).substr(0, 12), "HTTP/1.1 200") << "another address is served";

    idle.pop_back();
    ASSERT_TRUE(holds(server.http, "127.0.0.2", 2));
    RawClient again("127.0.0.2", server.port);
    again.send(kHealth);
    EXPECT_EQ(again.answer(2).substr(0, 12), "HTTP/1.1 200")
        << "a connection closed frees its place";

    // A trusted proxy carries many players' connections, and keeps its own bound.
    std::vector<RawClient> proxied;
    for (int i = 0; i < 5; ++i) proxied.emplace_back("127.0.0.4", server.port);
    proxied.back().send(kHealth);
    EXPECT_EQ(proxied.back().answer(2).substr(0, 12), "HTTP/1.1 200");
}

// A generous bound on every post under the flood: the figures printed are what to read. A
// sanitizer build replays a match several times slower.
#if defined(VORLEN_ADDRESS_SANITIZER)
constexpr double kAnsweredWithinMs = 30000;
#else
constexpr double kAnsweredWithinMs = 5000;
#endif

// Raises the limit of open files as far as the system lets; the connections that fit.
int connectionsThatFit(int wanted) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 16384);
    setrlimit(RLIMIT_NOFILE, &files);
    // Each flood connection is two files here (the client's and, for a while, the server's).
    return std::min(wanted, static_cast<int>(files.rlim_cur / 2) - 200);
}

// Eight connections sending their headers a byte a second, and 2000 that send nothing (each
// opened again when the server closes it), from addresses of their own; meanwhile a real
// player signs in and posts matches and score requests. Every post is answered; the figures
// printed are the player's (docs/server.md keeps them).
TEST(FrontDoor, SlowAndIdleFloodsDoNotStopARealClient) {
    // A campaign board: its hand-off is the catalogue's, whatever the player has proved before.
    const json matches[] = {recordedMatch("Nivel2", 1), recordedMatch("Nivel2", 2),
                            recordedMatch("Nivel2", 3)};
    HttpServer server({}, {});
    const int idleCount = connectionsThatFit(2000);
    std::atomic<bool> flooding{true};
    std::atomic<int> slowOpened{8}, idleOpened{0};

    std::thread slow([&] {
        std::vector<RawClient> clients;
        for (int i = 0; i < 8; ++i) clients.emplace_back("127.0.0.2", server.port);
        for (size_t at = 0; flooding; at = (at + 1) % std::strlen(kHealth)) {
            for (RawClient& c : clients)
                if (!c.send(std::string(1, kHealth[at])) || c.answered(0)) {
                    c = RawClient("127.0.0.2", server.port);
                    ++slowOpened;
                }
            for (int i = 0; i < 10 && flooding; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::thread idle([&] {
        std::vector<RawClient> clients;
        while (flooding) {
            clients.resize(static_cast<size_t>(idleCount));
            for (RawClient& c : clients)
                if (flooding && (!c.connected() || c.answered(0))) {
                    c = RawClient("127.0.0.3", server.port);
                    ++idleOpened;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    while (idleOpened < idleCount) std::this_thread::sleep_for(std::chrono::milliseconds(10));

    httplib::Client client("127.0.0.1", server.port);
    client.set_connection_timeout(10, 0);
    client.set_read_timeout(10, 0);
    std::vector<double> ms;
    std::vector<std::string> failures;
    auto timed = [&](const char* what, const std::string& path, const std::string& body,
                     const httplib::Headers& headers, int status) -> std::string {
        const auto start = Clock::now();
        const auto r = client.Post(path.c_str(), headers, body, "application/json");
        ms.push_back(secondsSince(start) * 1000);
        if (!r)
            failures.push_back(std::string(what) + ": no answer");
        else if (r->status != status)
            failures.push_back(what + (": " + r->body));
        return r ? r->body : "";
    };
    json p =
        json::parse(timed("sign-in", "/v1/players", R"({"name":"Ana"})", {}, 201), nullptr, false);
    if (!p.is_object()) p = json::object();
    const httplib::Headers auth = {
        {"Authorization", "Bearer " + p.value("player", "") + "." + p.value("token", "")}};
    const std::string ask = json{{"leaderboard", server.game.ids.lbRank}}.dump();
    // Spread over two seconds, while the idle connections are refused and opened again.
    for (int i = 0; i < 30 && failures.size() < 3; ++i) {
        if (i % 10 == 0) {
            // The ticket deals the seed the match was played with.
            const std::uint64_t seed = static_cast<std::uint64_t>(i / 10 + 1);
            server.game.service->setSeeds([seed] { return seed; });
            const json ticket = json::parse(
                timed("a ticket", "/v1/tickets", json{{"board", "Nivel2"}}.dump(), auth, 200),
                nullptr, false);
            if (ticket.is_object())
                timed("a match", "/v1/matches", ServerGame::ticketed(matches[i / 10], ticket).dump(),
                      auth, 200);
        } else
            timed("a score request", "/v1/scores", ask, auth, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    flooding = false;
    slow.join();
    idle.join();

    EXPECT_EQ(failures, std::vector<std::string>{});
    std::sort(ms.begin(), ms.end());
    const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    std::printf(
        "real client under %d idle and 8 slow connections: %zu posts, p50 %.1f ms, p99 "
        "%.1f ms, max %.1f ms (%d slow and %d idle connections opened)\n",
        idleCount, ms.size(), ms[ms.size() / 2], p99, ms.back(), slowOpened.load(),
        idleOpened.load());
    EXPECT_LT(ms.back(), kAnsweredWithinMs) << "every post answered in good time";
}

}  // namespace
}  // namespace vorlen::testing
