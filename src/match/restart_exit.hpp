#pragma once
// The two buttons of the strip below a board: restart, on every board, and the exit of a
// challenge board. Both do nothing while the booster menu is open.

#include "platform/object.hpp"

namespace vorlen::match {

// Places in the strip under the floor row (y 840-960). The scimitar tool stands at
// (512, 832) and the mission panels of a campaign board from (16, 852), two at most, which
// end at x 306; challenge boards have no missions, so their exit takes the left corner.
// Both pictures have their origin at the top-left corner.
inline constexpr platform::Point kRestart{420, 860};  // 80 x 80
inline constexpr double kRestartSize = 80;
inline constexpr platform::Point kExitDesafio{16, 860};  // 176 x 80
inline constexpr double kExitDesafioWidth = 176, kExitDesafioHeight = 80;

// Restarts the board scene, during the match or after it; nothing is saved.
class Qrestart final : public platform::Object {
    VORLEN_OBJECT(Qrestart, platform::Object)
public:
    void onCreate() override;
    void onTap() override;
};

// Ends a challenge now: opens the challenge end screen, which keeps the record.
class QexitDesafio final : public platform::Object {
    VORLEN_OBJECT(QexitDesafio, platform::Object)
public:
    void onCreate() override;
    void onTap() override;
};

}  // namespace vorlen::match
