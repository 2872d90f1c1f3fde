#pragma once
// The score service on a free loopback port, behind its front door, for a test's length.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "server/front_door.hpp"
#include "server/http.hpp"
#include "server_game.hpp"

namespace vorlen::testing {

// The service on a free loopback port for the test's length.
struct HttpServer {
    ServerGame game;
    server::FrontDoor http;
    std::thread thread;
    int port = 0;

    explicit HttpServer(size_t maxBody = 64 * 1024) : HttpServer({}, withBody(maxBody)) {}
    HttpServer(const server::FrontDoorSettings& door, const server::ServiceSettings& settings)
        : http(door) {
        game.settings = settings;
        game.reset();
        server::routeHttp(http, *game.service, game.settings);
        port = http.bind("127.0.0.1", 0);
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        waitForWorkers();
    }
    ~HttpServer() {
        http.stop();
        thread.join();
    }

private:
    // Until a worker holds a connection: the server's thread has then started all its workers.
    // A test that forks a replay at once must not fork while threads are still being made (a
    // sanitizer build's child can inherit a lock they held, and hang).
    void waitForWorkers() {
        const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0)
            for (int i = 0; i < 5000 && http.connectionsOf("127.0.0.1") == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        close(sock);
        while (http.connectionsOf("127.0.0.1") > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    static server::ServiceSettings withBody(size_t maxBody) {
        server::ServiceSettings settings;
        settings.maxBodyBytes = maxBody;
        return settings;
    }
};

}  // namespace vorlen::testing
