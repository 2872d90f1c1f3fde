#pragma once
// The score service on a free loopback port, behind its front door, for a test's length.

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
    }
    ~HttpServer() {
        http.stop();
        thread.join();
    }

private:
    static server::ServiceSettings withBody(size_t maxBody) {
        server::ServiceSettings settings;
        settings.maxBodyBytes = maxBody;
        return settings;
    }
};

}  // namespace vorlen::testing
