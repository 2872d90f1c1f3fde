#include "lab/lab_match.hpp"

#include <map>
#include <vector>

#include "core/cell_index.hpp"
#include "core/gema.hpp"
#include "core/match_state.hpp"
#include "lab/stall_detector.hpp"
#include "match/boosters.hpp"
#include "match/end_screens.hpp"
#include "match/tutorial.hpp"
#include "menus/game_setup.hpp"
#include "platform/debug_log.hpp"
#include "platform/game_services.hpp"
#include "platform/ini_file.hpp"
#include "platform/language.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/web.hpp"
#include "progress/save_file.hpp"
#include "tools/scimitar.hpp"

namespace vorlen::lab {

namespace {

// Frames the board must stay settled before the player moves.
constexpr int kSettledFrames = 3;
// Frames between two taps on a menu or a tutorial page that is still there.
constexpr long kMenuTapInterval = 10;
// Frames a lit group gets to light in full before the second tap.
constexpr long kLightingFrames = 60;
// Where a tutorial page is touched: the middle of the screen, on the paused board.
constexpr double kPageX = 320, kPageY = 480;
// How far a swipe goes in each of its two steps: past the scimitar's 128 px at the first.
constexpr double kSwipeStep = 160;

// Whether the board offers any move at all: a group, a grenade, a coin or a scimitar.
bool boardOffersMove(const BoardGrid& grid, const core::MatchState& s) {
    if (s.cantScimitar > 0 || !grid.groups().empty()) return true;
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.columns(); ++c) {
            const CellKind kind = grid.at(c, r).kind;
            if (kind == CellKind::Grenade || kind == CellKind::Coin) return true;
        }
    return false;
}

class Driver {
public:
    Driver(platform::Runtime& rt, const Player& player) : rt_(rt), player_(player) {}

    // The events of the next frame, and whether the player had something to do in it.
    std::vector<platform::InputEvent> nextFrame(bool& actionPossible, int& moves);

private:
    long next() const { return rt_.frameNumber() + 1; }
    platform::Point toScreen(double sx, double sy) const {
        const platform::Camera& cam = rt_.camera();
        if (!cam.enabled) return {sx, sy};
        return {(sx - cam.x) * cam.scale(), (sy - cam.y) * cam.scale()};
    }
    void schedule(long frame, platform::InputEvent::Kind kind, platform::Point at) {
        platform::InputEvent e;
        e.frame = frame;
        e.kind = kind;
        e.x = at.x;
        e.y = at.y;
        scheduled_[frame].push_back(e);
    }
    void tapScreen(long frame, platform::Point at) {
        schedule(frame, platform::InputEvent::Down, at);
        schedule(frame + 1, platform::InputEvent::Up, at);
    }
    void tapObject(const platform::Object& o) {
        platform::Box b;
        if (!o.box(b)) return;
        const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
        tapScreen(next(), o.screenSpace ? platform::Point{cx, cy} : toScreen(cx, cy));
    }
    bool settled() const;
    void makeMove(const Move& move, const BoardGrid& grid);

