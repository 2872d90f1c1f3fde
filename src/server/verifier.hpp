#pragma once
// Runs each replay in a child process of its own with limits on CPU time, memory and wall
// time, so that a match that crashes or hangs the game's code takes down only its child.

#include <functional>

#include "server/replay.hpp"

namespace vorlen::server {

struct VerifyLimits {
    long maxFrames = 54000 + kRatingFrames;
    int wallSeconds = 10;
    // Address space of the child; 0 leaves it as it is (as sanitizer builds always do).
    long long memoryBytes = 1LL << 30;
};

enum class VerifyOutcome { Done, Crashed, TimedOut, Failed };

struct Verification {
    VerifyOutcome outcome = VerifyOutcome::Failed;
    ReplayResult result;
    std::string message;  // why it was not Done
};

using ReplayJob = std::function<ReplayResult()>;

// Runs `job` in a forked child and reads back what it gave. The child inherits the loaded
// assets, so a replay needs no loading of its own.
Verification verifyInChild(const ReplayJob& job, const VerifyLimits& limits);

}  // namespace vorlen::server
