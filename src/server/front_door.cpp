#include "server/front_door.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace vorlen::server {

namespace {

using Clock = std::chrono::steady_clock;

// The kernel's queue of connections not yet taken: a flood of connections fills it faster
// than the server takes and closes them, and a real client's connection must still find room.
constexpr int kBacklog = 4096;
// Room on the request line for the method and the protocol beside the URI.
constexpr size_t kRequestLineBesideUri = 32;

int millisecondsUntil(Clock::time_point when) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30));
}

bool waitFor(int sock, short events, Clock::time_point until) {
    for (;;) {
        pollfd p{sock, events, 0};
        const int ready = poll(&p, 1, millisecondsUntil(until));
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0;
    }
}

std::string peerAddress(int sock) {
    sockaddr_storage a{};
    socklen_t length = sizeof a;
    if (getpeername(sock, reinterpret_cast<sockaddr*>(&a), &length) != 0) return "";
    char text[INET6_ADDRSTRLEN] = "";
    if (a.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&a)->sin_addr, text, sizeof text);
    else if (a.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&a)->sin6_addr, text, sizeof text);
    return normalAddress(text);
}

enum class Head { Complete, Closed, TooSlow, TooLarge, UriTooLong };

// One connection as cpp-httplib reads and writes it: a buffer in front of the socket, and
// every wait bounded by the request's deadline.
class Connection final : public httplib::Stream {
public:
    Connection(int sock, const FrontDoorSettings& settings) : sock_(sock), settings_(settings) {}

