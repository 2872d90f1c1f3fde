// The window's draw list: a frame that draws what the last one drew is neither rendered nor
// presented; any change to what is drawn, or to the state it is drawn in, draws it again.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "board_game.hpp"
#include "platform/frame_recorder.hpp"

namespace vorlen::platform {
namespace {

// A small frame as a scene draws one: a clear, a board clipped to its tray, a HUD text.
void drawScene(Canvas& c, const std::function<void(Canvas&)>& change = {}) {
    c.setView({0, 0, 1});
    c.clear(Colour{10, 20, 30});
    // Both gems sit at y 256, below the clip's top of 192. The texts at y 40 and 90 lie above it,
    // so the clip has to be lifted before they are drawn.
    c.setClip(ScreenRect{0, 192, 640, 832});
    SpriteDraw gem;
    gem.sprite = 3;
    gem.frame = 2;
    gem.x = 64;
    gem.y = 256;
    c.drawSprite(gem);
    gem.x = 128;
    c.drawSprite(gem);
    c.setClip(std::nullopt);
    // Colour, font, alignment and opacity are all set before the first text. A recorder used for a
    // second frame still holds the state left by the first, and a text that read it would give the
    // two frames different hashes.
    c.setColour(kWhite);
    c.setFont(1);
    c.setHAlign(HAlign::Centre);
    c.setOpacity(1);
    c.drawText(320, 40, "1250");
    c.drawOutlinedText(320, 90, 2, "Nivel 1", kWhite, kBlack);
    c.fillRect(10, 900, 630, 950);
    // The extra drawing comes last, so it inherits the state above: font 1, centred, white, no
    // clip. A state it sets can reach only what it draws itself, not the scene before it.
    if (change) change(c);
}

// Each call records into a recorder of its own. Equal scenes must therefore hash alike across
// recorders, with nothing carried over from an earlier frame.
std::uint64_t hashOf(const std::function<void(Canvas&)>& change = {}) {
    FrameRecorder recorder;
    recorder.reset();
    drawScene(recorder, change);
    return recorder.hash();
}

TEST(RedrawGate, TheSameDrawListIsDrawnOnceThenSkipped) {
    RedrawGate gate;
    FrameRecorder recorder;
    // The first frame starts from the default font and alignment and the later ones from
    // what the frame before left set: state no draw reads makes no difference.
    for (int frame = 0; frame < 3; ++frame) {
        recorder.reset();
        drawScene(recorder);
        EXPECT_EQ(gate.shouldDraw(recorder.hash()), frame == 0) << "frame " << frame;
    }
    // The window was exposed or resized: the same picture is drawn once more.
    gate.invalidate();
    // The recorder still holds the third frame, so the hash is the one just skipped, and only the
    // invalidation can make the answer true. Asking also changes the gate: this call takes the
    // hash as drawn, which is why the same question on the next line gets false.
    EXPECT_TRUE(gate.shouldDraw(recorder.hash()));
    EXPECT_FALSE(gate.shouldDraw(recorder.hash()));
}

TEST(RedrawGate, AnyChangeToTheDrawListDrawsTheFrame) {
    // Each case draws one more thing after the scene, once as it was and once changed in one
    // respect: only that respect tells the two frames apart.
    struct Case {
        const char* what;
        // Called with false for the plain frame and with true for the one that differs.
        std::function<void(Canvas&, bool)> draw;
    };
    // Builds a case from an edit to one field of a sprite, whichever field that is. The edit is
    // captured by value because the returned function is called long after this one has ended.
    auto gemMoved = [](auto edit) {
        return [edit](Canvas& c, bool changed) {
            SpriteDraw d;
            d.sprite = 3;
            if (changed) edit(d);
            c.drawSprite(d);
        };
    };
    // The text is drawn in both versions, after the edit. A state change counts only through a
    // draw that reads it, so without the text the two frames would be the same picture.
    auto stateChanged = [](auto edit) {
        return [edit](Canvas& c, bool changed) {
            if (changed) edit(c);
            c.drawText(320, 40, "1250");
        };
    };
    const std::vector<Case> cases = {
        {"one more sprite",
         [](Canvas& c, bool changed) {
             // A sprite with every field at its default must still count as one more draw.
             if (changed) c.drawSprite(SpriteDraw{});
         }},
        {"a sprite's picture", gemMoved([](SpriteDraw& d) { d.sprite = 4; })},
        {"a sprite's frame", gemMoved([](SpriteDraw& d) { d.frame = 1; })},
        {"a sprite moved a hundredth", gemMoved([](SpriteDraw& d) { d.x = 0.01; })},
        {"a sprite moved down", gemMoved([](SpriteDraw& d) { d.y = 64; })},
        {"a sprite's tint", gemMoved([](SpriteDraw& d) { d.tint = Colour{255, 254, 255}; })},
        {"a sprite's own opacity", gemMoved([](SpriteDraw& d) { d.opacity = 0.99; })},
        {"a sprite's rotation", gemMoved([](SpriteDraw& d) { d.rotation = 1; })},
        {"a sprite's scale", gemMoved([](SpriteDraw& d) { d.scaleY = 1.1; })},
        {"a text",
         [](Canvas& c, bool changed) { c.drawText(320, 40, changed ? "1260" : "1250"); }},
        {"a text's place",
         [](Canvas& c, bool changed) { c.drawText(changed ? 321 : 320, 40, "1250"); }},
        {"the canvas opacity", stateChanged([](Canvas& c) { c.setOpacity(0.5); })},
        {"the colour", stateChanged([](Canvas& c) { c.setColour(Colour{1, 2, 3}); })},
        {"the font", stateChanged([](Canvas& c) { c.setFont(2); })},
        {"the alignment", stateChanged([](Canvas& c) { c.setHAlign(HAlign::Right); })},
        {"the camera", stateChanged([](Canvas& c) { c.setView({0, 3, 1}); })},
        {"the clip", stateChanged([](Canvas& c) { c.setClip(ScreenRect{0, 0, 10, 10}); })},
        {"an outline colour",
         [](Canvas& c, bool changed) {
             c.drawOutlinedText(320, 90, 2, "Nivel 1", kWhite, changed ? Colour{0, 0, 1} : kBlack);
         }},
        {"an outline radius",
         [](Canvas& c, bool changed) {
             c.drawOutlinedText(320, 90, changed ? 3 : 2, "Nivel 1", kWhite, kBlack);
         }},
        {"a rectangle",
         [](Canvas& c, bool changed) { c.fillRect(10, 900, changed ? 631 : 630, 950); }},
        {"a clear colour",
         [](Canvas& c, bool changed) { c.clear(changed ? Colour{10, 20, 31} : Colour{10, 20, 30}); }},
        {"two texts in the other order",
         [](Canvas& c, bool changed) {
             // Both versions hold the same two texts at the same place, "a" then "b" or "b" then
             // "a". A hash that merely summed its entries would miss this, yet the later text
             // covers the earlier one.
             c.drawText(0, 0, changed ? "b" : "a");
             c.drawText(0, 0, changed ? "a" : "b");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new gate for each case, so that no hash from the case before can decide the first
        // answer.
        RedrawGate gate;
        ASSERT_TRUE(gate.shouldDraw(hashOf([&](Canvas& c) { k.draw(c, false); })));
        // The unchanged frame, recorded afresh, must be skipped first. If its hash varied from one
        // recording to the next, the last check would pass whatever the change was.
        ASSERT_FALSE(gate.shouldDraw(hashOf([&](Canvas& c) { k.draw(c, false); })));
        EXPECT_TRUE(gate.shouldDraw(hashOf([&](Canvas& c) { k.draw(c, true); })));
    }
}

// Writes one line for each entry, so a failed comparison shows which draw differs. It leaves out
// the canvas opacity, the camera and a sprite's tint, scale and rotation; where replay is tested,
// those rest on the comparison of hashes.
std::string describe(const RecordingCanvas& c) {
    std::ostringstream out;
    for (const auto& e : c.entries) {
        // The casts make colour channels print as numbers rather than characters, and give the
        // alignment a printable value. Of the clip only the top is written, or "-" when there is
        // none.
        out << e.kind << " " << e.sprite.sprite << "/" << e.sprite.frame << " " << e.sprite.x << ","
            << e.sprite.y << " " << e.x << "," << e.y << " r" << e.radius << " '" << e.text << "' "
            << int(e.colour.r) << "." << int(e.colour.g) << "." << int(e.colour.b) << " f" << e.font
            << " h" << static_cast<int>(e.halign) << " clip"
            << (e.clip ? std::to_string(e.clip->top) : std::string("-")) << "\n";
    }
    return out.str();
}

TEST(FrameRecorder, ReplayDrawsWhatDrawingDirectlyDraws) {
    RecordingCanvas direct;
    drawScene(direct);
    FrameRecorder recorder;
    recorder.reset();
    drawScene(recorder);
    RecordingCanvas replayed;
    // Replaying must leave the recorded list intact, since the same recorder is replayed and
    // hashed again below.
    recorder.replay(replayed);
    EXPECT_EQ(describe(replayed), describe(direct));
    EXPECT_EQ(recorder.size(), direct.entries.size());

    // The replay carries the opacity and the camera too: recording it again gives the same list.
    FrameRecorder again;
    again.reset();
    recorder.replay(again);
    EXPECT_EQ(again.hash(), recorder.hash());
}

TEST(FrameRecorder, ALongerFrameThenAShorterOneKeepsOnlyTheShorter) {
    FrameRecorder recorder;
    recorder.reset();
    drawScene(recorder);
    recorder.reset();
    recorder.drawText(1, 2, "solo");
    RecordingCanvas replayed;
    recorder.replay(replayed);
    // Anything left from the six draws of the first frame would appear here as further entries.
    // The test stops on a wrong count, so the index below is never out of range.
    ASSERT_EQ(replayed.entries.size(), 1u);
    EXPECT_EQ(replayed.entries[0].text, "solo");
}

}  // namespace
}  // namespace vorlen::platform

namespace vorlen::testing {
namespace {

std::string board(const std::vector<std::string>& rows) {
    std::string text = "objects\n  QparametrosIniciales 0 0\n  QcontadorSeleccion 0 0\ncells 0 192\n";
    for (const auto& r : rows) text += "  " + r + "\n";
    return text;
}

// Plays one frame of the game and hashes what it drew. Every call moves the game on, so two calls
// compare successive frames, not the same one twice.
std::uint64_t frameHash(BoardGame& game, platform::FrameRecorder& recorder,
                        const std::vector<platform::InputEvent>& events = {}) {
    recorder.reset();
    game.rt->runFrame(events, recorder);
    return recorder.hash();
}

TEST(RedrawGate, ABoardAtRestIsDrawnOnceAndATapDrawsAgain) {
    BoardGame game;
    game.load(board({"oooo", "oooo", "####"}));
    game.paint({"0011", "0011"});
    // While the match is paused the pieces do not fall, so this must come before the frames that
    // let them settle.
    game.state.pausa = 0;
    game.frames(60);  // the pieces fall into place and stop
    platform::FrameRecorder recorder;
    platform::RedrawGate gate;
    EXPECT_TRUE(gate.shouldDraw(frameHash(game, recorder)));
    // Eleven frames in a row must hash alike, so a counter or animation that altered any drawn
    // value at rest would fail here.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(gate.shouldDraw(frameHash(game, recorder))) << "frame " << i << " at rest";

    platform::InputEvent down;
    // Events carry the number of the frame that plays them, which is the one after the last frame
    // run.
    down.frame = game.rt->frameNumber() + 1;
    down.kind = platform::InputEvent::Down;
    // Cells are 64 wide and the board starts at 0, 192, so 32, 224 is the middle of the top left
    // cell, in the left block of four pieces painted alike.
    down.x = 32;
    down.y = 192 + 32;
    platform::InputEvent up = down;
    up.frame = down.frame + 1;
    up.kind = platform::InputEvent::Up;
    bool drew = gate.shouldDraw(frameHash(game, recorder, {down}));
    // The gate is asked on the left of the "or" so that the frame runs even when an earlier one
    // has already drawn. The other way round, the release would never be played.
    drew = gate.shouldDraw(frameHash(game, recorder, {up})) || drew;
    // The release is followed by five frames without input, since the change may show later than
    // the tap; one redraw among the seven is enough.
    for (int i = 0; i < 5; ++i) drew = gate.shouldDraw(frameHash(game, recorder)) || drew;
    EXPECT_TRUE(drew) << "lighting a group changed nothing on the screen";
}

}  // namespace
}  // namespace vorlen::testing
