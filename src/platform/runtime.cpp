#include "platform/runtime.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio.hpp"
#include "platform/debug_log.hpp"
#include "platform/game_services.hpp"
#include "platform/ini_file.hpp"
#include "platform/sprites.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::platform {

namespace {

// Separating-axis test of two convex quadrilaterals; touching edges do not overlap.
bool quadsOverlap(const Point a[4], const Point b[4]) {
    for (const Point* shape : {a, b}) {
        for (int i = 0; i < 4; ++i) {
            const Point& p = shape[i];
            const Point& q = shape[(i + 1) % 4];
            const double nx = q.y - p.y, ny = p.x - q.x;
            if (nx == 0 && ny == 0) continue;
            double minA = std::numeric_limits<double>::max(), maxA = -minA;
            double minB = minA, maxB = -minA;
            for (int k = 0; k < 4; ++k) {
                const double pa = a[k].x * nx + a[k].y * ny;
                const double pb = b[k].x * nx + b[k].y * ny;
                minA = std::min(minA, pa);
                maxA = std::max(maxA, pa);
                minB = std::min(minB, pb);
                maxB = std::max(maxB, pb);
            }
            if (maxA <= minB || maxB <= minA) return false;
        }
    }
    return true;
}

}  // namespace

Point Camera::screenToScene(double sx, double sy) const {
    if (!enabled) return {sx, sy};
    return {x + sx / scale(), y + sy / scale()};
}

Runtime::Runtime(const TypeRegistry& types, const SceneList& scenes, Devices devices,
                 GlobalState& state)
    : types_(types), scenes_(scenes), devices_(devices), state_(state) {}

Runtime::~Runtime() = default;

size_t Runtime::nextSceneDataSlot() {
    static size_t next = 0;
    return next++;
}

void Runtime::debugLine(std::string_view text) const { devices_.debug.line(text); }

// ---- objects -------------------------------------------------------------------------------

void Runtime::adopt(std::unique_ptr<Object> object, double x, double y) {
    Object& ref = *object;
    ref.runtime_ = this;
    ref.id_ = nextId_++;
    ref.kind_ = &ref.type();
    ref.x = x;
    ref.y = y;
    objects_.push_back(std::move(object));
    if (!mayHold(*ref.kind_))
        for (const TypeInfo* t = ref.kind_; t != nullptr; t = t->parent) madeTypes_.insert(t);
    ++handlerDepth_;
    ref.onCreate();
    --handlerDepth_;
}

Object* Runtime::create(std::string_view typeName, double x, double y) {
    std::unique_ptr<Object> object = types_.make(typeName);
    if (!object) {
        debugLine("unknown object type " + std::string(typeName));
        return nullptr;
    }
    Object* ref = object.get();
    adopt(std::move(object), x, y);
    return ref;
}

void Runtime::remove(Object& object) {
    if (object.state_ != Object::State::Live) return;
    object.state_ = Object::State::Removing;
    ++handlerDepth_;
    object.onRemove();
    --handlerDepth_;
    object.state_ = Object::State::Removed;
}

Object* Runtime::find(Handle h) const {
    if (!h) return nullptr;
    // Ids grow with creation order, so the objects are sorted by id.
    auto it = std::lower_bound(objects_.begin(), objects_.end(), h.id,
                               [](const std::unique_ptr<Object>& o, ObjectId id) { return o->id_ < id; });
    if (it == objects_.end() || (*it)->id_ != h.id || !(*it)->alive()) return nullptr;
    return it->get();
}

int Runtime::countOf(const TypeInfo& type) const {
    if (!mayHold(type)) return 0;
    int n = 0;
    for (const auto& o : objects_)
        if (o->alive() && o->kind_->isA(type)) ++n;
    return n;
}