    // Reads until the buffer holds the request line and every header, before `until`.
    Head readHead(Clock::time_point until) {
        deadline_ = until;
        for (;;) {
            const std::string_view unread = std::string_view(buffer_).substr(at_);
            const size_t lineEnd = unread.find('\n');
            const size_t lineLength = lineEnd == std::string_view::npos ? unread.size() : lineEnd;
            if (lineLength > settings_.maxUriBytes + kRequestLineBesideUri) return Head::UriTooLong;
            // The headers end at the first empty line; one of bare LFs ends them too, for
            // cpp-httplib to refuse at once rather than the deadline later.
            const size_t crlf = unread.find("\r\n\r\n"), lf = unread.find("\n\n");
            const size_t end = std::min(crlf == std::string_view::npos ? crlf : crlf + 4,
                                        lf == std::string_view::npos ? lf : lf + 2);
            if (end != std::string_view::npos)
                return end > settings_.maxHeaderBytes ? Head::TooLarge : Head::Complete;
            if (unread.size() > settings_.maxHeaderBytes) return Head::TooLarge;
            if (!waitFor(sock_, POLLIN, until)) return Head::TooSlow;
            if (!fill()) return Head::Closed;
        }
    }
    // The body and the answer have until `until`.
    void setDeadline(Clock::time_point until) { deadline_ = until; }
    // Whether another request starts before the connection has been idle too long.
    bool nextRequest() {
        if (at_ < buffer_.size()) return true;
        return waitFor(sock_, POLLIN,
                       Clock::now() + std::chrono::seconds(settings_.keepAliveSeconds)) &&
               fill();
    }
    // An answer of the front door itself, after which the connection closes.
    void refuse(int status, const char* title, const char* reason) {
        const std::string body = std::string(R"({"accepted":false,"reason":")") + reason + "\"}";
        const std::string text =
            "HTTP/1.1 " + std::to_string(status) + " " + title +
            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n\r\n" + body;
        // Never waits: a client that does not read its refusal does not get it.
        send(sock_, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }

    bool is_readable() const override {
        return at_ < buffer_.size() || waitFor(sock_, POLLIN, readUntil());
    }
    bool is_writable() const override { return waitFor(sock_, POLLOUT, writeUntil()); }
    ssize_t read(char* out, size_t size) override {
        if (at_ == buffer_.size() && !(waitFor(sock_, POLLIN, readUntil()) && fill())) return -1;
        const size_t n = std::min(size, buffer_.size() - at_);
        std::memcpy(out, buffer_.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* data, size_t size) override {
        if (!waitFor(sock_, POLLOUT, writeUntil())) return -1;
        for (;;) {
            const ssize_t n = send(sock_, data, size, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            return n;
        }
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = peerAddress(sock_);
        port = 0;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip.clear();
        port = 0;
    }
    socket_t socket() const override { return sock_; }

private:
    // Reads what has come; false when the peer closed or the socket failed.
    bool fill() {
        if (at_ == buffer_.size()) {
            buffer_.clear();
            at_ = 0;
        }
        char chunk[4096];
        for (;;) {
            const ssize_t n = recv(sock_, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<size_t>(n));
            return true;
        }
    }
    Clock::time_point readUntil() const {
        return std::min(deadline_, Clock::now() + std::chrono::seconds(settings_.readSeconds));
    }
    Clock::time_point writeUntil() const {
        return Clock::now() + std::chrono::seconds(settings_.writeSeconds);
    }

    int sock_;
    const FrontDoorSettings& settings_;
    std::string buffer_;
    size_t at_ = 0;
    Clock::time_point deadline_ = Clock::now();
};

std::string trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string normalAddress(const std::string& text) {
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        char out[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &v4, out, sizeof out);
        return out;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return "";
    char out[INET6_ADDRSTRLEN] = "";
    if (IN6_IS_ADDR_V4MAPPED(&v6))
        inet_ntop(AF_INET, &v6.s6_addr[12], out, sizeof out);
    else
        inet_ntop(AF_INET6, &v6, out, sizeof out);
    return out;
}

std::string clientAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
    auto trusted = [&](const std::string& a) {
        return std::find(trustedProxies.begin(), trustedProxies.end(), a) != trustedProxies.end();
    };
    if (!trusted(peer)) return peer;
    std::vector<std::string> hops;
    std::string_view rest = forwardedFor;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        hops.push_back(trim(rest.substr(0, comma)));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    std::string client = peer;
    for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
        const std::string address = normalAddress(*hop);
        if (address.empty()) break;
        client = address;
        if (!trusted(address)) break;
    }
    return client;
}

FrontDoor::FrontDoor(FrontDoorSettings settings) : settings_(std::move(settings)) {
    for (std::string& a : settings_.trustedProxies) a = normalAddress(a);
    const size_t workers = static_cast<size_t>(std::max(1, settings_.workers));
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    set_keep_alive_max_count(static_cast<size_t>(settings_.keepAliveRequests));
    set_keep_alive_timeout(settings_.keepAliveSeconds);
    set_read_timeout(settings_.readSeconds, 0);
    set_write_timeout(settings_.writeSeconds, 0);
    // An answer goes out in two writes (its headers, its body). Behind nginx, whose kept-alive
    // connection acknowledges late, the second would wait 40 ms for the first's acknowledgement.
    set_tcp_nodelay(true);
}

int FrontDoor::bind(const std::string& host, int port) {
    if (port == 0)
        port = bind_to_any_port(host);
    else if (!bind_to_port(host, port))
        port = -1;
    // Listening again on a listening socket only widens its queue.
    if (port > 0) ::listen(svr_sock_, kBacklog);
    return port;
}

int FrontDoor::connectionsOf(const std::string& address) const {
    std::lock_guard lock(mutex_);
    const auto it = open_.find(address);
    return it == open_.end() ? 0 : it->second;
}

bool FrontDoor::trusted(const std::string& address) const {
    return std::find(settings_.trustedProxies.begin(), settings_.trustedProxies.end(), address) !=
           settings_.trustedProxies.end();
}

bool FrontDoor::openConnection(const std::string& address) {
    if (trusted(address)) return true;
    std::lock_guard lock(mutex_);
    int& n = open_[address];
    if (n >= settings_.connectionsPerAddress) {
        if (n == 0) open_.erase(address);
        return false;
    }
    ++n;
    return true;
}

void FrontDoor::closeConnection(const std::string& address) {
    if (trusted(address)) return;
    std::lock_guard lock(mutex_);
    const auto it = open_.find(address);
    if (it != open_.end() && --it->second <= 0) open_.erase(it);
}

// Runs on a worker for each connection, from its opening to its close.
bool FrontDoor::process_and_close_socket(socket_t sock) {
    const std::string peer = peerAddress(sock);
    Connection connection(sock, settings_);
    if (!openConnection(peer)) {
        connection.refuse(503, "Service Unavailable", "too many connections from this address");
    } else {
        const auto seconds = [](int n) { return std::chrono::seconds(n); };
        for (int served = 0; served < settings_.keepAliveRequests; ++served) {
            if (served > 0 && !connection.nextRequest()) break;
            const Head head = connection.readHead(Clock::now() + seconds(settings_.headerSeconds));
            if (head == Head::TooSlow)
                connection.refuse(408, "Request Timeout", "the request came too slowly");
            else if (head == Head::TooLarge)
                connection.refuse(431, "Request Header Fields Too Large",
                                  "the headers are too large");
            else if (head == Head::UriTooLong)
                connection.refuse(414, "URI Too Long", "the address is too long");
            if (head != Head::Complete) break;
            connection.setDeadline(Clock::now() + seconds(settings_.bodySeconds));
            bool closed = false;
            const bool last = served + 1 == settings_.keepAliveRequests;
            if (!process_request(connection, last, closed, [](httplib::Request&) {}) || closed)
                break;
        }
        closeConnection(peer);
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return true;
}

}  // namespace vorlen::server
