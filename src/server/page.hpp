#pragma once
// The leaderboard page "Show the leaderboards" opens: plain HTML that reads well on a phone.

#include <string>
#include <utility>
#include <vector>

#include "platform/config.hpp"
#include "server/storage.hpp"

namespace vorlen::server {

using PageBoards = std::vector<std::pair<std::string, std::vector<BoardEntry>>>;

// `lang` "es" or "en"; `boards` by leaderboard id, in the order shown.
std::string leaderboardPage(const std::string& lang, const platform::GameConfig& ids,
                            const PageBoards& boards);

// Text made safe inside HTML.
std::string escapeHtml(const std::string& text);

}  // namespace vorlen::server
