/*
 * Fills the settings from the services section of an ini file and, when the load fails, says
 * whether the file was missing or unreadable.
 */
#include "platform/config.hpp"

#include <filesystem>

#include "platform/ini_file.hpp"

namespace vorlen::platform {

bool GameConfig::load(const std::string& path, std::string& error) {
    IniDocument document;
    const bool loaded = document.load(path);
    static constexpr std::string_view kSection = "services";
    // The current value goes in as the fallback, so defaults must be set before the load.
    lbCampaign = document.text(kSection, "LB_CAMPAIGN", lbCampaign);
    lbCompetition = document.text(kSection, "LB_COMPETITION", lbCompetition);
    lbChallenge = document.text(kSection, "LB_CHALLENGE", lbChallenge);
    lbRank = document.text(kSection, "LB_RANK", lbRank);
    ratePageUrl = document.text(kSection, "RATE_PAGE_URL", ratePageUrl);
    servicesUrl = document.text(kSection, "SERVICES_URL", servicesUrl);
    if (!loaded) {
        // The error_code overload doesn't throw; a failed check counts as missing.
        std::error_code ignored;
        error = (std::filesystem::exists(path, ignored) ? "unreadable asset: config "
                                                        : "missing asset: config ") +
                path;
    }
    return loaded;
}

}  // namespace vorlen::platform
