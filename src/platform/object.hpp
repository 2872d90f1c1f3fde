#pragma once
// The base of every game object: a position, a picture and handlers that do nothing unless a
// type overrides them. Which handler runs when is stated once, in Runtime::runFrame.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/colour.hpp"
#include "platform/value.hpp"

namespace vorlen::platform {

class Canvas;
class Runtime;
struct ServicesAnswer;
struct SpriteInfo;

enum class Key { Back, Left, Right, Space };

// A type's identity and its parent (the family it belongs to). A query for a type also finds
// every type descended from it: a query for `Qgema` finds every piece.
struct TypeInfo {
    const char* name;
    const TypeInfo* parent;
    bool isA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t != nullptr; t = t->parent)
            if (t == &other) return true;
        return false;
    }
};

// Declares a game object type with its parent; put it first in the class body.
#define VORLEN_OBJECT(Type, Parent)                                                          \
public:                                                                                      \
    static const ::vorlen::platform::TypeInfo& typeInfo() {                                  \
        static const ::vorlen::platform::TypeInfo info{#Type, &Parent::typeInfo()};          \
        return info;                                                                         \
    }                                                                                        \
    const ::vorlen::platform::TypeInfo& type() const override { return typeInfo(); }

// The layers a scene draws in, lowest first. Each object type draws in one of them, so that
// what is drawn above what follows from the kind of thing it is, not from when it was made.
// Within a layer the world-space drawing goes first, then the screen-space drawing, each in
// creation order.
enum class DrawLayer : int {
    Board,       // what lies behind the pieces on the board
    Pieces,      // the board's pieces, clipped to the board's area on board scenes
    OverPieces,  // feedback on the pieces: the selection counter, particles
    Scene,       // everything no type places elsewhere (menus, buttons, tools)
    Hud,         // the panels above the board
    OverHud,     // feedback that may start over the HUD: floating texts
    Popup,       // banners, the booster menu, tutorials
    EndScreen,   // end screens and the rating, above everything
};
inline constexpr int kDrawLayerCount = static_cast<int>(DrawLayer::EndScreen) + 1;

using ObjectId = std::uint64_t;

// Refers to an object across frames; resolves to nothing once the object is gone.
struct Handle {
    ObjectId id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

// The game fields of an object or of the match state, by their game names (dumps).
class FieldSink {
public:
    virtual ~FieldSink() = default;
    virtual void field(std::string_view name, double value) = 0;
    virtual void field(std::string_view name, std::string_view text) = 0;
    // Counts, flags and enumerations leave as the numbers they stand for: a flag as 0 or 1, an
    // enumeration as its value.
    template <class T>
    requires std::integral<T> || std::is_enum_v<T>
    void field(std::string_view name, T value) {
        if constexpr (std::is_enum_v<T>)
            field(name, static_cast<double>(static_cast<std::underlying_type_t<T>>(value)));
        else
            field(name, static_cast<double>(value));
    }
};

struct Point {
    double x = 0, y = 0;
};

// An axis-aligned box in scene coordinates; right and bottom exclusive.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

class Object {
public:
    static const TypeInfo& typeInfo() {
        static const TypeInfo info{"Object", nullptr};
        return info;
    }
    virtual const TypeInfo& type() const { return typeInfo(); }
    virtual ~Object() = default;

    // Runs inside the code that creates the object, before create() returns.
    virtual void onCreate() {}
    // Once a frame, objects in creation order.
    virtual void onUpdate() {}
    // Once a frame after the collisions.
    virtual void onEndUpdate() {}
    // Drawing through the camera; by default the object's own picture.
    virtual void onDraw(Canvas& canvas) { drawSelf(canvas); }
    // Drawing on the screen, after all world drawing.
    virtual void onDrawScreen(Canvas& canvas) { (void)canvas; }
    // Drawing on the screen in `overlayLayer`, before that layer's own objects: for an object
    // with something to show above the layers its own drawing stays in.
    virtual void onDrawOverlay(Canvas& canvas) { (void)canvas; }
    // Touch 0 went down on the object's picture this frame.
    virtual void onTap() {}
    // A touch went down (or up) anywhere this frame.
    virtual void onPress(int touch) { (void)touch; }
    virtual void onRelease(int touch) { (void)touch; }
    // A key was pressed this frame.
    virtual void onKey(Key key) { (void)key; }
    // Text was typed on a keyboard this frame (after the keys): UTF-8 as the keyboard gave
    // it, unchecked, with "\b" for the key that deletes and "\r" for Enter.
    virtual void onText(std::string_view text) { (void)text; }
    // True while the object is a text field that takes what a keyboard types: the host then
    // types every key into it and acts on none of its own key shortcuts (sound, fullscreen).
    virtual bool takesTyping() const { return false; }
    // This object's picture overlaps one of a type it collides with (see collideWith).
    virtual void onCollision(Object& other) { (void)other; }
    // An answer of the game services arrived.
    virtual void onServicesAnswer(const ServicesAnswer& answer) { (void)answer; }
    // Runs when the object is removed; during it the object still counts as live.
    virtual void onRemove() {}

    // The game fields shown in dumps.
    virtual void describe(FieldSink& sink) const { (void)sink; }
    // A per-object setting of a scene definition; false when the object has no such field.
    virtual bool setField(std::string_view name, const Value& value) {
        (void)name;
        (void)value;
        return false;
    }

    Runtime& rt() const { return *runtime_; }
    // False for an object made outside a scene (a factory's check, say).
    bool hasRuntime() const { return runtime_ != nullptr; }
    ObjectId id() const { return id_; }
    Handle handle() const { return Handle{id_}; }
    // Live, or running its removal handler.
    bool alive() const { return state_ != State::Removed; }
    void remove();

    // Position and picture.
    double x = 0, y = 0;
    double frame = 0, frameSpeed = 1;
    double opacity = 1, rotation = 0, scaleX = 1, scaleY = 1;
    Colour tint = kWhite;
    bool visible = true;
    // Drawn in screen space: taps on it are tested against the raw screen position.
    bool screenSpace = false;
    // The layer the object draws in; a type sets it in its constructor.
    DrawLayer drawLayer = DrawLayer::Scene;
    // Within its draw layer, the screen-space drawing goes by this, lowest first.
    int screenLayer = 0;
    // The layer of onDrawOverlay, if the object draws one.
    std::optional<DrawLayer> overlayLayer;

    void setSprite(std::string_view name);
    void setSprite(int index) { sprite_ = index; }
    int sprite() const { return sprite_; }
    const SpriteInfo* spriteInfo() const;
    // The picture's box in scene coordinates, scale and rotation included; empty without one.
    bool box(Box& out) const;
    // The four corners of the picture's collision box, scale and rotation included.
    bool corners(Point out[4]) const;
    bool contains(double px, double py) const;
    void drawSelf(Canvas& canvas) const;
    // How drawSelf draws the object's picture, for a type that draws it changed a little;
    // nothing when it shows none.
    std::optional<SpriteDraw> selfDraw() const;
    // Stops the animation and shows the given frame.
    void showFrame(int f) {
        frameSpeed = 0;
        frame = f;
    }

    // Motion along a path: `speed` pixels a frame through the points; at the end it stops,
    // or starts again when `loop`.
    void followPath(std::vector<Point> points, double speed, bool loop);
    void stopPath() { path_.points.clear(); }
    bool onPath() const { return !path_.points.empty(); }

    // Asks the collision stage to call onCollision with every overlapping live T.
    template <class T>
    void collideWith() {
        collisionTargets_.push_back(&T::typeInfo());
    }

private:
    friend class Runtime;
    enum class State { Live, Removing, Removed };
    struct PathMotion {
        std::vector<Point> points;
        double speed = 0;
        double travelled = 0;
        bool loop = false;
    };
    void advancePath();

    Runtime* runtime_ = nullptr;
    // The object's type, taken as the runtime adopts it (after construction, when type() no
    // longer changes): the queries by type ask it without a virtual call.
    const TypeInfo* kind_ = nullptr;
    ObjectId id_ = 0;
    State state_ = State::Live;
    int sprite_ = -1;
    PathMotion path_;
    std::vector<const TypeInfo*> collisionTargets_;
};

}  // namespace vorlen::platform
