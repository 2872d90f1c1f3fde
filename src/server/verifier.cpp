/*
 * Runs a replay in a forked child, so that a crash, a hang or a runaway use of CPU or memory ends
 * the child and not the server. The child sets its own limits, runs the job and sends a fixed
 * record and an error text through a pipe. The parent reads until the pipe ends or the wall time
 * is up, kills a late child, reaps it, and sorts the end into an outcome. Only a clean exit with a
 * whole record counts as done.
 */
#include "server/verifier.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace vorlen::server {

namespace {

// The child's answer on its pipe: fixed fields, then the error's text.
struct Wire {
    int ended;
    double puntos, estrellas, experience;
    long frames;
    // Bytes of text that follow the record. The struct crosses the pipe as raw memory, which works
    // because both ends are the same program.
    unsigned errorLength;
};

// A write may take only part of the data or be interrupted by a signal, so it goes on until all is
// written.
bool writeAll(int fd, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

[[noreturn]] void runChild(int fd, const ReplayJob& job, const VerifyLimits& limits) {
    // At the soft limit the child gets SIGXCPU, a second later SIGKILL.
    const rlim_t cpu = static_cast<rlim_t>(std::max(1, limits.cpuSeconds));
    // With cpuSeconds 3 the soft limit is 3 and the hard one 4; a setting of 0 or less counts as
    // 1.
    rlimit r{cpu, cpu + 1};
    setrlimit(RLIMIT_CPU, &r);
    // AddressSanitizer maps terabytes of shadow memory; a limit on the address space would
    // stop every replay of a sanitizer build.
#if !defined(VORLEN_ADDRESS_SANITIZER)
    if (limits.memoryBytes > 0) {
        rlimit m{static_cast<rlim_t>(limits.memoryBytes), static_cast<rlim_t>(limits.memoryBytes)};
        setrlimit(RLIMIT_AS, &m);
    }
#endif
    // A crashing replay leaves no core file.
    rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
    int code = 0;
    try {
        const ReplayResult result = job();
        // The cut to 1000 bytes goes with the parent's reading limit of sizeof(Wire) + 1000;
        // change both together.
        const std::string error = result.error.substr(0, 1000);
        Wire wire{result.ended ? 1 : 0, result.puntos,  result.estrellas,
                  result.experience,    result.frames,  static_cast<unsigned>(error.size())};
        if (!writeAll(fd, &wire, sizeof wire) || !writeAll(fd, error.data(), error.size()))
            code = 3;
    } catch (...) {
        // An exception must not leave this function, or the child would go on as a second server.
        code = 4;
    }
    close(fd);
    // No destructors or atexit handlers of the server run in its copy.
    _exit(code);
}

}  // namespace

Verification verifyInChild(const ReplayJob& job, const VerifyLimits& limits) {
    Verification v;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        v.message = std::string("no pipe for the replay: ") + std::strerror(errno);
        return v;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        v.message = std::string("no process for the replay: ") + std::strerror(errno);
        return v;
    }
    if (pid == 0) {
        close(fds[0]);
        runChild(fds[1], job, limits);
    }
    // The parent must give up its writing end, or read() would never see the end of the pipe after
    // the child exits.
    close(fds[1]);

    std::string bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds);
    bool timedOut = false;
    for (;;) {
        // Worked out anew each round, so signals and partial reads do not extend the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            timedOut = true;
            break;
        }
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > sizeof(Wire) + 1000) break;
    }
    close(fds[0]);
    // Comes before wait4(), which would otherwise wait for as long as the child hangs.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    rusage used{};
    // Reaps the child, so that no zombie stays, and fetches the CPU time it used.
    while (wait4(pid, &status, 0, &used) < 0 && errno == EINTR) {
    }
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    v.cpuSeconds = seconds(used.ru_utime) + seconds(used.ru_stime);

    if (timedOut) {
        v.outcome = VerifyOutcome::TimedOut;
        v.message = "the replay took longer than " + std::to_string(limits.wallSeconds) + " s";
        return v;
    }
    // SIGKILL counts as the CPU limit only if the time was really used up; with a limit of 3 s, a
    // child killed after 0.5 s is reported as crashed.
    if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU ||
                                (WTERMSIG(status) == SIGKILL && v.cpuSeconds >= limits.cpuSeconds))) {
        v.outcome = VerifyOutcome::OverCpu;
        v.message = "the replay took more than " + std::to_string(limits.cpuSeconds) + " s of CPU";
        return v;
    }
    if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0) ||
        bytes.size() < sizeof(Wire)) {
        v.outcome = VerifyOutcome::Crashed;
        v.message = WIFSIGNALED(status)
                        ? "the replay stopped on signal " + std::to_string(WTERMSIG(status))
                        : "the replay stopped without an answer";
        return v;
    }
    Wire wire;
    std::memcpy(&wire, bytes.data(), sizeof wire);
    v.outcome = VerifyOutcome::Done;
    v.result.ended = wire.ended != 0;
    v.result.puntos = wire.puntos;
    v.result.estrellas = wire.estrellas;
    v.result.experience = wire.experience;
    v.result.frames = wire.frames;
    // substr stops at the end of the bytes received, even if errorLength says more.
    v.result.error = bytes.substr(sizeof wire, wire.errorLength);
    return v;
}

}  // namespace vorlen::server
