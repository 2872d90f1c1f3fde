/*
 * Folds window events into three flags and remembers a return from suspension until someone asks
 * for it.
 */
#include "platform/window_presence.hpp"

namespace vorlen::platform {

void WindowPresence::apply(Event event) {
    const bool was = suspended();
    switch (event) {
        case Event::Minimised:
            minimised_ = true;
            break;
        case Event::Restored:
            // Restoring also ends a maximised state; either way the window is not minimised.
            minimised_ = false;
            break;
        case Event::Hidden:
            hidden_ = true;
            break;
        case Event::Shown:
            hidden_ = false;
            break;
        case Event::FocusLost:
            focused_ = false;
            break;
        case Event::FocusGained:
            focused_ = true;
            break;
    }
    // Only the change from suspended to not suspended sets this. It stays set until takeResumed()
    // clears it, so several returns between two calls are reported once.
    if (was && !suspended()) resumed_ = true;
}

bool WindowPresence::takeResumed() {
    const bool resumed = resumed_;
    resumed_ = false;
    return resumed;
}

}  // namespace vorlen::platform
