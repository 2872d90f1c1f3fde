#pragma once
// Ray launchers: hazards a board may place. Each counts down, by time or by moves spent, and
// fires a death ray that removes what it touches without reward.

#include "platform/object.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::tools {

// A ray about every 22 seconds; on a percentage board it shuts down for good once 30 % or less
// of the stock is left, and then only smokes.
class QlanzaRayos final : public platform::Object {
    VORLEN_OBJECT(QlanzaRayos, platform::Object)
public:
    double maxTiempo = 30, tiempo = 30, contador = -1;
    void onCreate() override;
    void onUpdate() override;
    void onDraw(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;
};

// A ray after every 20 moves spent.
class QlanzaRayosExplo final : public platform::Object {
    VORLEN_OBJECT(QlanzaRayosExplo, platform::Object)
public:
    double maxTiempo = 20, tiempo = 20, explo = 0;
    void onCreate() override;
    void onUpdate() override;
    void onDraw(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;
};

// The death ray: hurts only in the collisions of the frame it was fired in.
class QrayoMuerte final : public platform::Object {
    VORLEN_OBJECT(QrayoMuerte, platform::Object)
public:
    double contador = 0, hazDanyo = 1;
    void onCreate() override;
    void onCollision(platform::Object& other) override;
    void onEndUpdate() override;
    void describe(platform::FieldSink& sink) const override;
};

}  // namespace vorlen::tools
