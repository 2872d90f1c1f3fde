#pragma once
// Runs each replay in a child process of its own with limits on CPU time, memory and wall
// time, so that a match that crashes or hangs the game's code takes down only its child.

#include <functional>

#include "server/replay.hpp"

// gcc names an AddressSanitizer build with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define VORLEN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLEN_ADDRESS_SANITIZER 1
#endif
#endif

namespace vorlen::server {

struct VerifyLimits {
    long maxFrames = 54000 + kRatingFrames;
#if defined(VORLEN_ADDRESS_SANITIZER)
    // A sanitizer build replays several times slower, more so on a loaded machine.
    int wallSeconds = 60;
    int cpuSeconds = 40;
#else
    int wallSeconds = 10;
    // CPU time of one replay: a whole half hour of frames costs about a second.
    int cpuSeconds = 4;
#endif
    // Address space of the child; 0 leaves it as it is (as sanitizer builds always do).
    long long memoryBytes = 1LL << 30;
};

enum class VerifyOutcome { Done, Crashed, TimedOut, OverCpu, Failed };

struct Verification {
    VerifyOutcome outcome = VerifyOutcome::Failed;
    ReplayResult result;
    std::string message;  // why it was not Done
    double cpuSeconds = 0;  // what the child spent, whatever its end
};

using ReplayJob = std::function<ReplayResult()>;

// Runs `job` in a forked child and reads back what it gave. The child inherits the loaded
// assets, so a replay needs no loading of its own.
Verification verifyInChild(const ReplayJob& job, const VerifyLimits& limits);

}  // namespace vorlen::server
