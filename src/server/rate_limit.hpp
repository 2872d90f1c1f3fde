#pragma once
// Requests per key (a player, an address) in a window of time. Each server counts its own
// requests; behind a load balancer the limit holds per server.

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace vorlen::server {

class RateLimit {
public:
    using Clock = std::chrono::steady_clock;
    RateLimit(int maxRequests, std::chrono::seconds window) : max_(maxRequests), window_(window) {}
    // Counts a request of `key` at `now`; false when the key has had its share of the window.
    bool allow(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Count {
        Clock::time_point windowStart;
        int requests = 0;
    };
    int max_;
    std::chrono::seconds window_;
    std::mutex mutex_;
    std::map<std::string, Count> counts_;
};

}  // namespace vorlen::server
