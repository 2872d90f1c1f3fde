/*
 * Builds the leaderboard page as one HTML string with its styles inline. Board titles and player
 * names pass through escapeHtml on their way into the markup, while ranks and scores are numbers
 * formatted here. Both functions work on their arguments alone and keep nothing between calls.
 */
#include "server/page.hpp"

#include "platform/numbers.hpp"

namespace vorlen::server {

// Each character is looked at once, so the & of a replacement already written is not escaped
// again. Bytes of multi-byte UTF-8 letters match no case and pass through unchanged. Both kinds of
// quote are replaced, so the result also fits inside a quoted attribute.
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string leaderboardPage(const std::string& lang, const platform::GameConfig& ids,
                            const PageBoards& boards) {
    const bool es = lang == "es";
    // An id that is none of the four configured ones serves as its own title, so the heading below
    // escapes whatever comes back.
    auto title = [&](const std::string& id) -> std::string {
        if (id == ids.lbCampaign) return es ? "Campaña" : "Campaign";
        if (id == ids.lbCompetition) return es ? "Competiciones" : "Competitions";
        if (id == ids.lbChallenge) return es ? "Desafíos" : "Challenges";
        if (id == ids.lbRank) return es ? "Nivel" : "Level";
        return id;
    };
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"" + std::string(es ? "es" : "en") +
        "\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Vorlen - " +
        (es ? "Clasificación" : "Leaderboards") +
        "</title>\n<style>\n"
        "body{font-family:sans-serif;margin:0 auto;max-width:40em;padding:0.5em;background:#1b1140;"
        "color:#fff}\nh1{text-align:center;font-size:1.6em}\nh2{color:#ffd23f;font-size:1.2em;"
        "margin:1em 0 0.3em}\ntable{width:100%;border-collapse:collapse}\ntd{padding:0.35em;"
        "border-bottom:1px solid #3b2a80;overflow-wrap:anywhere}\ntd.n{width:2.5em;color:#b9a8ff}\n"
        "td.s{text-align:right;white-space:nowrap}\np{color:#b9a8ff}\n</style>\n</head>\n<body>\n"
        "<h1>Vorlen - " +
        (es ? "Clasificación" : "Leaderboards") + "</h1>\n<p>" +
        (es ? "Cada puntuación de estas tablas se ha comprobado jugando de nuevo su partida."
            : "Every score on these boards was checked by playing its match again.") +
        "</p>\n";
    for (const auto& [id, entries] : boards) {
        html += "<h2>" + escapeHtml(title(id)) + "</h2>\n<table>\n";
        if (entries.empty())
            html += "<tr><td>" + std::string(es ? "Nadie todavía." : "No one yet.") + "</td></tr>\n";
        // The rank is just the position plus one: entries must come sorted and start at rank 1,
        // and equal scores still get different ranks.
        for (size_t i = 0; i < entries.size(); ++i)
            html += "<tr><td class=\"n\">" + std::to_string(i + 1) + "</td><td>" +
                    escapeHtml(entries[i].name) + "</td><td class=\"s\">" +
                    platform::formatNumber(entries[i].score) + "</td></tr>\n";
        html += "</table>\n";
    }
    return html + "</body>\n</html>\n";
}

}  // namespace vorlen::server
