#pragma once
// The runtime under the game: the objects of the current scene, the frame loop and its stages,
// scene changes, the camera and the input state. It owns no device: drawing goes to the canvas
// it is given, sound to the audio model, files to the store.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/input.hpp"
#include "platform/object.hpp"
#include "platform/scene.hpp"

namespace vorlen::platform {

class Audio;
class DebugLog;
class GameServices;
class IniStore;
class Language;
class Random;
class SpriteCatalogue;
class TypeRegistry;
class WebPages;
struct GameConfig;

// Match-wide values that live across scenes; the game supplies its own record.
class GlobalState {
public:
    virtual ~GlobalState() = default;
    virtual void describe(FieldSink& sink) const = 0;
};

// Everything the game reaches outside its objects.
struct Devices {
    Audio& audio;
    Random& random;
    IniStore& saves;
    Language& language;
    DebugLog& debug;
    GameServices& services;
    WebPages& web;
    const GameConfig& config;
    const SpriteCatalogue& sprites;
};

struct Camera {
    bool enabled = false;
    double x = 0, y = 0;
    double viewWidth = 640, viewHeight = 960;
    std::string follow;
    double marginX = 0, marginY = 0;

    double scale() const { return enabled ? 640.0 / viewWidth : 1.0; }
    ViewTransform transform() const { return {enabled ? x : 0, enabled ? y : 0, scale()}; }
    Point screenToScene(double sx, double sy) const;
};

class Runtime {
public:
    static constexpr int kFramesPerSecond = 30;
    static constexpr double kScreenWidth = 640, kScreenHeight = 960;

    Runtime(const TypeRegistry& types, const SceneList& scenes, Devices devices,
            GlobalState& state);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Builds the starting scene (frame 0). False when there is no such scene.
    bool start(std::string_view sceneName);
    // Runs one frame with the input events stamped for it. Drawing goes to `canvas`.
    void runFrame(const std::vector<InputEvent>& events, Canvas& canvas);
    // Draws the current scene without running a frame (the first picture of a window).
    void draw(Canvas& canvas);
    long frameNumber() const { return frame_; }
    bool ended() const { return ended_; }
    // Called as each scene is built, before its first object is created (a board's match is
    // recorded from there).
    void setSceneHook(std::function<void(Runtime&)> hook) { sceneHook_ = std::move(hook); }

    // Objects.
    template <class T>
    T& create(double x, double y) {
        static_assert(std::is_base_of_v<Object, T>);
        auto object = std::make_unique<T>();
        T& ref = *object;
        adopt(std::move(object), x, y);
        return ref;
    }
    // Creates an object by its game name; nullptr for an unknown name.
    Object* create(std::string_view typeName, double x, double y);
    // Runs the removal handler at once; afterwards no query finds the object.
    void remove(Object& object);

    template <class T>
    T* first() const {
        if (!mayHold(T::typeInfo())) return nullptr;
        for (const auto& o : objects_)
            if (o->alive() && o->kind_->isA(T::typeInfo())) return static_cast<T*>(o.get());
        return nullptr;
    }
    template <class T>
    bool exists() const {
        return first<T>() != nullptr;
    }
    template <class T>
    int count() const {
        return countOf(T::typeInfo());
    }
    // Every live T in creation order. The list is taken now; objects removed later in the
    // frame stay valid to touch (check alive()) until the frame ends.
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        if (!mayHold(T::typeInfo())) return out;
        for (const auto& o : objects_)
            if (o->alive() && o->kind_->isA(T::typeInfo())) out.push_back(static_cast<T*>(o.get()));
        return out;
    }
    // Calls `fn` for every live T in creation order, skipping those removed meanwhile;
    // objects created during the walk are not visited.
    template <class T, class Fn>
    void forEach(Fn&& fn) const {
        if (!mayHold(T::typeInfo())) return;
        const size_t n = objects_.size();
        for (size_t i = 0; i < n && i < objects_.size(); ++i) {
            Object* o = objects_[i].get();
            if (o->alive() && o->kind_->isA(T::typeInfo())) fn(*static_cast<T*>(o));
        }
    }
    template <class T>
    T* nearest(double px, double py) const {
        return static_cast<T*>(nearestOf(T::typeInfo(), px, py));
    }
    // The first live T whose picture overlaps the rectangle (collision box, rotation included).
    template <class T>
    T* inRect(double left, double top, double right, double bottom) const {
        return static_cast<T*>(inRectOf(T::typeInfo(), {left, top, right, bottom}));
    }
    template <class T>
    T* get(Handle h) const {
        Object* o = find(h);
        return o != nullptr && o->kind_->isA(T::typeInfo()) ? static_cast<T*>(o) : nullptr;
    }
    Object* find(Handle h) const;
    int countOf(const TypeInfo& type) const;
    Object* nearestOf(const TypeInfo& type, double px, double py) const;
    Object* inRectOf(const TypeInfo& type, const Box& rect) const;
    // Whether the pictures of two objects overlap, scale and rotation included.
    static bool overlap(const Object& a, const Object& b);
    // Every object of the scene in creation order, live or not yet reclaimed (dumps).
    std::vector<const Object*> objectsInOrder() const;

