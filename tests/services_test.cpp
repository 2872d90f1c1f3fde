/*
 * Pins down how game code talks to online services: it makes a request, then collects loosely
 * typed answers on a later frame. The scripted services log requests as text in calls and hold
 * answers back until takeDueAnswers hands them over, each such call counting as one frame. Tests
 * steer them through plain fields for the boards, delay, availability and refusal reason, which
 * must be set before the request they should affect. A second implementation takes the same
 * requests but stays signed out and silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_services.hpp"

namespace vorlen::platform {
namespace {

TEST(ServicesAnswer, ReadsFieldsAsRealsOrTexts) {
    ServicesAnswer answer;
    answer.fields["id"] = 1004.0;
    answer.fields["leaderboardid"] = std::string("vorlen_challenge");
    answer.fields["numentries"] = std::string("3");
    answer.fields["Score0"] = 0.1;

    struct Case {
        const char* field;
        double real;
        std::string text;
    };
    // Text that parses as a number reads as a real, so "3" gives 3, while "vorlen_challenge" gives
    // the fallback -1. Reals turn into short text: 1004.0 becomes "1004", with no decimals.
    const Case cases[] = {
        {"id", 1004, "1004"},   {"numentries", 3, "3"},  // a number delivered as text
        {"Score0", 0.1, "0.1"}, {"leaderboardid", -1, "vorlen_challenge"},
        {"missing", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(answer.real(c.field, -1), c.real);
        EXPECT_EQ(answer.text(c.field), c.text);
    }
    EXPECT_EQ(answer.real("missing"), 0);
}

class ScriptedServicesTest : public ::testing::Test {
protected:
    ScriptedServicesTest() {
        // A player's rank is the position in this list counted from 1, so Ana is rank 1 and Eli
        // rank 5.
        services.boards["vorlen_challenge"] = {
            {"Ana", "p1", 9000}, {"Bea", "p2", 8000}, {"Cai", "p3", 7000},
            {"Dov", "p4", 6000}, {"Eli", "p5", 5000},
        };
    }

    // Frames until answers come: the answers of the frame they came due.
    std::vector<std::vector<ServicesAnswer>> frames(int count) {
        std::vector<std::vector<ServicesAnswer>> out;
        // Frames without answers are kept as empty lists, so index i is always the take number i +
        // 1.
        for (int i = 0; i < count; ++i) out.push_back(services.takeDueAnswers());
        return out;
    }

    ScriptedServices services;
};

TEST_F(ScriptedServicesTest, RecordsEveryCallInOrder) {
    services.signIn();
    services.showLeaderboards();
    services.postScore("vorlen_rank", 1500);
    services.postScore("vorlen_campaign", 2.5);
    services.loadEntries("vorlen_challenge", 1, 50);
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"signin", "show", "post vorlen_rank 1500",
                                        "post vorlen_campaign 2.5", "load vorlen_challenge 1 50"}));
    EXPECT_FALSE(services.signedIn()) << "signed in only when the test says so";
}

TEST_F(ScriptedServicesTest, LoadIsAnsweredAfterTheDelay) {
    // With a delay of 2 the first take is empty and the second delivers. Delays of 0 and 1 both
    // deliver on the first take, as later tests rely on.
    services.answerDelayFrames = 2;
    services.loadEntries("vorlen_challenge", 1, 50);
    const auto answers = frames(3);
    EXPECT_TRUE(answers[0].empty());
    // Must be an ASSERT, because answers[1][0] is read below and would be out of bounds on an
    // empty frame.
    ASSERT_EQ(answers[1].size(), 1u);
    EXPECT_TRUE(answers[2].empty()) << "an answer comes once";

    const ServicesAnswer& answer = answers[1][0];
    EXPECT_EQ(answer.real("id"), kAnswerLeaderboardLoaded);
    EXPECT_EQ(answer.text("leaderboardid"), "vorlen_challenge");
    // Counts the entries delivered, not the 50 ranks asked for.
    EXPECT_EQ(answer.real("numentries"), 5);
    EXPECT_EQ(answer.text("Player0"), "Ana");
    EXPECT_EQ(answer.text("Playerid0"), "p1");
    EXPECT_EQ(answer.real("Score0"), 9000);
    EXPECT_EQ(answer.text("Player4"), "Eli");
    EXPECT_EQ(answer.real("Score4"), 5000);
    EXPECT_EQ(answer.fields.count("Player5"), 0u);
}

TEST_F(ScriptedServicesTest, AnswerHoldsOnlyTheRequestedRanks) {
    struct Case {
        const char* board;
        int first, last;
        int entries;
        const char* firstName;
    };
    // Both ends of the range are included and clipped to the board: 4 to 50 gives ranks 4 and 5,
    // and 0 to 1 gives only Ana. Field numbers restart at 0 in each answer, so Dov, rank 4, is
    // Player0. A range past the end or an unknown board is still answered, with zero entries.
    const Case cases[] = {
        {"vorlen_challenge", 2, 3, 2, "Bea"}, {"vorlen_challenge", 4, 50, 2, "Dov"},
        {"vorlen_challenge", 0, 1, 1, "Ana"}, {"vorlen_challenge", 6, 10, 0, ""},
        {"vorlen_rank", 1, 50, 0, ""},
    };
    services.answerDelayFrames = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.board) + " " + std::to_string(c.first));
        services.loadEntries(c.board, c.first, c.last);
        const auto answers = services.takeDueAnswers();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].text("leaderboardid"), c.board);
        // The fallback -1 tells a missing field from a real count of 0.
        EXPECT_EQ(answers[0].real("numentries", -1), c.entries);
        EXPECT_EQ(answers[0].text("Player0"), c.firstName);
    }
}

TEST_F(ScriptedServicesTest, AnswersComeInTheOrderTheyWereAsked) {
    services.answerDelayFrames = 1;
    services.loadEntries("vorlen_challenge", 1, 1);
    ServicesAnswer other;
    other.fields["id"] = 7.0;
    // Queued by hand between two loads, this answer must come out between theirs.
    services.queueAnswer(other);
    services.loadEntries("vorlen_challenge", 2, 2);

    const auto due = services.takeDueAnswers();
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0].text("Player0"), "Ana");
    EXPECT_EQ(due[1].real("id"), 7);
    EXPECT_EQ(due[2].text("Player0"), "Bea");
}

TEST_F(ScriptedServicesTest, UnavailableServicesRecordButNeverAnswer) {
    services.isAvailable = false;
    services.loadEntries("vorlen_challenge", 1, 50);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"load vorlen_challenge 1 50"}));
    for (const auto& answers : frames(10)) EXPECT_TRUE(answers.empty());
}

TEST_F(ScriptedServicesTest, RenamesAreAnsweredAndKeptUnlessRefused) {
    services.answerDelayFrames = 0;
    EXPECT_EQ(services.playerName(), "Jugador") << "the name a sign-in starts with";
    // While this text is not empty, a rename is refused and the text comes back as the reason.
    services.renameRefusal = "the name is empty";
    services.rename("Ana");
    std::vector<ServicesAnswer> due = services.takeDueAnswers();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].real("id"), kAnswerNameChosen);
    EXPECT_EQ(due[0].real("accepted", -1), 0);
    EXPECT_EQ(due[0].text("reason"), "the name is empty");
    EXPECT_FALSE(services.nameChosen());

    services.renameRefusal.clear();
    services.rename("Ana");
    due = services.takeDueAnswers();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].real("accepted", -1), 1);
    EXPECT_EQ(due[0].text("name"), "Ana");
    EXPECT_TRUE(services.nameChosen());
    EXPECT_EQ(services.playerName(), "Ana");

    services.isAvailable = false;
    services.rename("Bea");
    EXPECT_TRUE(services.takeDueAnswers().empty()) << "unavailable services never answer";
    // Refused and unanswered renames are logged as well.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"rename Ana", "rename Ana", "rename Bea"}));
}

// Here the player name stays empty even after a rename, unlike the scripted services, which start
// with one.
TEST(UnavailableServices, AcceptEverythingAndAnswerNothing) {
    UnavailableServices services;
    EXPECT_FALSE(services.available());
    services.signIn();
    services.loadEntries("vorlen_challenge", 1, 50);
    services.rename("Ana");
    EXPECT_FALSE(services.signedIn());
    EXPECT_FALSE(services.nameChosen());
    EXPECT_EQ(services.playerName(), "");
    EXPECT_TRUE(services.takeDueAnswers().empty());
}

}  // namespace
}  // namespace vorlen::platform