Object* Runtime::nearestOf(const TypeInfo& type, double px, double py) const {
    if (!mayHold(type)) return nullptr;
    Object* best = nullptr;
    double bestDistance = std::numeric_limits<double>::max();
    for (const auto& o : objects_) {
        if (!o->alive() || !o->kind_->isA(type)) continue;
        const double d = (o->x - px) * (o->x - px) + (o->y - py) * (o->y - py);
        if (d < bestDistance) {
            bestDistance = d;
            best = o.get();
        }
    }
    return best;
}

Object* Runtime::inRectOf(const TypeInfo& type, const Box& rect) const {
    if (!mayHold(type)) return nullptr;
    const Point r[4] = {{rect.left, rect.top}, {rect.right, rect.top},
                        {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    Point c[4];
    for (const auto& o : objects_)
        if (o->alive() && o->kind_->isA(type) && o->corners(c) && quadsOverlap(c, r)) return o.get();
    return nullptr;
}

bool Runtime::overlap(const Object& a, const Object& b) {
    Point pa[4], pb[4];
    return a.corners(pa) && b.corners(pb) && quadsOverlap(pa, pb);
}

std::vector<const Object*> Runtime::objectsInOrder() const {
    std::vector<const Object*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_)
        if (o->alive()) out.push_back(o.get());
    return out;
}

// ---- scenes --------------------------------------------------------------------------------

void Runtime::gotoScene(int index) {
    if (index < 0 || index >= scenes_.size()) {
        debugLine("no scene at index " + std::to_string(index));
        return;
    }
    pendingScene_ = index;
}

void Runtime::gotoScene(std::string_view name) {
    const int index = scenes_.find(name);
    if (index < 0) {
        debugLine("no scene named " + std::string(name));
        return;
    }
    pendingScene_ = index;
}

void Runtime::restartScene() { pendingScene_ = sceneIndex_; }

bool Runtime::gotoSceneNamed(std::string_view name, int limit) {
    for (int i = 0; i < limit && i < scenes_.size(); ++i) {
        if (scenes_.nameAt(i) == name) {
            pendingScene_ = i;
            return true;
        }
    }
    return false;
}

std::string Runtime::sceneNameAt(int index) const { return scenes_.nameAt(index); }

void Runtime::endGame() { ended_ = true; }

const SceneDefinition* Runtime::sceneDefinition() const {
    return sceneIndex_ >= 0 ? &scenes_.at(sceneIndex_) : nullptr;
}

void Runtime::setBackground(std::string_view sprite) { background_ = std::string(sprite); }

Box Runtime::view() const {
    if (!camera_.enabled) return {0, 0, kScreenWidth, kScreenHeight};
    return {camera_.x, camera_.y, camera_.x + camera_.viewWidth, camera_.y + camera_.viewHeight};
}

bool Runtime::start(std::string_view sceneName) {
    const int index = scenes_.find(sceneName);
    if (index < 0) return false;
    frame_ = 0;
    buildScene(index);
    applyPendingSceneChange();
    return true;
}

// Leaving a scene discards its objects without their removal handlers; then the new scene's
// objects are created in the order of its definition, each followed by its settings.
void Runtime::buildScene(int index) {
    objects_.clear();
    sceneData_.clear();
    pendingScene_ = -1;
    sceneIndex_ = index;
    const SceneDefinition& definition = scenes_.at(index);
    sceneName_ = definition.name;
    if (sceneHook_) sceneHook_(*this);
    background_ = definition.background;
    for (auto& clip : layerClips_) clip.reset();
    camera_ = Camera{};
    if (definition.camera) {
        camera_.enabled = true;
        camera_.x = definition.camera->x;
        camera_.y = definition.camera->y;
        camera_.viewWidth = definition.camera->viewWidth;
        camera_.viewHeight = definition.camera->viewHeight;
        camera_.follow = definition.camera->follow;
        camera_.marginX = definition.camera->marginX;
        camera_.marginY = definition.camera->marginY;
    }
    for (int t = 0; t < kTouchCount; ++t) {
        const Point p = camera_.screenToScene(touches_[t].screenX, touches_[t].screenY);
        touches_[t].x = p.x;
        touches_[t].y = p.y;
    }
    if (definition.onBuild) definition.onBuild(*this);
    for (const PlacedObject& placed : definition.objects) {
        Object* object = create(placed.type, placed.x, placed.y);
        if (object == nullptr) continue;
        for (const auto& [name, value] : placed.settings)
            if (!object->setField(name, value))
                debugLine(placed.origin + ": " + placed.type + " has no field " + name);
        if (placed.init) placed.init(*object);
        if (sceneChangePending()) return;
    }
    if (definition.onStart) definition.onStart(*this);
}

void Runtime::applyPendingSceneChange() {
    // A chain of scenes that each leave at once is a fault of the game's data; stop it rather
    // than loop for ever.
    for (int hops = 0; pendingScene_ >= 0 && !ended_; ++hops) {
        if (hops == 100) {
            debugLine("scene changes do not settle; staying in " + sceneName_);
            pendingScene_ = -1;
            return;
        }
        buildScene(pendingScene_);
    }
}

// ---- the frame -----------------------------------------------------------------------------

void Runtime::applyInput(const std::vector<InputEvent>& events) {
    for (TouchState& t : touches_) t.pressed = t.released = false;
    std::fill(std::begin(keysPressed_), std::end(keysPressed_), false);
    typed_.clear();
    for (const InputEvent& e : events) {
        if (e.frame != frame_) continue;
        TouchState& t = touches_[e.touch < 0 || e.touch >= kTouchCount ? 0 : e.touch];
        const int key = static_cast<int>(e.key);
        switch (e.kind) {
            case InputEvent::Down:
                t.screenX = e.x;
                t.screenY = e.y;
                if (!t.held) t.pressed = true;
                t.held = true;
                break;
            case InputEvent::Move:
                t.screenX = e.x;
                t.screenY = e.y;
                break;
            case InputEvent::Up:
                if (t.held) t.released = true;
                t.held = false;
                break;
            case InputEvent::KeyDown:
                if (!keysHeld_[key]) keysPressed_[key] = true;
                keysHeld_[key] = true;
                break;
            case InputEvent::KeyUp:
                keysHeld_[key] = false;
                break;
            case InputEvent::Text:
                typed_ += e.text;
                break;
        }
    }
    for (TouchState& t : touches_) {
        const Point p = camera_.screenToScene(t.screenX, t.screenY);
        t.x = p.x;
        t.y = p.y;
    }
}

template <class Fn>
void Runtime::stage(Fn&& handler) {
    const size_t n = objects_.size();
    for (size_t i = 0; i < n; ++i) {
        Object& object = *objects_[i];
        if (!object.alive()) continue;
        ++handlerDepth_;
        handler(object);
        --handlerDepth_;
        if (sceneChangePending()) return;
    }
}

// An object's draw layer is set as it is made, so the objects a stage wants are among the
// layer's members or among those made since. A stage that begins with another scene asked for
// still goes as far as the first live object, as every stage does.
template <class Wanted, class Fn>
void Runtime::layerStage(const std::vector<std::uint32_t>& members, size_t indexed,
                         Wanted&& wanted, Fn&& handler) {
    const size_t n = objects_.size();
    if (sceneChangePending()) {
        for (size_t i = 0; i < n; ++i) {
            Object& object = *objects_[i];
            if (!object.alive()) continue;
            if (wanted(object)) {
                ++handlerDepth_;
                handler(object);
                --handlerDepth_;
            }
            return;
        }
        return;
    }
    // True once the stage must stop.
    auto visit = [&](Object& object) {
        if (!object.alive() || !wanted(object)) return false;
        ++handlerDepth_;
        handler(object);
        --handlerDepth_;
        return sceneChangePending();
    };
    for (const std::uint32_t i : members)
        if (visit(*objects_[i])) return;
    for (size_t i = indexed; i < n; ++i)
        if (visit(*objects_[i])) return;
}

void Runtime::collisionStage() {
    const size_t n = objects_.size();
    Point mine[4], theirs[4];
    for (size_t i = 0; i < n; ++i) {
        Object& object = *objects_[i];
        if (!object.alive() || object.collisionTargets_.empty()) continue;
        for (const TypeInfo* target : object.collisionTargets_) {
            for (size_t k = 0; k < n && object.alive(); ++k) {
                Object& other = *objects_[k];
                if (&other == &object || !other.alive() || !other.kind_->isA(*target)) continue;
                if (!object.corners(mine) || !other.corners(theirs) || !quadsOverlap(mine, theirs))
                    continue;
                ++handlerDepth_;
                object.onCollision(other);
                --handlerDepth_;
                if (sceneChangePending()) return;
            }
        }
    }
}

void Runtime::updateCamera() {
    if (!camera_.enabled || camera_.follow.empty()) return;
    const TypeInfo* type = types_.info(camera_.follow);
    if (type == nullptr) return;
    const Object* target = nullptr;
    for (const auto& o : objects_)
        if (o->alive() && o->kind_->isA(*type)) {
            target = o.get();
            break;
        }
    if (target == nullptr) return;
    // Keep the followed object at least the margins inside the view, and the view inside the
    // scene.
    if (target->x < camera_.x + camera_.marginX) camera_.x = target->x - camera_.marginX;
    if (target->x > camera_.x + camera_.viewWidth - camera_.marginX)
        camera_.x = target->x - camera_.viewWidth + camera_.marginX;
    if (target->y < camera_.y + camera_.marginY) camera_.y = target->y - camera_.marginY;
    if (target->y > camera_.y + camera_.viewHeight - camera_.marginY)
        camera_.y = target->y - camera_.viewHeight + camera_.marginY;
    const SceneDefinition* definition = sceneDefinition();
    if (definition != nullptr) {
        camera_.x = std::clamp(camera_.x, 0.0, std::max(0.0, definition->width - camera_.viewWidth));
        camera_.y = std::clamp(camera_.y, 0.0, std::max(0.0, definition->height - camera_.viewHeight));
    }
}

// One frame of the game, stage by stage. Within a stage the objects that were live when it
// began run in creation order, each seeing what the ones before it changed; objects created
// during a stage first take part in the next one. Once a handler asks for another scene the
// rest of the frame's updates are skipped and the new scene is built; its first picture is
// drawn in the same frame.
void Runtime::runFrame(const std::vector<InputEvent>& events, Canvas& canvas) {
    if (ended_) return;
    // Sounds age by a frame and the list of sounds started in the last frame empties.
    devices_.audio.endFrame();
    ++frame_;
    applyInput(events);

    // 1. Input, first, so that every rule of this frame sees what the player did in it: taps
    //    on objects, then presses and releases anywhere (a tap is also a press, and the object
    //    tapped answers before the rest hear it), then keys, then the text typed, then
    //    answers of the game services, which arrive as events of the loop like any input.
    auto runInput = [&] {
        const TouchState& finger = touches_[0];
        if (finger.pressed) {
            stage([&](Object& o) {
                const double px = o.screenSpace ? finger.screenX : finger.x;
                const double py = o.screenSpace ? finger.screenY : finger.y;
                if (o.contains(px, py)) o.onTap();
            });
            if (sceneChangePending()) return;
        }
        for (int t = 0; t < kTouchCount; ++t) {
            if (!touches_[t].pressed) continue;
            stage([&](Object& o) { o.onPress(t); });
            if (sceneChangePending()) return;
        }
        for (int t = 0; t < kTouchCount; ++t) {
            if (!touches_[t].released) continue;
            stage([&](Object& o) { o.onRelease(t); });
            if (sceneChangePending()) return;
        }
        for (int k = 0; k < 4; ++k) {
            if (!keysPressed_[k]) continue;
            stage([&](Object& o) { o.onKey(static_cast<Key>(k)); });
            if (sceneChangePending()) return;
        }
        if (!typed_.empty()) {
            stage([&](Object& o) { o.onText(typed_); });
            if (sceneChangePending()) return;
        }
        for (const ServicesAnswer& answer : devices_.services.takeDueAnswers()) {
            stage([&](Object& o) { o.onServicesAnswer(answer); });
            if (sceneChangePending()) return;
        }
    };
    runInput();

    // 2. Every object's per-frame update, after the input it answers and before anything
    //    moves or collides, in creation order, so an object created first (a scene's
    //    controller) runs before the objects it governs.
    if (!sceneChangePending()) stage([](Object& o) { o.onUpdate(); });
    // 3. Motion along paths, after the updates that start or stop it, so that a path begun
    //    this frame already moves.
    if (!sceneChangePending())
        for (const auto& o : objects_)
            if (o->alive() && o->onPath()) o->advancePath();
    // 4. Collisions of overlapping pictures, once everything has moved for the frame: a
    //    slash or a ray meets the pieces where they now stand.
    if (!sceneChangePending()) collisionStage();
    // 5. Every object's end-of-frame update, to settle what the updates and collisions of this
    //    frame left behind.
    if (!sceneChangePending()) stage([](Object& o) { o.onEndUpdate(); });
    // 6. Animation frames advance and the camera follows its object, after every rule has
    //    run, so the picture shows the frame's final positions.
    if (!sceneChangePending()) {
        for (const auto& o : objects_) {
            if (!o->alive() || o->frameSpeed == 0) continue;
            const SpriteInfo* info = o->spriteInfo();
            o->frame += o->frameSpeed;
            if (info != nullptr && info->frames > 0) {
                o->frame = std::fmod(o->frame, info->frames);
                if (o->frame < 0) o->frame += info->frames;
            }
        }
        updateCamera();
    }

    if (sceneChangePending()) {
        reclaim();
        applyPendingSceneChange();
    }
    // 7. World-space drawing, then screen-space drawing: last, after a scene change has built
    //    the new scene, so the picture is always of the scene that will run next; what is
    //    fixed on the screen covers the world.
    drawStages(canvas);
    reclaim();
}

void Runtime::draw(Canvas& canvas) { drawStages(canvas); }

void Runtime::clipDrawLayer(DrawLayer layer, const Box& area) {
    layerClips_[static_cast<int>(layer)] = area;
}

void Runtime::drawStages(Canvas& canvas) {
    if (ended_) return;
    const SceneDefinition* definition = sceneDefinition();
    canvas.setView(camera_.transform());
    canvas.clear(definition != nullptr ? definition->backgroundColour : kBlack);
    if (!background_.empty()) {
        SpriteDraw back;
        back.sprite = devices_.sprites.find(background_);
        if (back.sprite >= 0) {
            const SpriteInfo& info = devices_.sprites.at(back.sprite);
            back.x = info.originX;
            back.y = info.originY;
            back.tint = definition != nullptr ? definition->backgroundTint : kWhite;
            canvas.drawSprite(back);
        }
    }
    // Layer by layer, lowest first; a layer clipped to an area of the scene shows only there.
    int lowest = 0, highest = 0;
    bool used[kDrawLayerCount] = {};
    for (auto& members : drawMembers_) members.clear();
    for (auto& members : overlayMembers_) members.clear();
    const size_t indexed = objects_.size();
    for (size_t i = 0; i < indexed; ++i) {
        const Object& o = *objects_[i];
        lowest = std::min(lowest, o.screenLayer);
        highest = std::max(highest, o.screenLayer);
        used[static_cast<int>(o.drawLayer)] = true;
        drawMembers_[static_cast<int>(o.drawLayer)].push_back(static_cast<std::uint32_t>(i));
        if (o.overlayLayer) {
            used[static_cast<int>(*o.overlayLayer)] = true;
            overlayMembers_[static_cast<int>(*o.overlayLayer)].push_back(static_cast<std::uint32_t>(i));
        }
    }
    const ViewTransform world = camera_.transform();
    for (int index = 0; index < kDrawLayerCount && !sceneChangePending(); ++index) {
        if (!used[index]) continue;
        const auto layer = static_cast<DrawLayer>(index);
        if (const std::optional<Box>& area = layerClips_[index])
            canvas.setClip(ScreenRect{(area->left - world.offsetX) * world.scale,
                                      (area->top - world.offsetY) * world.scale,
                                      (area->right - world.offsetX) * world.scale,
                                      (area->bottom - world.offsetY) * world.scale});
        canvas.setView(ViewTransform{});
        layerStage(
            overlayMembers_[index], indexed, [&](const Object& o) { return o.overlayLayer == layer; },
            [&](Object& o) { o.onDrawOverlay(canvas); });
        canvas.setView(world);
        layerStage(
            drawMembers_[index], indexed, [&](const Object& o) { return o.drawLayer == layer; },
            [&](Object& o) { o.onDraw(canvas); });
        canvas.setView(ViewTransform{});
        for (int sub = lowest; sub <= highest && !sceneChangePending(); ++sub)
            layerStage(
                drawMembers_[index], indexed,
                [&](const Object& o) { return o.drawLayer == layer && o.screenLayer == sub; },
                [&](Object& o) { o.onDrawScreen(canvas); });
        if (canvas.clip()) canvas.setClip(std::nullopt);
    }
    drawSaveNotice(canvas);
    if (sceneChangePending()) {
        reclaim();
        applyPendingSceneChange();
    }
}

bool Runtime::takesTyping() const {
    return std::any_of(objects_.begin(), objects_.end(), [](const std::unique_ptr<Object>& o) {
        return o->alive() && o->takesTyping();
    });
}

// A save that failed is told once, over whatever scene is showing, for a few seconds.
void Runtime::drawSaveNotice(Canvas& canvas) {
    if (std::string notice = devices_.saves.takeNotice(); !notice.empty()) {
        saveNotice_ = std::move(notice);
        saveNoticeUntil_ = frame_ + kSaveNoticeFrames;
    }
    if (saveNotice_.empty() || frame_ >= saveNoticeUntil_) return;
    // A line each for the words of the notice, what could not be done, and why (from the
    // parenthesis on), so that the longest cause fits the width in either language.
    std::vector<std::string> lines;
    std::string_view rest = saveNotice_;
    for (std::string_view cut : {std::string_view(": "), std::string_view(" (")}) {
        const std::size_t at = rest.find(cut);
        if (at == std::string_view::npos) continue;
        lines.emplace_back(rest.substr(0, cut == ": " ? at + 1 : at));
        rest.remove_prefix(cut == ": " ? at + 2 : at + 1);
    }
    lines.emplace_back(rest);
    const Colour colour = canvas.colour();
    const int font = canvas.font();
    const HAlign align = canvas.halign();
    canvas.setOpacity(0.85);
    canvas.setColour(kBlack);
    const double pitch = kSaveNoticeLinePitch;
    canvas.fillRect(0, 0, kScreenWidth,
                    kSaveNoticeMargin * 2 + pitch * static_cast<double>(lines.size()));
    canvas.setOpacity(1);
    canvas.setColour(kWhite);
    canvas.setFont(kSaveNoticeFont);
    canvas.setHAlign(HAlign::Centre);
    for (std::size_t i = 0; i < lines.size(); ++i)
        canvas.drawText(kScreenWidth / 2, kSaveNoticeMargin + pitch * static_cast<double>(i),
                        lines[i]);
    canvas.setColour(colour);
    canvas.setFont(font);
    canvas.setHAlign(align);
}

// The safe point: memory of removed objects is given back only here, when no handler runs.
void Runtime::reclaim() {
    if (handlerDepth_ != 0) return;
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<Object>& o) { return !o->alive(); }),
                   objects_.end());
}

}  // namespace vorlen::platform
