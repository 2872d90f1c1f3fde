/*
 * Turns a frame's draw calls into a list and a hash in one pass. Each draw goes through begin,
 * which takes a slot, copies the canvas state into it and mixes kind and state into the hash; the
 * draw then stores and mixes its own values. A frame starts with reset, and replay later walks the
 * recorded slots, setting each one's state before drawing it. A value that changes the picture has
 * to be both stored and mixed, or a change in it would go unnoticed.
 */
#include "platform/frame_recorder.hpp"

#include <functional>

#include "platform/real_bits.hpp"

namespace vorlen::platform {

namespace {
constexpr std::uint64_t kHashStart = 0x9e3779b97f4a7c15ull;

bool sameClip(const std::optional<ScreenRect>& a, const std::optional<ScreenRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->left == b->left && a->top == b->top && a->right == b->right &&
                  a->bottom == b->bottom);
}
}  // namespace

void FrameRecorder::reset() {
    used_ = 0;
    hash_ = kHashStart;
    // The drawing state carries over, as it does on a canvas that draws directly.
}

void FrameRecorder::mix(std::uint64_t value) {
    // splitmix64's finaliser over the running value: every bit of every field reaches the hash.
    std::uint64_t z = hash_ ^ (value + 0x9e3779b97f4a7c15ull + (hash_ << 6) + (hash_ >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    hash_ = z ^ (z >> 31);
}

// -0.0 + 0.0 is +0.0, so the two zeros, which compare equal, hash alike.
void FrameRecorder::mix(double value) { mix(realBits(value + 0.0)); }

void FrameRecorder::mix(Colour c) {
    mix(static_cast<std::uint64_t>(c.r) | static_cast<std::uint64_t>(c.g) << 8 |
        static_cast<std::uint64_t>(c.b) << 16);
}

void FrameRecorder::mixState(const State& s, Op::Kind kind) {
    // Only the state a draw of this kind reads counts: a font left over from the last frame
    // does not make a sprite another picture.
    const bool text = kind == Op::Text || kind == Op::OutlinedText;
    // Outlined text brings its own two colours and a sprite its own tint and opacity; their draws
    // mix those themselves.
    if (kind == Op::Text || kind == Op::Rect) mix(s.colour);
    if (text) mix(static_cast<std::uint64_t>(s.font) << 8 | static_cast<std::uint64_t>(s.halign));
    if (text || kind == Op::Rect) mix(s.opacity);
    if (kind != Op::Clear) {
        mix(s.view.offsetX);
        mix(s.view.offsetY);
        mix(s.view.scale);
    }
    // The flag goes in even without a clip, so an unclipped draw differs from one clipped to edges
    // that are all zero.
    mix(static_cast<std::uint64_t>(s.clip.has_value()));
    if (s.clip) {
        mix(s.clip->left);
        mix(s.clip->top);
        mix(s.clip->right);
        mix(s.clip->bottom);
    }
}

FrameRecorder::Op& FrameRecorder::begin(Op::Kind kind) {
    // Slots from earlier frames are used again before the list grows, so fields the new kind does
    // not set may hold old values; replay reads only those of the kind. The reference returned
    // holds until the next begin, which may move the vector.
    if (used_ == ops_.size()) ops_.emplace_back();
    Op& op = ops_[used_++];
    op.kind = kind;
    op.state = State{colour(), font(), halign(), opacity(), view(), clip()};
    mix(static_cast<std::uint64_t>(kind));
    mixState(op.state, kind);
    return op;
}

void FrameRecorder::drawSprite(const SpriteDraw& draw) {
    Op& op = begin(Op::Sprite);
    op.sprite = draw;
    // Sprite 5 with frame 2 gives 0x500000002. The frame is made unsigned in 32 bits first, so a
    // negative one cannot spread its sign over the sprite's half.
    mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(draw.sprite)) << 32 |
        static_cast<std::uint32_t>(draw.frame));
    mix(draw.x);
    mix(draw.y);
    mix(draw.scaleX);
    mix(draw.scaleY);
    mix(draw.rotation);
    mix(draw.tint);
    mix(draw.opacity);
}

void FrameRecorder::drawText(double x, double y, std::string_view text) {
    Op& op = begin(Op::Text);
    op.a = x;
    op.b = y;
    op.text.assign(text);
    mix(x);
    mix(y);
    // std::hash promises equal results only within one run of the program, so these hashes are for
    // comparing frames, not for keeping.
    mix(static_cast<std::uint64_t>(std::hash<std::string_view>{}(text)));
}

void FrameRecorder::drawOutlinedText(double x, double y, int radius, std::string_view text,
                                     Colour main, Colour outline) {
    Op& op = begin(Op::OutlinedText);
    op.a = x;
    op.b = y;
    op.radius = radius;
    op.main = main;
    op.outline = outline;
    op.text.assign(text);
    mix(x);
    mix(y);
    mix(static_cast<std::uint64_t>(radius));
    mix(main);
    mix(outline);
    mix(static_cast<std::uint64_t>(std::hash<std::string_view>{}(text)));
}

void FrameRecorder::fillRect(double left, double top, double right, double bottom) {
    Op& op = begin(Op::Rect);
    op.a = left;
    op.b = top;
    op.c = right;
    op.d = bottom;
    mix(left);
    mix(top);
    mix(right);
    mix(bottom);
}

void FrameRecorder::clear(Colour c) {
    Op& op = begin(Op::Clear);
    op.main = c;
    mix(c);
}

void FrameRecorder::replay(Canvas& target) const {
    // Bounded by used_, since slots past it are left from an earlier, longer frame.
    for (std::size_t i = 0; i < used_; ++i) {
        const Op& op = ops_[i];
        target.setColour(op.state.colour);
        target.setFont(op.state.font);
        target.setHAlign(op.state.halign);
        target.setOpacity(op.state.opacity);
        target.setView(op.state.view);
        // The device's clip is set only where it changes, as the game sets it.
        if (i == 0 || !sameClip(op.state.clip, ops_[i - 1].state.clip))
            target.setClip(op.state.clip);
        switch (op.kind) {
            case Op::Sprite:
                target.drawSprite(op.sprite);
                break;
            case Op::Text:
                target.drawText(op.a, op.b, op.text);
                break;
            case Op::OutlinedText:
                target.drawOutlinedText(op.a, op.b, op.radius, op.text, op.main, op.outline);
                break;
            case Op::Rect:
                target.fillRect(op.a, op.b, op.c, op.d);
                break;
            case Op::Clear:
                target.clear(op.main);
                break;
        }
    }
    // With clips none, A, A the loop sets none, then A, then nothing; this last call leaves the
    // target unclipped.
    target.setClip(std::nullopt);
}

}  // namespace vorlen::platform
