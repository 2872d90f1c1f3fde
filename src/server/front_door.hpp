#pragma once
// The server's front door: how long a connection may take to say what it wants, how much it
// may say, and how many connections one address may hold open, so that slow or idle
// connections cannot keep the workers from real players. cpp-httplib parses and routes each
// request; the front door first reads it up to the end of its headers, against one deadline
// for all of them (a byte now and then does not keep a connection alive).

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vorlen::server {

struct FrontDoorSettings {
    // Connections served at once. Each waits on its own worker; replays take only a share of
    // them (ReplayShares), so a worker stays free for loads, sign-ins and health checks.
    int workers = 64;
    // A request's line and headers, all of them, arrive within this from the connection's
    // first byte (from its opening, for its first request).
    int headerSeconds = 5;
    // The longest wait for a further piece of a body, and for the whole of it (256 KiB at
    // most: far less than a second on any line a player has).
    int readSeconds = 5;
    int bodySeconds = 10;
    int writeSeconds = 5;
    // An idle connection between requests is closed after this.
    int keepAliveSeconds = 5;
    int keepAliveRequests = 100;
    // The request line and the headers together; the game sends a few hundred bytes.
    size_t maxHeaderBytes = 8 * 1024;
    size_t maxUriBytes = 2 * 1024;
    // Open connections of one address; a trusted proxy's are not counted (it keeps its own
    // bound, and all its clients share its address).
    int connectionsPerAddress = 16;
    // Proxies whose X-Forwarded-For names the client (exact addresses).
    std::vector<std::string> trustedProxies;
};

// The client's address: the peer's, or, when the peer is a trusted proxy, the right-most
// address of X-Forwarded-For that is not itself a trusted proxy. Entries that are no address
// are a client's lie: the address to their right (the hop that added them) stands.
std::string clientAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<std::string>& trustedProxies);

// An address as the server writes it ("::ffff:10.0.0.1" as "10.0.0.1"); empty when `text` is
// no IPv4 or IPv6 address.
std::string normalAddress(const std::string& text);

class FrontDoor final : public httplib::Server {
public:
    explicit FrontDoor(FrontDoorSettings settings);
    const FrontDoorSettings& settings() const { return settings_; }
    // Binds `host`:`port` (0: any free port) with room in the kernel's queue for a flood of
    // connections; the port bound, or -1.
    int bind(const std::string& host, int port);
    // Open connections of `address` now.
    int connectionsOf(const std::string& address) const;

private:
    bool process_and_close_socket(socket_t sock) override;
    bool trusted(const std::string& address) const;
    bool openConnection(const std::string& address);
    void closeConnection(const std::string& address);

    FrontDoorSettings settings_;
    mutable std::mutex mutex_;
    std::map<std::string, int> open_;
};

}  // namespace vorlen::server