    // Scenes. Changes take effect when the running handler has finished.
    void gotoScene(int index);
    void gotoScene(std::string_view name);
    void restartScene();
    // Examines the scenes 0 .. limit - 1 and goes to the one named exactly `name`; false (and
    // nothing happens) when none of them has it.
    bool gotoSceneNamed(std::string_view name, int limit);
    const std::string& sceneName() const { return sceneName_; }
    int sceneIndex() const { return sceneIndex_; }
    std::string sceneNameAt(int index) const;
    void endGame();
    const SceneList& scenes() const { return scenes_; }
    const SceneDefinition* sceneDefinition() const;
    void setBackground(std::string_view sprite);
    // Clips a draw layer to a box of the scene until another scene is built.
    void clipDrawLayer(DrawLayer layer, const Box& area);
    const std::optional<Box>& drawLayerClip(DrawLayer layer) const {
        return layerClips_[static_cast<int>(layer)];
    }

    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }
    // The camera's view in scene coordinates (the whole screen where there is no camera).
    Box view() const;

    // Input state of the current frame.
    const TouchState& touch(int index) const { return touches_[index < 0 || index > 1 ? 0 : index]; }
    bool keyHeld(Key key) const { return keysHeld_[static_cast<int>(key)]; }
    bool keyPressed(Key key) const { return keysPressed_[static_cast<int>(key)]; }
    // The text typed on a keyboard this frame, as it came (InputEvent::Text).
    const std::string& typedText() const { return typed_; }
    // True while a live object takes what a keyboard types (Object::takesTyping).
    bool takesTyping() const;
    // The notice of a save that failed, while it shows at the top of the screen; else empty.
    std::string saveNotice() const { return frame_ < saveNoticeUntil_ ? saveNotice_ : ""; }

    // Data that lives as long as the current scene (an index over its objects, say): made on
    // first use, dropped when another scene is built.
    template <class T>
    T& sceneData() {
        // A slot number per type, handed out once: the lookup runs in every cell query, so
        // the data already made is found inline and only its making is a call.
        static const size_t index = nextSceneDataSlot();
        if (index < sceneData_.size())
            if (void* data = sceneData_[index].get()) return *static_cast<T*>(data);
        return makeSceneData<T>(index);
    }

    Devices& devices() { return devices_; }
    GlobalState& state() { return state_; }
    const TypeRegistry& types() const { return types_; }
    // Reports a problem of the game's data (a per-object setting a type does not have).
    void debugLine(std::string_view text) const;

private:
    void adopt(std::unique_ptr<Object> object, double x, double y);
    void buildScene(int index);
    void applyPendingSceneChange();
    bool sceneChangePending() const { return pendingScene_ >= 0 || ended_; }
    void applyInput(const std::vector<InputEvent>& events);
    // Runs `handler` for each object live at the start of the stage, in creation order, and
    // stops the stage once a handler has asked for another scene.
    template <class Fn>
    void stage(Fn&& handler);
    void collisionStage();
    void updateCamera();
    void drawStages(Canvas& canvas);
    // A drawing stage: `handler` for each object live at its start that is `wanted`, going
    // through `members` (the indices of the objects of its layer when the drawing began) and
    // then the objects made since; the same calls as a stage over every object.
    template <class Wanted, class Fn>
    void layerStage(const std::vector<std::uint32_t>& members, size_t indexed, Wanted&& wanted,
                    Fn&& handler);
    void reclaim();

    const TypeRegistry& types_;
    const SceneList& scenes_;
    Devices devices_;
    GlobalState& state_;

    // Scene data is declared before the objects so that it outlives them: an object may let
    // go of its place in it as its memory is given back.
    static size_t nextSceneDataSlot();
    template <class T>
    [[gnu::noinline]] T& makeSceneData(size_t index) {
        if (sceneData_.size() <= index) sceneData_.resize(index + 1);
        std::shared_ptr<void>& slot = sceneData_[index];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    std::vector<std::shared_ptr<void>> sceneData_;
    std::vector<std::unique_ptr<Object>> objects_;
    // Every type made so far and its ancestors: a question about a type never made (a
    // mission the board does not have) is answered without going through every object.
    std::unordered_set<const TypeInfo*> madeTypes_;
    bool mayHold(const TypeInfo& type) const { return madeTypes_.count(&type) != 0; }
    ObjectId nextId_ = 1;
    int sceneIndex_ = -1;
    std::string sceneName_;
    std::string background_;
    std::optional<Box> layerClips_[kDrawLayerCount];
    int pendingScene_ = -1;
    bool ended_ = false;
    std::function<void(Runtime&)> sceneHook_;
    long frame_ = 0;
    // "progress cannot be saved: ..." at the top of the screen: five seconds in small print.
    static constexpr long kSaveNoticeFrames = 5 * kFramesPerSecond;
    // Its lines in small print on a dark band, a little margin above and below.
    static constexpr double kSaveNoticeMargin = 8, kSaveNoticeLinePitch = 26;
    static constexpr int kSaveNoticeFont = 3;
    std::string saveNotice_;
    long saveNoticeUntil_ = 0;
    void drawSaveNotice(Canvas& canvas);
    // The objects by the layer they draw in (and by that of their overlay), taken as a frame's
    // drawing begins: each drawing stage goes through its own layer's objects only. Kept
    // between frames so that their memory is reused.
    std::vector<std::uint32_t> drawMembers_[kDrawLayerCount];
    std::vector<std::uint32_t> overlayMembers_[kDrawLayerCount];
    int handlerDepth_ = 0;
    Camera camera_;
    TouchState touches_[kTouchCount];
    bool keysHeld_[4] = {};
    bool keysPressed_[4] = {};
    std::string typed_;
};

}  // namespace vorlen::platform
