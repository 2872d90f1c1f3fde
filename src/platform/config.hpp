#pragma once
// The settings the game is shipped with (leaderboard ids, the rate page), read from the
// config data file of the assets.

#include <string>

namespace vorlen::platform {

struct GameConfig {
    std::string lbCampaign = "vorlen_campaign";
    std::string lbCompetition = "vorlen_competition";
    std::string lbChallenge = "vorlen_challenge";
    std::string lbRank = "vorlen_rank";
    std::string ratePageUrl;
    std::string servicesUrl;  // the score server; empty: no services

    // Reads [services] LB_CAMPAIGN, LB_COMPETITION, LB_CHALLENGE, LB_RANK, RATE_PAGE_URL and SERVICES_URL;
    // a missing file or key keeps the value above. False (with `error`) when the file is missing.
    bool load(const std::string& path, std::string& error);
};

}  // namespace vorlen::platform
