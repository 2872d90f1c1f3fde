// Tutorials: the pause they hold over the booster menu, the order of the two (a tutorial not yet
// read goes first), the wait before a page turns, the pages turned by touch, the image by
// language and the board's own image.

#include <gtest/gtest.h>

#include <string>

#include "board_game.hpp"
#include "content/catalogue.hpp"
#include "match/boosters.hpp"
#include "match/hud.hpp"
#include "match/tutorial.hpp"
#include "platform/canvas.hpp"
#include "platform/ini_file.hpp"
#include "platform/sprites.hpp"
#include "progress/save_file.hpp"

namespace vorlen::testing {
namespace {

// Two rows of gems over a floor; `before` goes after the controller (a points panel brings the
// booster menu), `tutorial` after the pieces, as boards place them.
std::string boardWith(const std::string& tutorial, const std::string& before = "") {
    return "objects\n  QparametrosIniciales 0 0\n" + before +
           "cells 0 192\n  oooooooooo\n  oooooooooo\n  ##########\n"
           "objects\n  " +
           tutorial + "\n";
}

class Tutorial : public ::testing::Test {
protected:
    BoardGame board;

    void load(const std::string& tutorial, const std::string& before = "",
              const std::string& lang = "es") {
        board.language.setOverride(lang);
        board.load(boardWith(tutorial, before));
    }
    match::TutorialPages* tutorial() const { return board.rt->first<match::TutorialPages>(); }
    // The save's record that the player has read the tutorial of the test board, -1 when none.
    double readRecord() {
        board.saves.open(progress::kSaveFile);
        const double v = board.saves.readReal(progress::Tutoriales::kSection, "Prueba", -1);
        board.saves.close();
        return v;
    }
    void markRead() {
        board.saves.open(progress::kSaveFile);
        board.saves.writeReal(progress::Tutoriales::kSection, "Prueba", 1);
        board.saves.close();
    }
    // Turns every page of the tutorial, each once it has waited long enough.
    void readThrough() {
        board.steps(60);
        for (int page = 0; page < 4 && tutorial() != nullptr; ++page) {
            board.tapAt(320, 500);
            board.steps(60);
        }
    }
    std::string spriteName() const {
        return board.sprites.at(tutorial()->sprite()).name;
    }
    // Lets `updates` per-frame updates run after the last press (or after creation), then
    // touches the screen in the next frame.
    void pressAfter(int updates, bool fromCreation = false) {
        // The frame of a press runs an update after its input stage, and the frame a scene is
        // built in runs none.
        board.steps(fromCreation ? updates : updates - 1);
        board.tapAt(320, 500);
    }
};

TEST_F(Tutorial, CreationPausesAndPicksTheImageByLanguage) {
    const struct {
        const char* line;
        const char* lang;
        const char* sprite;
        double frame;
    } cases[] = {
        {"Qtutorial1 320 512", "es", "Qspr_Tutorial1", 0},
        {"Qtutorial1 320 512", "en", "Qspr_Tutorial1En", 0},
        {"Qtutorial2 320 512", "es", "Qspr_Tutorial2", 0},
        {"Qtutorial2 320 512", "en", "Qspr_Tutorial2", 1},
        // The board's own image replaces the one chosen at creation; the frame stays.
        {"Qtutorial2 320 512 sprite=Qspr_Tutorial3", "es", "Qspr_Tutorial3", 0},
        {"Qtutorial2 320 512 sprite=Qspr_Tutorial50", "en", "Qspr_Tutorial50", 1},
        {"Qtutorial1 320 512 sprite=Qspr_Tutorial9", "en", "Qspr_Tutorial9", 0},
    };
    for (const auto& c : cases) {
        BoardGame fresh;
        fresh.language.setOverride(c.lang);
        fresh.load(boardWith(c.line));
        fresh.state.pausa = 0;  // the tutorial sets it at creation, before this line
        auto* t = fresh.rt->first<match::TutorialPages>();
        ASSERT_NE(t, nullptr) << c.line;
        ASSERT_GE(t->sprite(), 0) << c.line;
        EXPECT_EQ(fresh.sprites.at(t->sprite()).name, c.sprite) << c.line << " " << c.lang;
        EXPECT_EQ(t->frame, c.frame) << c.line << " " << c.lang;
        EXPECT_EQ(t->frameSpeed, 0) << c.line;
        EXPECT_EQ(t->fase, 0);
        EXPECT_EQ(t->contador, 0);
        for (const auto& line : fresh.debug.kept())
            EXPECT_EQ(std::string(line).find("no sprite"), std::string::npos) << line;
    }
}

TEST_F(Tutorial, CreationSetsThePauseEvenWhereTheBoardReleasedIt) {
    // Nivel2's settings row releases the pause; a tutorial placed after the pieces sets it.
    board.load(boardWith("Qtutorial2 320 512"), "Nivel2");
    EXPECT_EQ(board.state.pausa, 1);
}

TEST_F(Tutorial, CounterRisesToItsCeilingAndStays) {
    for (const auto& [line, ceiling] : {std::pair{"Qtutorial1 0 0", 15.0}, {"Qtutorial2 0 0", 50.0}}) {
        BoardGame fresh;
        fresh.load(boardWith(line));
        fresh.steps(5);
        EXPECT_EQ(fresh.rt->first<match::TutorialPages>()->contador, 5) << line;
        fresh.steps(200);
        EXPECT_EQ(fresh.rt->first<match::TutorialPages>()->contador, ceiling) << line;
    }
}

TEST_F(Tutorial, PageWaitsItsFramesBeforeATouchTurnsIt) {
    // Updates since the last page turned, and whether the touch then turns the next one.
    const struct {
        const char* line;
        int updates;
        bool turns;
    } cases[] = {
        {"Qtutorial1 0 0", 10, false},
        {"Qtutorial1 0 0", 14, false},
        {"Qtutorial1 0 0", 15, true},
        {"Qtutorial1 0 0", 40, true},
    };
    for (const auto& c : cases) {
        BoardGame fresh;
        fresh.load(boardWith(c.line));
        fresh.steps(30);
        fresh.tapAt(320, 500);
        auto* t = fresh.rt->first<match::TutorialPages>();
        ASSERT_EQ(t->fase, 1);
        fresh.steps(c.updates - 1);
        fresh.tapAt(320, 500);
        EXPECT_EQ(t->fase, c.turns ? 2 : 1) << c.updates;
        EXPECT_EQ(t->frame, c.turns ? 2 : 1) << c.updates;
    }
}

TEST_F(Tutorial, TooEarlyATouchDoesNotRestartTheWait) {
    load("Qtutorial1 0 0");
    pressAfter(20, true);
    ASSERT_EQ(tutorial()->fase, 1);
    pressAfter(10);  // ignored
    EXPECT_EQ(tutorial()->fase, 1);
    // 10 at the press and one more from that frame's update: not started over.
    EXPECT_EQ(tutorial()->contador, 11);
    pressAfter(5);  // 15 since the page turned
    EXPECT_EQ(tutorial()->fase, 2);
}

TEST_F(Tutorial, OnePageTutorialWaitsFiftyFramesFromCreation) {
    for (const auto& [updates, turns] : {std::pair{49, false}, {50, true}}) {
        BoardGame fresh;
        fresh.load(boardWith("Qtutorial2 0 0"));
        fresh.steps(updates);
        fresh.tapAt(320, 500);
        EXPECT_EQ(fresh.rt->exists<match::Qtutorial2>(), !turns) << updates;
        EXPECT_EQ(fresh.state.pausa, turns ? 0 : 1) << updates;
    }
}

TEST_F(Tutorial, FourTouchesTurnTheFourPagesAndThenTheBoardPlays) {
    load("Qtutorial1 320 512");
    pressAfter(15, true);
    for (int page = 1; page < match::Qtutorial1::kPages; ++page) {
        ASSERT_TRUE(board.rt->exists<match::Qtutorial1>()) << page;
        EXPECT_EQ(tutorial()->fase, page);
        EXPECT_EQ(tutorial()->frame, page);
        EXPECT_EQ(board.state.pausa, 1) << page;
        pressAfter(15);
    }
    EXPECT_FALSE(board.rt->exists<match::Qtutorial1>());
    EXPECT_EQ(board.state.pausa, 0);
    // The very next tap plays.
    board.paint({"0011223344", "5544332211"});
    board.tapCell(0, 0);
    board.steps(3);
    EXPECT_GT(board.countFase(core::Phase::Lit), 0);
}

TEST_F(Tutorial, EitherTouchTurnsAPageButTwoAtOnceTurnOnlyOne) {
    load("Qtutorial1 0 0");
    board.steps(20);
    platform::InputEvent first;
    first.frame = board.rt->frameNumber() + 1;
    first.kind = platform::InputEvent::Down;
    first.x = 100;
    first.y = 400;
    platform::InputEvent second = first;
    second.touch = 1;
    second.x = 500;
    board.frame({first, second});
    EXPECT_EQ(tutorial()->fase, 1);
}

TEST_F(Tutorial, PausedBoardIgnoresTapsOnGemsUnderThePage) {
    load("Qtutorial2 0 0");
    board.paint({"0011223344", "5544332211"});
    board.tapCell(0, 0);
    board.steps(3);
    EXPECT_EQ(board.countFase(core::Phase::Lit), 0);
}

// The real booster menu: it comes with the points panel. On a board whose tutorial the player
// has read, while the menu is up a touch never turns a page, however long the tutorial has
// waited; when it leaves, the tutorial keeps the pause.
TEST_F(Tutorial, BoosterMenuHoldsThePagesAndLeavesThePauseToTheTutorial) {
    markRead();
    load("Qtutorial1 320 512", "  QpanelPuntos 16 12\n");
    ASSERT_TRUE(match::boosterMenuExists(*board.rt));
    board.steps(40);  // long past the page's wait
    for (int i = 0; i < 5; ++i) {
        board.tapAt(320, 500);
        board.step();
    }
    EXPECT_EQ(tutorial()->fase, 0);
    EXPECT_EQ(tutorial()->contador, match::Qtutorial1::kCeiling);
    // The player passes: the menu slides out; touches meanwhile still do nothing.
    board.state.quitarMenu = 1;
    int frames = 0;
    while (match::boosterMenuExists(*board.rt) && frames < 200) {
        board.tapAt(320, 500);
        board.step();
        frames += 2;
        EXPECT_EQ(tutorial()->fase, 0);
    }
    ASSERT_FALSE(match::boosterMenuExists(*board.rt));
    EXPECT_EQ(board.state.pausa, 1);
    // The counter ran all along, so the first page turns at once.
    board.tapAt(320, 500);
    EXPECT_EQ(tutorial()->fase, 1);
    for (int page = 1; page < match::Qtutorial1::kPages; ++page) {
        EXPECT_EQ(board.state.pausa, 1);
        pressAfter(15);
    }
    EXPECT_EQ(board.state.pausa, 0);
}

TEST_F(Tutorial, BoosterMenuAloneReleasesThePauseWhenItLeaves) {
    // The same board without a tutorial: the match starts as the menu goes, which shows that
    // the pause kept above is the tutorial's doing.
    board.load("objects\n  QparametrosIniciales 0 0\n  QpanelPuntos 16 12\n"
               "cells 0 192\n  oooooooooo\n  ##########\n");
    board.steps(20);
    board.state.quitarMenu = 1;
    for (int i = 0; i < 200 && match::boosterMenuExists(*board.rt); ++i) board.step();
    ASSERT_FALSE(match::boosterMenuExists(*board.rt));
    EXPECT_EQ(board.state.pausa, 0);
}

// A new player: the pages first, the booster menu waiting above the view meanwhile, then the
// menu; the board stays paused until both are done.
TEST_F(Tutorial, NotYetReadThePagesComeBeforeTheBoosterMenu) {
    for (const char* line : {"Qtutorial1 320 512", "Qtutorial2 320 512"}) {
        BoardGame fresh;
        fresh.load(boardWith(line, "  QpanelPuntos 16 12\n"));
        auto* menu = fresh.rt->first<match::QBoosters>();
        ASSERT_NE(menu, nullptr) << line;
        const double above = menu->y;
        auto* t = fresh.rt->first<match::TutorialPages>();
        EXPECT_TRUE(t->firstReading) << line;
        EXPECT_TRUE(match::tutorialBeforeBoosterMenu(*fresh.rt)) << line;
        fresh.steps(60);
        EXPECT_EQ(menu->y, above) << line << ": the menu waits above the view";
        EXPECT_FALSE(fresh.rt->exists<match::QboostPass>()) << line;
        const int pages = t->pages();
        for (int page = 0; page < pages; ++page) {
            EXPECT_EQ(fresh.state.pausa, 1) << line << " page " << page;
            fresh.tapAt(320, 500);
            fresh.steps(60);
        }
        EXPECT_FALSE(fresh.rt->exists<match::TutorialPages>()) << line;
        // The last page left the pause to the menu, which has now slid in.
        EXPECT_EQ(fresh.state.pausa, 1) << line;
        EXPECT_EQ(menu->y, menu->yDestino) << line;
        auto* pass = fresh.rt->first<match::QboostPass>();
        ASSERT_NE(pass, nullptr) << line;
        fresh.tapAt(pass->x + 10, pass->y + 10);
        for (int i = 0; i < 200 && match::boosterMenuExists(*fresh.rt); ++i) fresh.step();
        ASSERT_FALSE(match::boosterMenuExists(*fresh.rt)) << line;
        EXPECT_EQ(fresh.state.pausa, 0) << line;
    }
}

// While the menu waits, neither it nor its dim covers the page.
TEST_F(Tutorial, TheWaitingMenuDrawsNothingOverThePage) {
    load("Qtutorial2 320 512", "  QpanelPuntos 16 12\n");
    board.steps(5);
    platform::RecordingCanvas canvas;
    tutorial()->onDraw(canvas);
    EXPECT_EQ(canvas.entries.size(), 2u) << "the veil and the page";
    platform::RecordingCanvas menuCanvas;
    board.rt->first<match::QBoosters>()->onDrawScreen(menuCanvas);
    EXPECT_TRUE(menuCanvas.entries.empty());
}

// The save remembers a tutorial read to its end (TUTORIALES, by the board scene's name): a
// restart, like any later visit, brings the menu first and the pages after it. A tutorial
// left half read is shown first again.
TEST_F(Tutorial, ReadToTheEndIsRememberedAndTheMenuComesFirstAgain) {
    load("Qtutorial1 320 512", "  QpanelPuntos 16 12\n");
    EXPECT_EQ(readRecord(), -1);
    board.steps(20);
    board.tapAt(320, 500);
    board.steps(20);
    board.tapAt(320, 500);
    board.step();
    ASSERT_EQ(tutorial()->fase, 2);
    board.rt->restartScene();
    board.step();
    EXPECT_EQ(readRecord(), -1) << "two pages of four are not read through";
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_TRUE(tutorial()->firstReading);
    readThrough();
    EXPECT_EQ(readRecord(), 1);

    board.rt->restartScene();
    board.step();
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_FALSE(tutorial()->firstReading);
    EXPECT_FALSE(match::tutorialBeforeBoosterMenu(*board.rt));
    board.steps(40);
    EXPECT_TRUE(board.rt->exists<match::QboostPass>()) << "the menu is up at once";
    board.tapAt(320, 500);
    board.step();
    EXPECT_EQ(tutorial()->fase, 0) << "the pages wait for the menu";
}

// Without a booster menu (a board whose points panel is absent), the last page still starts
// the match.
TEST_F(Tutorial, NotYetReadWithoutAMenuTheLastPageStartsTheMatch) {
    load("Qtutorial2 320 512");
    readThrough();
    EXPECT_FALSE(board.rt->exists<match::TutorialPages>());
    EXPECT_EQ(board.state.pausa, 0);
    EXPECT_EQ(readRecord(), 1);
}

TEST_F(Tutorial, MenuAsksForEitherKind) {
    for (const char* line : {"Qtutorial1 0 0", "Qtutorial2 0 0"}) {
        BoardGame fresh;
        fresh.load(boardWith(line));
        EXPECT_TRUE(match::tutorialExists(*fresh.rt)) << line;
        fresh.rt->first<match::TutorialPages>()->remove();
        EXPECT_FALSE(match::tutorialExists(*fresh.rt)) << line;
    }
}

TEST_F(Tutorial, PageIsHiddenWhileTheMenuIsUpAndDrawnWithAVeilAfter) {
    markRead();
    load("Qtutorial2 320 512", "  QpanelPuntos 16 12\n");
    platform::RecordingCanvas canvas;
    tutorial()->onDraw(canvas);
    EXPECT_TRUE(canvas.entries.empty());
    board.state.quitarMenu = 1;
    for (int i = 0; i < 200 && match::boosterMenuExists(*board.rt); ++i) board.step();
    tutorial()->onDraw(canvas);
    ASSERT_EQ(canvas.entries.size(), 2u);
    EXPECT_EQ(canvas.entries[0].kind, platform::RecordingCanvas::Entry::Rect);
    EXPECT_EQ(canvas.entries[1].kind, platform::RecordingCanvas::Entry::Sprite);
    EXPECT_EQ(canvas.entries[1].sprite.sprite, tutorial()->sprite());
    // The veil's opacity is not left on the canvas for whatever draws next.
    EXPECT_EQ(canvas.opacity(), 1);
}

TEST_F(Tutorial, DumpShowsFaseAndContador) {
    load("Qtutorial1 0 0");
    board.steps(3);
    struct Sink : platform::FieldSink {
        std::string seen;
        void field(std::string_view name, double value) override {
            seen += std::string(name) + "=" + std::to_string(static_cast<int>(value)) + " ";
        }
        void field(std::string_view, std::string_view) override {}
    } sink;
    tutorial()->describe(sink);
    EXPECT_EQ(sink.seen, "fase=0 contador=3 ");
}

TEST_F(Tutorial, EveryTutorialImageIsInTheCatalogue) {
    // Two frames (Spanish, English) for the one-page images, four pages for board 1's.
    const struct {
        const char* name;
        int frames;
    } images[] = {{"Qspr_Tutorial1", 4},  {"Qspr_Tutorial1En", 4}, {"Qspr_Tutorial2", 2},
                  {"Qspr_Tutorial3", 2},  {"Qspr_Tutorial5", 2},   {"Qspr_Tutorial6", 2},
                  {"Qspr_Tutorial7", 2},  {"Qspr_Tutorial8", 2},   {"Qspr_Tutorial9", 2},
                  {"Qspr_Tutorial31", 2}, {"Qspr_Tutorial41", 2},  {"Qspr_Tutorial50", 2},
                  {"Qspr_Tutorial61", 2}};
    for (const auto& image : images) {
        const int index = board.sprites.find(image.name);
        ASSERT_GE(index, 0) << image.name;
        EXPECT_EQ(board.sprites.at(index).frames, image.frames) << image.name;
    }
    for (const content::Nivel& n : content::levels()) {
        if (!n.tutorialImagen.empty()) {
            EXPECT_GE(board.sprites.find(n.tutorialImagen), 0) << "Nivel" << n.numero;
        }
    }
}

}  // namespace
}  // namespace vorlen::testing
