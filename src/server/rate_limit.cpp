#include "server/rate_limit.hpp"

namespace vorlen::server {

bool RateLimit::allow(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Keys whose windows are over are forgotten now and then, so the map stays small.
    if (counts_.size() > 100000)
        std::erase_if(counts_, [&](const auto& c) { return now - c.second.windowStart >= window_; });
    Count& c = counts_[key];
    if (c.requests == 0 || now - c.windowStart >= window_) {
        c.windowStart = now;
        c.requests = 0;
    }
    if (c.requests >= max_) return false;
    ++c.requests;
    return true;
}

}  // namespace vorlen::server
