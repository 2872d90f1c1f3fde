#pragma once
// The game services on the game's own score server (vorlen-server, docs/server.md). The network
// waits on a thread of its own, the one thread of the game beside the frame loop; its answers
// are handed over on the frame loop by takeDueAnswers, like every other answer of the services.
// Until the server has answered once, the services are unavailable, exactly as with none.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/game_services.hpp"
#include "platform/web.hpp"

namespace vorlen::platform {

// The file beside the window settings that keeps the player's id and token, and the display
// name the player chose; never a save file.
inline constexpr const char* kServicesFile = "services.ini";

class HttpServices final : public GameServices {
public:
    // `url` like http://127.0.0.1:8080; `tokenFile` the services file; `language` gives "es"
    // or "en" for the leaderboard page; `name` is the name a sign-in asks for.
    HttpServices(std::string url, std::string tokenFile, WebPages& web,
                 std::function<std::string()> language, std::string name);
    ~HttpServices() override;
    HttpServices(const HttpServices&) = delete;
    HttpServices& operator=(const HttpServices&) = delete;

    bool available() const override { return available_; }
    bool signedIn() const override { return signedIn_; }
    void signIn() override;
    void showLeaderboards() override;
    // A bare score asks the server to work the board out again from the matches it verified.
    void postScore(const std::string& leaderboard, double score) override;
    void loadEntries(const std::string& leaderboard, int firstRank, int lastRank) override;
    std::vector<ServicesAnswer> takeDueAnswers() override;
    void postMatch(const MatchRecord& match) override;
    // Asks for the board's ticket; it is kept until a match of it is posted.
    void askTicket(const std::string& board) override;
    // The board's ticket, kept until its match is posted. Without one, a signed-in player's
    // board plays offline (boardOffline) until leaveBoard.
    std::optional<MatchTicket> startBoard(const std::string& board) override;
    void leaveBoard() override { boardOffline_ = false; }
    bool boardOffline() const override { return boardOffline_; }
    // For a board started from the command line, which has no pop-up open while its ticket
    // comes.
    bool waitForTicket(const std::string& board, std::chrono::milliseconds wait) override;
    // The name chosen, kept in the services file, else the one a sign-in asks for.
    std::string playerName() const override;
    bool nameChosen() const override { return nameChosen_; }
    // Sends the cleaned name; once the server keeps it, so does the services file.
    void rename(const std::string& name) override;

    // The server's last refusal or failure (empty when none).
    std::string lastProblem() const;
    // Where refusals and failures are written, on the frame loop, as they come.
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

private:
    using Job = std::function<void()>;
    void enqueue(Job job);
    void work();
    void deliver(ServicesAnswer answer);
    void note(const std::string& problem);
    std::string authorization() const;
    // A token used for a month is changed for a new one, as the game starts.
    void renewTokenIfDue();

    const std::string url_;
    const std::string tokenFile_;
    WebPages& web_;
    std::function<std::string()> language_;
    const std::string name_;

    std::atomic<bool> available_{false};
    std::atomic<bool> signedIn_{false};
    std::atomic<bool> signingIn_{false};
    std::atomic<bool> nameChosen_{false};
    bool boardOffline_ = false;  // on the frame loop only
    mutable std::mutex mutex_;  // guards everything below
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<ServicesAnswer> answers_;
    struct KeptTicket {
        MatchTicket ticket;
        std::chrono::steady_clock::time_point received;
    };
    std::map<std::string, KeptTicket> tickets_;  // by board
    std::condition_variable ticketCame_;
    std::string player_, token_, problem_, chosenName_;
    std::vector<std::string> problemsToLog_;
    std::function<void(const std::string&)> log_;  // used on the frame loop only
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace vorlen::platform
