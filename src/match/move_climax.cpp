/*
 * Follows a move from frame to frame by comparing the score and the number of grenades with the
 * previous frame and by counting new particles. A move opens with the first new particle and
 * closes after two frames without one; a big one then keeps its total on screen while it fades.
 * Draw must run each frame, because a skipped frame would miss particles.
 */
#include "match/move_climax.hpp"

#include <algorithm>
#include <string>

#include "core/match_state.hpp"
#include "core/present/text.hpp"
#include "match/particulas.hpp"
#include "pieces/granada.hpp"
#include "platform/numbers.hpp"

namespace vorlen::match {

void MoveClimax::draw(platform::Runtime& rt, platform::Canvas& canvas) {
    const int puntos = core::matchState(rt).puntos;
    // The particles not yet updated were made this frame, one for each piece removed.
    int fresh = 0;
    rt.forEach<Qparticulas>([&](Qparticulas& p) {
        if (!platform::approxEqual(p.contador, 0)) return;
        ++fresh;
        sumX_ += p.x;
        sumY_ += p.y;
    });
    int grenades = 0;
    rt.forEach<pieces::Qgranada>([&](pieces::Qgranada&) { ++grenades; });
    if (fresh > 0 && !active_) {
        active_ = true;
        // Starts from the previous frame's score, so points already added this frame count: 1200
        // before and 1260 now gives a total of 60.
        basePoints_ = lastPoints_;
        removed_ = grenades_ = 0;
        hold_ = 0;
    }
    if (!active_) {
        sumX_ = sumY_ = 0;
    } else {
        removed_ += fresh;
        // The starting value of -1 keeps the first frame from counting a loss. The flash begins
        // with the second grenade of a move.
        if (lastGrenades_ > grenades) {
            grenades_ += lastGrenades_ - grenades;
            if (grenades_ >= kChain) flash_ = kFlashFrames;
        }
        quiet_ = fresh > 0 ? 0 : quiet_ + 1;
        total_ = puntos - basePoints_;
        atX_ = sumX_ / std::max(1, removed_);
        atY_ = sumY_ / std::max(1, removed_);
        if (quiet_ >= kQuietFrames) {
            active_ = false;
            // Cleared at the close, not at the opening, because the opening frame's positions are
            // already in the sums by then.
            sumX_ = sumY_ = 0;
            if (removed_ >= kBigMove || grenades_ >= kChain) hold_ = kHoldFrames;
        }
    }
    lastPoints_ = puntos;
    lastGrenades_ = grenades;

    const platform::Colour colour = canvas.colour();
    const double opacity = canvas.opacity();
    if (flash_ > 0) {
        canvas.setColour(platform::kWhite);
        canvas.setOpacity(0.45 * flash_ / kFlashFrames);
        canvas.fillRect(0, 184, 640, 840);
        --flash_;
    }
    const bool big = removed_ >= kBigMove || grenades_ >= kChain;
    if ((active_ && big) || hold_ > 0) {
        // The total stays opaque until fewer than 10 hold frames remain, then fades from 0.9 to
        // 0.1.
        canvas.setOpacity(hold_ > 0 && hold_ < 10 ? hold_ / 10.0 : 1);
        canvas.setHAlign(platform::HAlign::Centre);
        // Kept clear of the board's edges, so that the whole number shows.
        const double x = std::clamp(atX_, 140.0, 500.0), y = std::clamp(atY_ - 30, 200.0, 760.0);
        core::textoColor(canvas, x, y, 3, std::string("+").append(platform::formatNumber(total_)),
                         platform::Colour{255, 210, 60}, platform::Colour{90, 30, 0}, 2);
        canvas.setHAlign(platform::HAlign::Left);
        if (hold_ > 0) --hold_;
    }
    canvas.setColour(colour);
    canvas.setOpacity(opacity);
}

}  // namespace vorlen::match
