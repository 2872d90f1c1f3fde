// vorlen-server: the game's score server. Every score on its boards was proved by playing its
// match again headless (docs/server.md).

#include <httplib.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "platform/runner.hpp"
#include "server/http.hpp"
#include "server/service.hpp"
#include "server/storage.hpp"

namespace {

const char* const kUsage =
    "usage: vorlen-server [--bind ADDRESS] [--port N] [--database URL] [--assets DIR]\n"
    "                     [--threads N]\n"
    "  --database  sqlite:PATH (default sqlite:vorlen-server.db) or postgresql://...\n"
    "  --bind      the address to listen on (default 127.0.0.1)\n"
    "  --port      default 8080\n";

// Global because a signal handler is a plain function pointer and its lambda can capture nothing;
// it is set before the handlers are installed.
httplib::Server* running = nullptr;

}  // namespace

// Reads the options, loads the replay assets, opens the storage, and only then takes the port, so
// a bad setup ends before a client can connect. The exit status is 2 for a wrong command line, 1
// when a start-up step fails, and 0 after --help or a normal stop.
int main(int argc, char** argv) {
    using namespace vorlen;
    std::string bind = "127.0.0.1", database = "sqlite:vorlen-server.db", assetDir;
    int port = 8080, threads = 8;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") {
            std::cout << kUsage;
            return 0;
        }
        // Every option but --help takes a value, so a last argument standing alone is refused
        // before its name is looked at.
        if (i + 1 >= args.size()) {
            std::cerr << "vorlen-server: " << a << " needs a value\n" << kUsage;
            return 2;
        }
        const std::string& v = args[++i];
        // std::stoi throws on text that does not start with a number or does not fit an int, which
        // ends in the message below. A thread count under 1 becomes 1.
        try {
            if (a == "--bind") bind = v;
            else if (a == "--port") port = std::stoi(v);
            else if (a == "--database") database = v;
            else if (a == "--assets") assetDir = v;
            else if (a == "--threads") threads = std::max(1, std::stoi(v));
            else {
                std::cerr << "vorlen-server: unknown option " << a << "\n" << kUsage;
                return 2;
            }
        } catch (const std::exception&) {
            std::cerr << "vorlen-server: " << a << " takes a number, not '" << v << "'\n";
            return 2;
        }
    }

    server::ReplayAssets assets;
    std::string error;
    if (!assets.load(platform::findAssetDir(assetDir), error)) {
        std::cerr << "vorlen-server: " << error << "\n";
        return 1;
    }
    std::unique_ptr<server::Storage> storage;
    try {
        storage = server::openStorage(database);
    } catch (const std::exception& e) {
        std::cerr << "vorlen-server: " << e.what() << "\n";
        return 1;
    }
    server::ServiceSettings settings;
    // Declared after the storage and the assets it works on, so it is destroyed before them.
    server::ScoreService service(settings, *storage, assets);

    httplib::Server http;
    server::routeHttp(http, service, settings, threads);

    running = &http;
    std::signal(SIGINT, [](int) { running->stop(); });
    std::signal(SIGTERM, [](int) { running->stop(); });
    // Binding apart from listening lets a taken port be reported here, and the line below is
    // printed only once the port is held.
    if (!http.bind_to_port(bind, port)) {
        std::cerr << "vorlen-server: cannot listen on " << bind << ":" << port << "\n";
        return 1;
    }
    std::cerr << "vorlen-server: listening on http://" << bind << ":" << port << " with "
              << database << "\n";
    // Blocks until a signal handler calls stop().
    http.listen_after_bind();
    return 0;
}
