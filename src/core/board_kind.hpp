#pragma once
// Rules keyed on the board scene's name: competition boards contain "Competicion", challenge
// boards "Desafio" (exact, case-sensitive, anywhere in the name); every other board is a
// campaign board.

#include <string_view>

#include "platform/runtime.hpp"

namespace vorlen::core {

inline bool sceneNameContains(const platform::Runtime& rt, std::string_view text) {
    return rt.sceneName().find(text) != std::string::npos;
}
inline bool isCompetition(const platform::Runtime& rt) { return sceneNameContains(rt, "Competicion"); }
inline bool isChallenge(const platform::Runtime& rt) { return sceneNameContains(rt, "Desafio"); }

// The kinds of board, each with its own end screen.
enum class EndScreenKind { Campaign = 1, Competition = 2, Challenge = 3 };

// The kind by the scene's name: competition, else challenge, else campaign.
inline EndScreenKind endScreenKindOf(const platform::Runtime& rt) {
    if (isCompetition(rt)) return EndScreenKind::Competition;
    if (isChallenge(rt)) return EndScreenKind::Challenge;
    return EndScreenKind::Campaign;
}

}  // namespace vorlen::core
