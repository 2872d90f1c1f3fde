#pragma once
// The scimitar: a swipe anywhere on the screen makes a slash from where it began, in its
// direction. The slash removes what it touches in its first frame, each with its reward, and
// spends one scimitar and one move.

#include "platform/object.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::tools {

// The tool in the corner of the board: watches the first touch for a swipe and shows the
// scimitars held.
class QScimitar final : public platform::Object {
    VORLEN_OBJECT(QScimitar, platform::Object)
public:
    double tapped = 0;
    double posXini = 0, posYini = 0;

    // The count is centred on the badge's dark slip (34 to 78 across, 64 to 100 down in the
    // picture): across on the slip's middle, and down so that font 1's 27-px line stands in
    // the middle of the slip's 36 px, clear of its rim.
    static constexpr double kCountX = 56, kCountY = 68.5;

    void onCreate() override;
    void onUpdate() override;
    void onDraw(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;
};

// The slash: lives six frames and hurts only in the collisions of the first.
class QfiloScimitar final : public platform::Object {
    VORLEN_OBJECT(QfiloScimitar, platform::Object)
public:
    double contador = 0;
    double hazDanyo = 1;

    void onCreate() override;
    // Every piece it overlaps runs its own slash rule, in the family's order.
    void onCollision(platform::Object& other) override;
    void onEndUpdate() override;
    void describe(platform::FieldSink& sink) const override;
};

}  // namespace vorlen::tools
