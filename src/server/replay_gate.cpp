/*
 * Admits replays under one mutex: enter checks the CPU budgets of player and address, waits for a
 * free place and hands the caller a Turn that holds it. The caller reports the cost through
 * Turn::spent, and the Turn's end or reassignment calls leave, which wakes the waiting posts.
 * Places and spent seconds are counted apart, so a finished replay gives back its place but not
 * its CPU time.
 */
#include "server/replay_gate.hpp"

#include <utility>

namespace vorlen::server {

ReplayGate::Turn& ReplayGate::Turn::operator=(Turn&& other) noexcept {
    if (this != &other) {
        // A place already held is given back before the other's is taken over; emptying
        // other.gate_ keeps the moved-from Turn from giving the same place back again.
        if (gate_ != nullptr) gate_->leave(player_, address_);
        gate_ = std::exchange(other.gate_, nullptr);
        player_ = std::move(other.player_);
        address_ = std::move(other.address_);
    }
    return *this;
}

ReplayGate::Turn::~Turn() {
    if (gate_ != nullptr) gate_->leave(player_, address_);
}

void ReplayGate::Turn::spent(double cpuSeconds) {
    if (gate_ != nullptr) gate_->charge(player_, address_, cpuSeconds);
}

double& ReplayGate::spentBy(std::map<std::string, Spent>& spent, const std::string& key,
                            Clock::time_point now) {
    // Keys whose windows are over are forgotten now and then, so the maps stay small.
    if (spent.size() > 100000)
        std::erase_if(spent,
                      [&](const auto& s) { return now - s.second.windowStart >= shares_.window; });
    Spent& s = spent[key];
    // An entry with nothing spent starts its window anew at each call, so the window runs from the
    // first charge: entered at 0 s and charged at 3 s, a 60 s window ends at 63 s.
    if (s.cpuSeconds == 0 || now - s.windowStart >= shares_.window) {
        s.windowStart = now;
        s.cpuSeconds = 0;
    }
    return s.cpuSeconds;
}

bool ReplayGate::enter(const std::string& player, const std::string& address, Turn& turn,
                       int& status, std::string& reason) {
    std::unique_lock lock(mutex_);
    const Clock::time_point now = Clock::now();
    if (spentBy(spentByPlayer_, player, now) >= shares_.cpuSecondsPerPlayer) {
        status = 429;
        reason = "this player's replays have had their share of the server; post again in a minute";
        return false;
    }
    if (spentBy(spentByAddress_, address, now) >= shares_.cpuSecondsPerAddress) {
        status = 429;
        reason =
            "this address's replays have had their share of the server; post again in a minute";
        return false;
    }
    const auto turnFree = [&] {
        return running_ < shares_.workers && runningOfPlayer_[player] < shares_.perPlayer &&
               runningOfAddress_[address] < shares_.perAddress;
    };
    bool free = turnFree();
    if (!free && waiting_ < shares_.waiting) {
        ++waiting_;
        free = freed_.wait_until(lock, now + shares_.wait, turnFree);
        --waiting_;
    }
    if (!free) {
        // turnFree's operator[] may have put in a zero count for this key; without the erase,
        // refused keys would pile up in the maps.
        if (runningOfPlayer_[player] == 0) runningOfPlayer_.erase(player);
        if (runningOfAddress_[address] == 0) runningOfAddress_.erase(address);
        status = 503;
        reason = "the server is busy; post the match again later";
        return false;
    }
    ++running_;
    ++runningOfPlayer_[player];
    ++runningOfAddress_[address];
    turn = Turn();
    turn.gate_ = this;
    turn.player_ = player;
    turn.address_ = address;
    return true;
}

void ReplayGate::leave(const std::string& player, const std::string& address) {
    {
        std::lock_guard lock(mutex_);
        --running_;
        if (--runningOfPlayer_[player] <= 0) runningOfPlayer_.erase(player);
        if (--runningOfAddress_[address] <= 0) runningOfAddress_.erase(address);
    }
    // All are woken, since a single one might belong to a player or address whose own share is
    // still full.
    freed_.notify_all();
}

void ReplayGate::charge(const std::string& player, const std::string& address, double cpuSeconds) {
    std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    spentBy(spentByPlayer_, player, now) += cpuSeconds;
    spentBy(spentByAddress_, address, now) += cpuSeconds;
}

}  // namespace vorlen::server
