#pragma once
// The title scene's picture while the main menu is still to come: the logo and the game's
// name over the title background. The back key ends the game here.

#include "platform/object.hpp"

namespace vorlen::menus {

class Qtitulo final : public platform::Object {
    VORLEN_OBJECT(Qtitulo, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void onDrawScreen(platform::Canvas& canvas) override;
    void onKey(platform::Key key) override;
    void describe(platform::FieldSink& sink) const override;

private:
    double tiempo = 0;  // frames since the scene began; the subtitle pulses with it
};

}  // namespace vorlen::menus
