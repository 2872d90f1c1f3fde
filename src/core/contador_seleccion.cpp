/*
 * Shows the running count of lit gems at the counter's position and, next to it, the points that
 * group would bring. The count is `seleccionadas` in the match state: `Qgema` raises it as each
 * gem lights, and at zero nothing is drawn.
 */
#include "core/contador_seleccion.hpp"

#include <string>

#include "core/match_state.hpp"
#include "core/present/text.hpp"
#include "core/removal.hpp"
#include "platform/canvas.hpp"
#include "platform/numbers.hpp"

namespace vorlen::core {

void QcontadorSeleccion::onCreate() { matchState(rt()).seleccionadas = 0; }

void QcontadorSeleccion::onDraw(platform::Canvas& canvas) {
    const int n = matchState(rt()).seleccionadas;
    if (n <= 0) return;
    canvas.setHAlign(platform::HAlign::Centre);
    textoColor(canvas, x + 32, y + 10, 2, n, {255, 255, 0}, {0, 0, 0}, 1);
    // Beside the count, what the move would score if the group went now.
    const MatchState& s = matchState(rt());
    // The points switch sides once x passes 490: at x = 448 they start at 502, at x = 512 they end
    // at 522.
    canvas.setHAlign(x + kPointsRoom > kScreenRight ? platform::HAlign::Right
                                                    : platform::HAlign::Left);
    const double px = x + kPointsRoom > kScreenRight ? x + 10 : x + 54;
    textoColor(canvas, px, y + 14, 2, std::string("+").append(platform::formatNumber(movePoints(n, s))),
               platform::kWhite, platform::kBlack, 3);
    canvas.setHAlign(platform::HAlign::Left);
}

// Rounds gem by gem, as `Qgema::onRemove` does; rounding the sum instead could differ from the
// score given.
int QcontadorSeleccion::movePoints(int gems, const MatchState& s) {
    int points = 0;
    for (int k = 1; k <= gems; ++k)
        points += platform::nearestInt(pointsForPlace(s.numDestruidas + k) * s.extraPoints);
    return points;
}

}  // namespace vorlen::core
