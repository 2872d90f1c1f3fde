#pragma once
// The points panel: the score of the match and the back key of a board. It starts the
// match's score and creates the objects that live at its place.

#include "match/move_climax.hpp"
#include "platform/object.hpp"

namespace vorlen::match {

class QpanelPuntos final : public platform::Object {
    VORLEN_OBJECT(QpanelPuntos, platform::Object)
public:
    QpanelPuntos() {
        drawLayer = platform::DrawLayer::Hud;
        // The big move's total stands above the move's own floating texts, beneath banners.
        overlayLayer = platform::DrawLayer::Popup;
    }
    void onCreate() override;
    // Drawn over the board, so that pieces waiting above it pass under the HUD.
    void onDraw(platform::Canvas& canvas) override { (void)canvas; }
    void onDrawScreen(platform::Canvas& canvas) override;
    void onDrawOverlay(platform::Canvas& canvas) override;
    void onKey(platform::Key key) override;

private:
    MoveClimax climax_;  // the summed score of a big move, drawn as the panel's overlay
};

}  // namespace vorlen::match
