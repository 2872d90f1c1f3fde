#pragma once
// What SDL's window and application events say about whether the player has the window in
// front of them (platform/window_presence.hpp).

#include <SDL.h>

#include <optional>

#include "platform/window_presence.hpp"

namespace vorlen::platform {

// The presence change an SDL event stands for; nothing for every other event.
std::optional<WindowPresence::Event> presenceEvent(const SDL_Event& event);

}  // namespace vorlen::platform
