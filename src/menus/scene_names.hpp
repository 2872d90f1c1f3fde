#pragma once
// The scenes of the game and their names. Board scenes are named "Nivel", "Competicion" or
// "Desafio" followed by the number, with no space.

#include <string>

namespace vorlen::menus {

inline constexpr int kCampaignBoards = 89;
inline constexpr int kCompetitions = 5;
inline constexpr int kChallengeBoards = 8;

// The name lookups of the play buttons examine only the scenes below their limit.
inline constexpr int kLookupLimitBoards = 150;
inline constexpr int kLookupLimitChallenges = 100;

std::string campaignSceneName(int n);
std::string competitionSceneName(int n);
std::string challengeSceneName(int n);

}  // namespace vorlen::menus
