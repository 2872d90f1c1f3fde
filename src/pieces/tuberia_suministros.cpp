#include "pieces/tuberia_suministros.hpp"

#include <cmath>
#include <numbers>

#include "platform/canvas.hpp"
#include "platform/exact_math.hpp"
#include "platform/runtime.hpp"
#include "platform/sprites.hpp"

namespace vorlen::pieces {

namespace {

// The pipe's centre line in its picture (assets/sprites/tuberia_suministros.svg), from the
// path's first point: 68 px down, a bend of 20 px radius, 98 px along to the mouth.
constexpr double kDrop = 68, kBendRadius = 20, kRun = 98;
constexpr int kBendSteps = 6;

std::vector<platform::Point> buildPath() {
    std::vector<platform::Point> path{{0, 0}, {0, kDrop}};
    // The bend turns about a centre left of the drop, from heading down to heading left.
    const double cx = -kBendRadius, cy = kDrop;
    for (int i = 1; i <= kBendSteps; ++i) {
        const double a = (std::numbers::pi / 2) * i / kBendSteps;
        path.push_back(
            {cx + kBendRadius * platform::exactCos(a), cy + kBendRadius * platform::exactSin(a)});
    }
    path.push_back({-kBendRadius - kRun, kDrop + kBendRadius});
    return path;
}

}  // namespace

const std::vector<platform::Point>& pathTuberiaSuministros() {
    static const std::vector<platform::Point> path = buildPath();
    return path;
}

void QtuberiaSuministros::onCreate() {
    setSprite("Qspr_capsulaSuministros");
    frameSpeed = 0;
    tuberia_ = rt().devices().sprites.find("Qspr_tuberiaSuministros");
    start_ = {x, y};
    std::vector<platform::Point> path = pathTuberiaSuministros();
    for (platform::Point& p : path) {
        p.x += start_.x;
        p.y += start_.y;
    }
    followPath(std::move(path), kPixelsPerFrame, true);
}

bool QtuberiaSuministros::pipeBox(platform::Box& out) const {
    if (tuberia_ < 0) return false;
    const platform::SpriteInfo& info = rt().devices().sprites.at(tuberia_);
    out = {start_.x - info.originX, start_.y - info.originY, start_.x - info.originX + info.width,
           start_.y - info.originY + info.height};
    return true;
}

void QtuberiaSuministros::onDraw(platform::Canvas& canvas) {
    if (!visible) return;
    platform::SpriteDraw pipe;
    pipe.sprite = tuberia_;
    pipe.x = start_.x;
    pipe.y = start_.y;
    if (tuberia_ >= 0) canvas.drawSprite(pipe);
    drawSelf(canvas);
    pipe.frame = 1;
    if (tuberia_ >= 0) canvas.drawSprite(pipe);
}

}  // namespace vorlen::pieces
