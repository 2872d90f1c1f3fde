#pragma once
// Tutorials: a picture over a board that explains a rule before play starts. It keeps the match
// paused and is turned page by page by touching the screen; the last page releases the pause
// and removes it. Qtutorial1 has four pages, Qtutorial2 one.
//
// A board whose tutorial the player has not yet read through (no TUTORIALES key for the board
// in vorlen.tyl) shows the pages first: the booster menu waits above the view until the last
// page is turned, so that a new player learns the rule before being offered a shop, and the
// pause stays set for the menu. Once read, the key is written, and later visits and restarts
// show the menu first as before: the pages cannot be turned while it is up, and the menu
// leaves the pause set when it closes over a tutorial.

#include <string_view>

#include "platform/object.hpp"
#include "platform/runtime.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::match {

// What the two kinds share; not a game type of its own. The booster menu asks for a tutorial
// of either kind with tutorialExists (match/boosters.hpp).
class TutorialPages : public platform::Object {
    VORLEN_OBJECT(TutorialPages, platform::Object)
public:
    TutorialPages() { drawLayer = platform::DrawLayer::Popup; }
    double fase = 0;      // pages dismissed so far
    double contador = 0;  // frames since creation or since the last page turned, up to ceiling()
    // The player had not read this board's tutorial when it was made: it goes before the
    // booster menu.
    bool firstReading = false;

    virtual int pages() const = 0;
    // Frames a page stays at least before a touch turns it.
    virtual double ceiling() const = 0;

    void onUpdate() override;
    // A touch anywhere turns the page, unless it is too soon or the booster menu is up (and
    // the tutorial does not go before it). The last page records the board's tutorial as read.
    void onPress(int touch) override;
    // Hidden while the booster menu is up (unless the tutorial goes before it), so the menu
    // stays readable; then a veil over the board with the page on top.
    void onDraw(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;
    // `sprite=Qspr_...` in a board file gives the tutorial its board's own image; the frame
    // chosen at creation stays.
    bool setField(std::string_view name, const platform::Value& value) override;

protected:
    // The common part of creation: fields at 0, the match paused, and whether the player has
    // read this board's tutorial.
    void begin();

private:
    // The booster menu is up and this tutorial waits for it.
    bool waitsForMenu() const;
};

// A tutorial the player has not yet read is on the board: the booster menu waits for it.
bool tutorialBeforeBoosterMenu(const platform::Runtime& rt);

// Four pages, frames 0 to 3 of a one-language image.
class Qtutorial1 final : public TutorialPages {
    VORLEN_OBJECT(Qtutorial1, TutorialPages)
public:
    static constexpr int kPages = 4;
    static constexpr double kCeiling = 15;
    int pages() const override { return kPages; }
    double ceiling() const override { return kCeiling; }
    void onCreate() override;
};

// One page of a two-language image: frame 0 in Spanish, frame 1 in English.
class Qtutorial2 final : public TutorialPages {
    VORLEN_OBJECT(Qtutorial2, TutorialPages)
public:
    static constexpr int kPages = 1;
    static constexpr double kCeiling = 50;
    int pages() const override { return kPages; }
    double ceiling() const override { return kCeiling; }
    void onCreate() override;
};

}  // namespace vorlen::match
