#pragma once
// The selection counter: shows, on the tapped gem, how many gems the light has reached.

#include "platform/object.hpp"

namespace vorlen::core {

class QcontadorSeleccion final : public platform::Object {
    VORLEN_OBJECT(QcontadorSeleccion, platform::Object)
public:
    QcontadorSeleccion() { drawLayer = platform::DrawLayer::OverPieces; }
    void onCreate() override;
    void onDraw(platform::Canvas& canvas) override;
};

}  // namespace vorlen::core
