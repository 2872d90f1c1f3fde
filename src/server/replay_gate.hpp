#pragma once
// Who may replay a match now. Replays are the server's dear work (a whole match played again,
// up to a second of CPU or so); the gate keeps them to a share of the server's workers, and
// each player and each address to a share of those and to a budget of replay CPU, so that
// posts of matches that never end cannot starve anyone else.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace vorlen::server {

struct ReplayShares {
    // Replays at once on this server: about half its cores, leaving the rest for requests.
    int workers = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2);
    // Replays at once of one player, and of one address (players behind one address, a
    // school's or a café's, share it).
    int perPlayer = 1;
    int perAddress = 2;
    // The replays' CPU seconds one player, and one address, may spend in a window. A real
    // match costs well under a second; one that plays to the frame limit a few seconds.
    double cpuSecondsPerPlayer = 20;
    double cpuSecondsPerAddress = 60;
    std::chrono::seconds window{60};
    // How long a post waits for its turn before it is refused as a busy server's, and how many
    // may wait at once: a waiting post holds its connection's worker, so replays running and
    // waiting together leave most of the workers (FrontDoorSettings) to other requests.
    std::chrono::milliseconds wait{5000};
    int waiting = 16;
};

class ReplayGate {
public:
    using Clock = std::chrono::steady_clock;
    explicit ReplayGate(const ReplayShares& shares) : shares_(shares) {}

    // A replay's place among the workers, held until it is destroyed; what the replay spent
    // is charged to its player and address with `spent`.
    class Turn {
    public:
        Turn() = default;
        Turn(Turn&& other) noexcept { *this = std::move(other); }
        Turn& operator=(Turn&& other) noexcept;
        ~Turn();
        void spent(double cpuSeconds);

    private:
        friend class ReplayGate;
        ReplayGate* gate_ = nullptr;
        std::string player_, address_;
    };

    // Waits for a turn of `player` at `address`. False with the status and reason of the
    // refusal when the budget is spent (429) or no turn came in time (503).
    bool enter(const std::string& player, const std::string& address, Turn& turn, int& status,
               std::string& reason);

private:
    struct Spent {
        Clock::time_point windowStart;
        double cpuSeconds = 0;
    };
    double& spentBy(std::map<std::string, Spent>& spent, const std::string& key,
                    Clock::time_point now);
    void leave(const std::string& player, const std::string& address);
    void charge(const std::string& player, const std::string& address, double cpuSeconds);

    ReplayShares shares_;
    std::mutex mutex_;
    std::condition_variable freed_;
    int running_ = 0;
    int waiting_ = 0;
    std::map<std::string, int> runningOfPlayer_, runningOfAddress_;
    std::map<std::string, Spent> spentByPlayer_, spentByAddress_;
};

}  // namespace vorlen::server
