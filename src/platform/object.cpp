/*
 * Gives an object its picture, its outline in the scene and its motion along a path. A sprite
 * index, with -1 for none, leads through spriteInfo to the catalogue entry that the box, hit and
 * drawing code reads. corners and box carry the picture's box out into the scene, and contains
 * carries a scene point back into the picture, so the two directions must use the same rotation
 * and scale. A path is started by followPath and moved one step by each advancePath, which writes
 * x and y directly.
 */
#include "platform/object.hpp"

#include <cmath>

#include "platform/canvas.hpp"
#include "platform/exact_math.hpp"
#include "platform/numbers.hpp"
#include "platform/runtime.hpp"
#include "platform/sprites.hpp"

namespace vorlen::platform {

// The runtime does the removal; an object that has no runtime is left as it is.
void Object::remove() {
    if (runtime_ != nullptr) runtime_->remove(*this);
}

void Object::setSprite(std::string_view name) {
    // Names resolve only through a runtime's catalogue, so without one the object ends up with no
    // picture. An unknown name is reported on the debug line, an empty one is not.
    sprite_ = runtime_ != nullptr ? runtime_->devices().sprites.find(name) : -1;
    if (sprite_ < 0 && runtime_ != nullptr && !name.empty())
        runtime_->debugLine("no sprite named " + std::string(name));
}

const SpriteInfo* Object::spriteInfo() const {
    if (sprite_ < 0 || runtime_ == nullptr) return nullptr;
    const SpriteCatalogue& sprites = runtime_->devices().sprites;
    // setSprite also takes a bare index unchecked, so the upper bound is tested here. Callers must
    // be ready for null.
    return sprite_ < sprites.size() ? &sprites.at(sprite_) : nullptr;
}

bool Object::corners(Point out[4]) const {
    const SpriteInfo* info = spriteInfo();
    if (info == nullptr) return false;
    const double localX[4] = {info->boxLeft, info->boxRight, info->boxRight, info->boxLeft};
    const double localY[4] = {info->boxTop, info->boxTop, info->boxBottom, info->boxBottom};
    // Rotation is counter-clockwise on screen, whose y axis points down. Most pictures are
    // not turned, and this runs for every overlap test: skip the trigonometry for them.
    double c = 1, s = 0;
    if (rotation != 0) {
        const double radians = rotation * M_PI / 180.0;
        exactSinCos(radians, s, c);
    }
    for (int i = 0; i < 4; ++i) {
        const double dx = (localX[i] - info->originX) * scaleX;
        const double dy = (localY[i] - info->originY) * scaleY;
        // With x and y at 0, a corner at dx 10, dy 0 turned by 90 degrees has c 0 and s 1 and
        // lands at (0, -10), which is up on the screen.
        out[i] = {x + dx * c + dy * s, y - dx * s + dy * c};
    }
    return true;
}

bool Object::box(Box& out) const {
    if (rotation == 0) {
        // Unturned, the box is the picture's box scaled about the origin: the same numbers
        // the corners give, without them. A negative scale swaps the edges.
        const SpriteInfo* info = spriteInfo();
        if (info == nullptr) return false;
        const double l = x + (info->boxLeft - info->originX) * scaleX;
        const double r = x + (info->boxRight - info->originX) * scaleX;
        const double t = y + (info->boxTop - info->originY) * scaleY;
        const double b = y + (info->boxBottom - info->originY) * scaleY;
        out = {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
        return true;
    }
    Point p[4];
    if (!corners(p)) return false;
    // A turned picture gets the upright box around its four corners, which is larger than the
    // picture: a 10 by 10 box at 45 degrees becomes about 14.1 wide. Starting from the first
    // corner avoids pulling the scene's origin into the result.
    out = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Point& q : p) {
        out.left = std::min(out.left, q.x);
        out.right = std::max(out.right, q.x);
        out.top = std::min(out.top, q.y);
        out.bottom = std::max(out.bottom, q.y);
    }
    return true;
}

bool Object::contains(double px, double py) const {
    const SpriteInfo* info = spriteInfo();
    // A zero scale flattens the picture to nothing and would divide by zero below.
    if (info == nullptr || scaleX == 0 || scaleY == 0) return false;
    // Back into the picture's own pixels: undo the rotation, then the scale.
    const double radians = rotation * M_PI / 180.0;
    double c, s;
    exactSinCos(radians, s, c);
    const double dx = px - x, dy = py - y;
    // The inverse of the turn in corners: at 90 degrees the offset (0, -10) comes back as (10, 0).
    // The right and bottom edges are exclusive in the picture's own pixels.
    const double localX = (dx * c - dy * s) / scaleX + info->originX;
    const double localY = (dx * s + dy * c) / scaleY + info->originY;
    return localX >= info->boxLeft && localX < info->boxRight && localY >= info->boxTop &&
           localY < info->boxBottom;
}

std::optional<SpriteDraw> Object::selfDraw() const {
    if (!visible || sprite_ < 0 || spriteInfo() == nullptr) return std::nullopt;
    SpriteDraw draw;
    draw.sprite = sprite_;
    // The fraction carries the animation between pictures, so 2.9 still shows frame 2. floor takes
    // -0.5 to -1 where a cast would give 0.
    draw.frame = wholeInt(std::floor(frame));
    draw.x = x;
    draw.y = y;
    draw.scaleX = scaleX;
    draw.scaleY = scaleY;
    draw.rotation = rotation;
    draw.tint = tint;
    draw.opacity = opacity;
    return draw;
}

void Object::drawSelf(Canvas& canvas) const {
    if (const std::optional<SpriteDraw> draw = selfDraw()) canvas.drawSprite(*draw);
}

void Object::followPath(std::vector<Point> points, double speed, bool loop) {
    path_.points = std::move(points);
    path_.speed = speed;
    path_.travelled = 0;
    path_.loop = loop;
    // The object jumps to the first point at once. An empty list leaves it where it stands and off
    // any path.
    if (!path_.points.empty()) {
        x = path_.points.front().x;
        y = path_.points.front().y;
    }
}

void Object::advancePath() {
    // One point gives no direction to move in. Clearing the points is what ends a motion, since
    // onPath looks only at them.
    if (path_.points.size() < 2) {
        path_.points.clear();
        return;
    }
    path_.travelled += path_.speed;
    double length = 0;
    for (size_t i = 1; i < path_.points.size(); ++i)
        length += exactHypot(path_.points[i].x - path_.points[i - 1].x,
                             path_.points[i].y - path_.points[i - 1].y);
    // When all points coincide there is no distance to cover, and fmod by a zero length would give
    // NaN.
    if (length <= 0) {
        path_.points.clear();
        return;
    }
    if (path_.travelled >= length) {
        if (!path_.loop) {
            x = path_.points.back().x;
            y = path_.points.back().y;
            path_.points.clear();
            return;
        }
        // The overshoot is kept, so a loop holds its speed. The way back from the last point to
        // the first is not travelled: the object jumps.
        path_.travelled = std::fmod(path_.travelled, length);
    }
    // Walks the segments until the remaining distance fits in one. For (0,0), (30,0), (30,40) with
    // 40 travelled, the first segment uses up 30 and the last 10 is a quarter of the second,
    // giving (30, 10).
    double left = path_.travelled;
    for (size_t i = 1; i < path_.points.size(); ++i) {
        const Point& a = path_.points[i - 1];
        const Point& b = path_.points[i];
        const double segment = exactHypot(b.x - a.x, b.y - a.y);
        // The last segment is accepted even if rounding leaves a little too much, and min keeps
        // the object from passing its end. A segment of no length counts as finished, avoiding a
        // division by zero.
        if (left <= segment || i + 1 == path_.points.size()) {
            const double t = segment > 0 ? std::min(1.0, left / segment) : 1.0;
            x = a.x + (b.x - a.x) * t;
            y = a.y + (b.y - a.y) * t;
            return;
        }
        left -= segment;
    }
}

}  // namespace vorlen::platform