    platform::Runtime& rt_;
    const Player& player_;
    std::map<long, std::vector<platform::InputEvent>> scheduled_;
    int settledFor_ = 0;
    long lastMenuTap_ = -kMenuTapInterval;
    // A lit group waiting for its second tap.
    bool lighting_ = false;
    double litX_ = 0, litY_ = 0;
    int litExpected_ = 0;
    long litDeadline_ = 0;
};

bool Driver::settled() const {
    if (core::matchState(rt_).pausa || rt_.exists<tools::QfiloScimitar>()) return false;
    bool still = true;
    rt_.forEach<core::Qgema>([&](const core::Qgema& p) {
        // A piece a grenade's push moved on while it was not selected is inert: nothing acts
        // on it until the next close clears it, so it does not keep the board busy.
        const bool busy = p.seleccionada && p.fase != core::Phase::Idle &&
                          p.fase != core::Phase::Lit && p.fase != core::Phase::Marked;
        if (p.caer || p.y < 0 || busy) still = false;
    });
    return still;
}

void Driver::makeMove(const Move& move, const BoardGrid& grid) {
    const double x = grid.cellX(move.cell.column), y = grid.cellY(move.cell.row);
    const platform::Point at = toScreen(x + 32, y + 32);
    const long f = next();
    switch (move.kind) {
        case Move::Kind::Group: {
            // A group already lit (a swipe's touch lights one) blasts at the first tap.
            const core::Qgema* p = core::piezaEnCelda(rt_, x, y);
            tapScreen(f, at);
            if (p == nullptr || p->fase != core::Phase::Lit) {
                lighting_ = true;
                litX_ = x;
                litY_ = y;
                litExpected_ = move.expected;
                litDeadline_ = f + kLightingFrames;
            }
            break;
        }
        case Move::Kind::Grenade:
            tapScreen(f, at);
            tapScreen(f + 3, at);
            break;
        case Move::Kind::Coin:
            tapScreen(f, at);
            break;
        case Move::Kind::Slash:
            schedule(f, platform::InputEvent::Down, at);
            schedule(f + 1, platform::InputEvent::Move, {at.x + kSwipeStep, at.y});
            schedule(f + 2, platform::InputEvent::Move, {at.x + 2 * kSwipeStep, at.y});
            schedule(f + 3, platform::InputEvent::Up, {at.x + 2 * kSwipeStep, at.y});
            break;
    }
}

std::vector<platform::InputEvent> Driver::nextFrame(bool& actionPossible, int& moves) {
    const long f = next();
    actionPossible = true;
    settledFor_ = settled() ? settledFor_ + 1 : 0;
    auto take = [&] {
        std::vector<platform::InputEvent> events;
        if (auto it = scheduled_.find(f); it != scheduled_.end()) {
            events = std::move(it->second);
            scheduled_.erase(it);
        }
        return events;
    };
    if (!scheduled_.empty()) return take();
    // A tutorial not yet read goes before the menu, which waits above the view meanwhile.
    if (rt_.exists<match::BoosterMenuPart>() && !match::tutorialBeforeBoosterMenu(rt_)) {
        if (auto* pass = rt_.first<match::QboostPass>(); pass && f - lastMenuTap_ >= kMenuTapInterval) {
            lastMenuTap_ = f;
            tapObject(*pass);
        }
        return take();
    }
    if (match::tutorialExists(rt_)) {
        if (f - lastMenuTap_ >= kMenuTapInterval) {
            lastMenuTap_ = f;
            tapScreen(f, {kPageX, kPageY});
        }
        return take();
    }
    if (lighting_) {
        const core::Qgema* p = core::piezaEnCelda(rt_, litX_, litY_);
        if (p == nullptr || p->fase != core::Phase::Lit) {
            // The first tap lit nothing (something fell meanwhile): choose again.
            if (f >= litDeadline_ || p == nullptr || p->fase == core::Phase::Idle) lighting_ = false;
            return take();
        }
        int lit = 0;
        rt_.forEach<core::Qgema>([&](const core::Qgema& g) { lit += g.fase == core::Phase::Lit; });
        if (lit >= litExpected_ || f >= litDeadline_) {
            lighting_ = false;
            tapScreen(f, toScreen(litX_ + 32, litY_ + 32));
        }
        return take();
    }
    if (settledFor_ < kSettledFrames) {
        actionPossible = false;
        return take();
    }
    const BoardGrid grid = BoardGrid::read(rt_);
    const std::optional<Move> move = player_.choose(grid, core::matchState(rt_));
    if (!move) {
        // A stall is the game's, not the player's: a move the player does not make (a greedy
        // player never fires a grenade) still counts as one the board offers.
        actionPossible = boardOffersMove(grid, core::matchState(rt_));
        return take();
    }
    ++moves;
    settledFor_ = 0;
    makeMove(*move, grid);
    return take();
}

}  // namespace

bool playMatch(const LabAssets& assets, const std::string& board, std::uint64_t seed,
               const Player& player, long frameLimit, MatchResult& result, std::string& error) {
    result = MatchResult{};
    if (assets.scenes.find(board) < 0) {
        error = "unknown board '" + board + "'";
        return false;
    }
    menus::ScratchFolder folder("vorlen_lab");
    if (!folder.made()) {
        error = "cannot make a save folder";
        return false;
    }
    menus::HeadlessMatch match(assets, folder.str(), seed, "en");
    if (!match.start(board, error)) return false;
    platform::Runtime& rt = match.rt();

    driveMatch(rt, player, frameLimit, result);
    return true;
}

void driveMatch(platform::Runtime& rt, const Player& player, long frameLimit, MatchResult& result) {
    result = MatchResult{};
    const std::string board = rt.sceneName();
    Driver driver(rt, player);
    StallDetector stalls;
    platform::NullCanvas nothing;
    while (rt.frameNumber() < frameLimit && !rt.ended() && rt.sceneName() == board) {
        if (match::endScreenExists(rt)) {
            result.ended = true;
            break;
        }
        bool actionPossible = true;
        const std::vector<platform::InputEvent> events = driver.nextFrame(actionPossible, result.moves);
        rt.runFrame(events, nothing);
        result.input.insert(result.input.end(), events.begin(), events.end());
        if (stalls.frame(match::endScreenExists(rt), actionPossible)) {
            result.stalled = true;
            break;
        }
    }
    const core::MatchState& state = core::matchState(rt);
    result.puntos = state.puntos;
    result.objetivoPuntos = state.objetivoPuntos;
    result.frames = rt.frameNumber();
    result.capped = !result.ended && !result.stalled && rt.frameNumber() >= frameLimit;
}

}  // namespace vorlen::lab
