#pragma once
// The phone platform's game services: sign-in, leaderboards, scores. On the desktop they are
// unavailable; tests use the scripted double. Answers are delivered on the frame loop, never
// from another thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.hpp"

namespace vorlen::platform {

// An asynchronous answer: named fields ("id", "leaderboardid", "numentries", "Player0", ...).
struct ServicesAnswer {
    std::map<std::string, Value> fields;
    double real(const std::string& name, double fallback = 0) const;
    std::string text(const std::string& name) const;
};

inline constexpr double kAnswerLeaderboardLoaded = 1004;
// The answer to a rename: "accepted" 1 or 0, "name" the name kept, "reason" why not, and
// "unavailable" 1 when no server answered at all.
inline constexpr double kAnswerNameChosen = 1005;

// The player's display name on the leaderboards: at most this many characters (code points)
// of valid UTF-8 with no control character, no leading or trailing space. The score server
// holds names to the same bound.
inline constexpr std::size_t kPlayerNameMaxChars = 20;

// The name a player starts with when no other is known, in the device's language: "es" gives
// Spanish, every other code English.
inline std::string_view defaultPlayerName(std::string_view languageCode) {
    return languageCode == "es" ? "Jugador" : "Player";
}

// The characters of a UTF-8 text, one string each, that may stand in a name: invalid bytes and
// control characters (C0, DEL, C1 and the invisible marks that turn text around or hide it)
// are left out.
std::vector<std::string> nameCharacters(std::string_view text);
// What is kept of a typed name: its characters as nameCharacters keeps them, without leading
// and trailing spaces, cut to kPlayerNameMaxChars. Empty when nothing is left.
std::string cleanPlayerName(std::string_view typed);

// A board's deal from the score server (docs/server.md): the ticket a match of the board is
// posted with, the seed it starts from and the hand-off it plays with.
struct MatchTicket {
    std::string id;
    std::string board;
    std::uint64_t seed = 0;
    std::map<std::string, double> handoff;
};

// A board's match as it was played, for the score server to play again (docs/server.md).
struct MatchRecord {
    std::string ticket;  // the server's ticket the match was dealt with
    std::string board;
    std::uint64_t seed = 0;
    std::string lang;
    std::map<std::string, double> handoff;  // what the board read from PARTIDA
    int booster = 0;                        // the booster bought, 1 to 5, or 0
    std::string input;                      // from the board's first frame, as a script
    double score = 0;                       // puntos when the end screen opened
};

class GameServices {
public:
    virtual ~GameServices() = default;
    virtual bool available() const = 0;
    virtual bool signedIn() const = 0;
    virtual void signIn() = 0;
    virtual void showLeaderboards() = 0;
    virtual void postScore(const std::string& leaderboard, double score) = 0;
    // Asks for entries firstRank..lastRank of all players; the answer comes later.
    virtual void loadEntries(const std::string& leaderboard, int firstRank, int lastRank) = 0;
    // Called once a frame by the runtime: answers that are due now.
    virtual std::vector<ServicesAnswer> takeDueAnswers() = 0;
    // A match that has ended, for services that prove scores by playing the match again.
    virtual void postMatch(const MatchRecord&) {}
    // A board's pop-up has opened: services that deal matches ask for the board's ticket.
    virtual void askTicket(const std::string& board) { (void)board; }
    // As a board's scene is built: its ticket, if it has come; services that deal no matches
    // have none. leaveBoard as any other scene is built.
    virtual std::optional<MatchTicket> startBoard(const std::string& board) {
        (void)board;
        return std::nullopt;
    }
    virtual void leaveBoard() {}
    // Waits at most `wait` for the board's ticket; true when it has come.
    virtual bool waitForTicket(const std::string& board, std::chrono::milliseconds wait) {
        (void)board;
        (void)wait;
        return false;
    }
    // True while a board plays that started without its ticket though the services deal
    // matches: it plays as ever but is not posted, and its end screen says so.
    virtual bool boardOffline() const { return false; }

    // The name the leaderboards show for the player, and whether the player chose it (rather
    // than the one a sign-in starts with). Services without names have none.
    virtual std::string playerName() const { return {}; }
    virtual bool nameChosen() const { return false; }
    // Asks for `name` as the player's display name; the answer (kAnswerNameChosen) comes
    // later. Services without names never answer.
    virtual void rename(const std::string& name) { (void)name; }
};

// What the desktop has: no services. Every call is accepted and does nothing.
class UnavailableServices final : public GameServices {
public:
    bool available() const override { return false; }
    bool signedIn() const override { return false; }
    void signIn() override {}
    void showLeaderboards() override {}
    void postScore(const std::string&, double) override {}
    void loadEntries(const std::string&, int, int) override {}
    std::vector<ServicesAnswer> takeDueAnswers() override { return {}; }
};

struct LeaderboardEntry {
    std::string name;
    std::string playerId;
    double score = 0;
};

// A test double: available and signed in as told, records every call, and answers a load
// after a set number of frames with the entries it was given for that leaderboard.
class ScriptedServices final : public GameServices {
public:
    bool isAvailable = true;
    bool isSignedIn = false;
    int answerDelayFrames = 2;
    std::map<std::string, std::vector<LeaderboardEntry>> boards;
    std::vector<std::string> calls;  // "signin", "show", "post LB 1500", "load LB 1 50",
                                     // "rename NAME", "ticket BOARD"
    std::string signInName{defaultPlayerName("es")};  // a Spanish phone's
    std::string chosenName;     // empty until a rename is accepted
    std::string renameRefusal;  // when set, renames are refused with this reason
    bool offline = false;       // the board plays without its ticket

    bool available() const override { return isAvailable; }
    bool signedIn() const override { return isSignedIn; }
    void signIn() override;
    void showLeaderboards() override;
    void postScore(const std::string& leaderboard, double score) override;
    void loadEntries(const std::string& leaderboard, int firstRank, int lastRank) override;
    std::vector<ServicesAnswer> takeDueAnswers() override;
    std::string playerName() const override;
    bool nameChosen() const override { return !chosenName.empty(); }
    // Answered after the delay while available: accepted (and kept) unless told to refuse.
    void rename(const std::string& name) override;
    void askTicket(const std::string& board) override { calls.push_back("ticket " + board); }
    bool boardOffline() const override { return offline; }
    // Queues any answer, due after the delay (answers of other kinds, for tests).
    void queueAnswer(ServicesAnswer answer);

private:
    struct Pending {
        int framesLeft;
        ServicesAnswer answer;
    };
    std::deque<Pending> pending_;
};

}  // namespace vorlen::platform
