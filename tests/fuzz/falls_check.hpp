#pragma once
// The monkey's check of the falls, frame by frame: a piece that ends a frame with the cell
// below it empty must have moved down by the end of the next frame, unless something could
// hold the falls in that frame.
//
// A piece falls in its own per-frame update, when the cell below is empty at that moment and
// no piece waits to be removed (state 3). A rest over a hole at the end of one frame is
// therefore no fault by itself: a death ray or a scimitar slash removes pieces in the
// collisions, after every piece has had its update, so the pieces over the cut rest there for
// that frame and fall in the next; a piece removed in the update of a piece that comes after
// the ones above it leaves them so too. What the rules never allow is a second frame over the
// same hole with nothing to hold the falls. Something may hold them when, at the end of the
// frame before:
//
// - a piece waits to be removed (state 3), which holds every fall;
// - a selected piece detonates (state 2), or a grenade is set to go off: either puts pieces
//   in state 3 in its update, which may come before that of the piece over the hole;
// - a group is lit (state 1) or armed by a grenade (state 4), and the frame brings a press: a
//   second tap sets it off in the input, before any update.
//
// A hole in the entry row (y = -64) or above it is left alone: a new piece made in its column
// takes the first free cell at or above -64, and may fill the hole before the piece over it
// looks.

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/board_geometry.hpp"
#include "core/gema.hpp"
#include "core/parametros.hpp"
#include "platform/runtime.hpp"

namespace vorlen::testing {

// The check's records stand outside its class: to clang, an optional of a nested type with
// member initialisers is not default-constructible inside the class that encloses it.

// One scene of one runtime, at one frame.
struct FallsScene {
    const platform::Runtime* rt = nullptr;
    platform::ObjectId id = 0;
    long frame = 0;
    bool follows(const FallsScene& next) const {
        return rt == next.rt && id == next.id && frame + 1 == next.frame;
    }
};
// What the end of the last frame left: the pieces over a hole, and what held the falls.
struct FallsSeen {
    FallsScene scene;
    // Pieces over a hole, by id, with the y they stood at.
    std::unordered_map<platform::ObjectId, double> overHoles;
    bool holds = false;
    bool litOrArmed = false;
    bool mayHold(bool press) const { return holds || (press && litOrArmed); }
};

class FallsCheck {
public:
    // Before a frame: whether it brings a press.
    void beforeFrame(bool press) { press_ = press; }
    // Starts afresh (a new runtime).
    void forget() { seen_.reset(); }
    // How many times a piece over a hole was held to fall in the next frame.
    long fallsChecked() const { return fallsChecked_; }

    // After a frame: what broke, or "" when the falls kept to the rules.
    std::string afterFrame(const platform::Runtime& rt) {
        const FallsScene scene{&rt, sceneId(rt), rt.frameNumber()};
        std::string broken;
        // The pieces over a hole at the end of the last frame, in the same scene.
        if (seen_ && seen_->scene.follows(scene) && !seen_->mayHold(press_)) {
            rt.forEach<core::Qgema>([&](const core::Qgema& p) {
                auto at = seen_->overHoles.find(p.id());
                if (!broken.empty() || at == seen_->overHoles.end()) return;
                ++fallsChecked_;
                if (p.y <= at->second)
                    broken = std::string(p.type().name) + " at " + whole(p.x) + ", " + whole(p.y) +
                             " stayed over the hole below it in a frame in which nothing held "
                             "the falls";
            });
        }
        seen_.emplace();
        seen_->scene = scene;
        std::set<std::pair<long, long>> filled;
        rt.forEach<core::Qgema>([&](const core::Qgema& p) {
            filled.emplace(std::lround(p.x), std::lround(p.y));
            if (p.fase == core::Phase::ToRemove || p.destruir ||
                (p.fase == core::Phase::Detonating && p.seleccionada))
                seen_->holds = true;
            if (p.fase == core::Phase::Lit || p.fase == core::Phase::Marked)
                seen_->litOrArmed = true;
        });
        rt.forEach<core::Qgema>([&](const core::Qgema& p) {
            if (p.tipo == core::PieceKind::Floor || p.y + core::kCellSize <= core::kEntryY) return;
            if (!filled.count({std::lround(p.x), std::lround(p.y + core::kCellSize)}))
                seen_->overHoles.emplace(p.id(), p.y);
        });
        return broken;
    }

private:
    // A board scene is known by its match controller, which every board creates first; a
    // scene started again has a new one.
    static platform::ObjectId sceneId(const platform::Runtime& rt) {
        const auto* controller = rt.first<core::QparametrosIniciales>();
        return controller != nullptr ? controller->id() : 0;
    }
    static std::string whole(double v) { return std::to_string(std::lround(v)); }

    bool press_ = false;
    long fallsChecked_ = 0;
    std::optional<FallsSeen> seen_;
};

}  // namespace vorlen::testing
