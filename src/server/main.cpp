// vorlen-server: the game's score server. Every score on its boards was proved by playing its
// match again headless (docs/server.md).

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "platform/runner.hpp"
#include "server/front_door.hpp"
#include "server/http.hpp"
#include "server/service.hpp"
#include "server/storage.hpp"

namespace {

// Shown on standard output for --help and on standard error after a wrong option. The defaults in
// it are plain text: 8080 and 4 are set again in main, 64 and 16 in FrontDoorSettings, so a change
// to one needs the same change here.
const char* const kUsage =
    "usage: vorlen-server [--bind ADDRESS] [--port N] [--database URL] [--assets DIR]\n"
    "                     [--workers N] [--replays N] [--database-connections N]\n"
    "                     [--connections-per-address N] [--trusted-proxy ADDRESS]...\n"
    "  --database                 sqlite:PATH (default sqlite:vorlen-server.db) or postgresql://...\n"
    "  --bind                     the address to listen on (default 127.0.0.1)\n"
    "  --port                     default 8080\n"
    "  --assets                   the game's built assets (default: found as the game finds them)\n"
    "  --workers                  connections served at once (default 64)\n"
    "  --replays                  matches replayed at once (default half the cores)\n"
    "  --database-connections     PostgreSQL connections of this server (default 4)\n"
    "  --connections-per-address  open connections of one client address (default 16)\n"
    "  --trusted-proxy            a proxy whose X-Forwarded-For names the client; repeatable\n";

// A signal handler is a plain function and can capture nothing, so it reaches the server through
// this pointer, which main sets before it installs the handlers.
httplib::Server* running = nullptr;

// A count of things, from 1; throws std::invalid_argument otherwise.
int positive(const std::string& value) {
    // std::stoi stops at the first character that is no digit, so "12x" gives 12 with `used` 2
    // against a size of 3 and is refused. Text without a number, or one too large for int, makes
    // stoi itself throw.
    size_t used = 0;
    const int n = std::stoi(value, &used);
    if (used != value.size() || n < 1) throw std::invalid_argument(value);
    return n;
}

}  // namespace

// Returns 2 for a mistake on the command line, 1 when the assets, the database or the port fail at
// the start, and 0 after --help or an orderly stop.
int main(int argc, char** argv) {
    using namespace vorlen;
    std::string bind = "127.0.0.1", database = "sqlite:vorlen-server.db", assetDir;
    int port = 8080, databaseConnections = 4;
    bool replaysGiven = false;
    server::ServiceSettings settings;
    server::FrontDoorSettings door;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Options come in pairs of name and value. One given twice keeps its last value, except
    // --trusted-proxy, which adds to a list.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") {
            std::cout << kUsage;
            return 0;
        }
        // Checked before `++i` below, which would otherwise read past the end when the last option
        // has no value.
        if (i + 1 >= args.size()) {
            std::cerr << "vorlen-server: " << a << " needs a value\n" << kUsage;
            return 2;
        }
        const std::string& v = args[++i];
        try {
            if (a == "--bind") bind = v;
            else if (a == "--port") port = std::stoi(v);
            else if (a == "--database") database = v;
            else if (a == "--assets") assetDir = v;
            else if (a == "--workers" || a == "--threads") door.workers = positive(v);
            else if (a == "--replays") settings.replays.workers = positive(v), replaysGiven = true;
            else if (a == "--database-connections") databaseConnections = positive(v);
            else if (a == "--connections-per-address") door.connectionsPerAddress = positive(v);
            else if (a == "--trusted-proxy") {
                // An empty result means `v` is no address, so a typing error stops the start with
                // a message of its own.
                if (server::normalAddress(v).empty()) {
                    std::cerr << "vorlen-server: --trusted-proxy takes an IPv4 or IPv6 address, not '"
                              << v << "'\n";
                    return 2;
                }
                door.trustedProxies.push_back(v);
            } else {
                std::cerr << "vorlen-server: unknown option " << a << "\n" << kUsage;
                return 2;
            }
        } catch (const std::exception&) {
            std::cerr << "vorlen-server: " << a << " takes a number from 1, not '" << v << "'\n";
            return 2;
        }
    }

    // With 8 workers a default of 16 replays becomes 7. With 1 worker the 0 is raised to 1, which
    // the next check refuses. A number given with --replays is not lowered, only checked.
    if (!replaysGiven)
        settings.replays.workers = std::max(1, std::min(settings.replays.workers, door.workers - 1));
    if (settings.replays.workers >= door.workers) {
        std::cerr << "vorlen-server: --replays must stay below --workers, so that replays leave "
                     "workers for other requests\n";
        return 2;
    }

    server::ReplayAssets assets;
    std::string error;
    if (!assets.load(platform::findAssetDir(assetDir), error)) {
        std::cerr << "vorlen-server: " << error << "\n";
        return 1;
    }
    std::unique_ptr<server::Storage> storage;
    try {
        storage = server::openStorage(database, databaseConnections);
    } catch (const std::exception& e) {
        std::cerr << "vorlen-server: " << e.what() << "\n";
        return 1;
    }
    server::ScoreService service(settings, *storage, assets);

    // Declared after the service because its routes hold a reference to it: locals are destroyed
    // in reverse order, so the server goes first.
    server::FrontDoor http(door);
    server::routeHttp(http, service, settings);

    running = &http;
    std::signal(SIGINT, [](int) { running->stop(); });
    std::signal(SIGTERM, [](int) { running->stop(); });
    // Binding apart from listening lets a port that is taken be reported before the line that says
    // the server is up.
    if (http.bind(bind, port) < 0) {
        std::cerr << "vorlen-server: cannot listen on " << bind << ":" << port << "\n";
        return 1;
    }
    std::cerr << "vorlen-server: listening on http://" << bind << ":" << port << " with "
              << database << "\n";
    // Blocks here until a signal handler calls stop().
    http.listen_after_bind();
    return 0;
}
