#include "server/replay.hpp"

#include <vector>

#include "core/match_state.hpp"
#include "match/boosters.hpp"
#include "match/end_screens.hpp"
#include "match/rating.hpp"
#include "menus/board_handoff.hpp"
#include "menus/game_setup.hpp"
#include "platform/debug_log.hpp"
#include "platform/game_services.hpp"
#include "platform/ini_file.hpp"
#include "platform/language.hpp"
#include "platform/numbers.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/web.hpp"
#include "progress/save_file.hpp"

namespace vorlen::server {

namespace {

bool startsWith(const std::string& text, const char* word) {
    return text.rfind(word, 0) == 0;
}

// What the device's save file held that the board's hand-off reads: the record of a
// competition or of the challenges becomes the board's target. The post gives it as the
// hand-off's objetivoPuntos; a campaign board's hand-off comes from the catalogue alone.
void writeRecord(platform::IniStore& saves, const MatchPost& post) {
    const auto target = post.handoff.find(std::string(progress::Partida::kObjetivoPuntos));
    if (target == post.handoff.end()) return;
    saves.open(progress::kSaveFile);
    if (startsWith(post.board, "Competicion"))
        saves.writeReal(progress::Puntos::kSection, post.board, target->second);
    else if (startsWith(post.board, "Desafio"))
        saves.writeReal(progress::Desafio::kSection, progress::Desafio::kPuntos, target->second);
    saves.close();
}

// Every hand-off value the post gives must be the one the board's own hand-off wrote.
bool handoffMatches(platform::IniStore& saves, const MatchPost& post, std::string& error) {
    saves.open(progress::kSaveFile);
    bool same = true;
    for (const auto& [key, value] : post.handoff) {
        const double written = saves.readReal(progress::Partida::kSection, key, -1e300);
        if (!platform::approxEqual(written, value)) {
            error = "the hand-off value " + key + " is not the board's";
            same = false;
            break;
        }
    }
    saves.close();
    return same;
}

}  // namespace

namespace {

// One replay from a fresh save file. With `tutorialRead` the board's tutorial counts as read
// (TUTORIALES), as on a device that has been through its pages; `sawTutorial` tells whether a
// tutorial was on the board as it opened.
ReplayResult replayOnce(const ReplayAssets& assets, const MatchPost& post, long frameLimit,
                        bool tutorialRead, bool& sawTutorial) {
    ReplayResult result;
    sawTutorial = false;
    if (assets.scenes.find(post.board) < 0) {
        result.error = "unknown board '" + post.board + "'";
        return result;
    }
    menus::ScratchFolder folder("vorlen_replay");
    if (!folder.made()) {
        result.error = "no room for the replay's save files";
        return result;
    }
    menus::HeadlessMatch game(assets, folder.str(), post.seed, post.lang);
    platform::IniStore& saves = game.saves;
    // The coins the booster bought cost, so that the match can buy it and nothing dearer.
    if (post.booster >= 1 && post.booster <= 5) {
        saves.open(progress::kSaveFile);
        saves.writeReal(progress::Coins::kSection, progress::Coins::kCantidad,
                        match::kBoosters[post.booster - 1].precio);
        saves.close();
    }
    writeRecord(saves, post);
    if (tutorialRead) {
        saves.open(progress::kSaveFile);
        saves.writeReal(progress::Tutoriales::kSection, post.board, 1);
        saves.close();
    }
    platform::Runtime& rt = game.rt();
    if (!menus::handOverBoard(rt, post.board, result.error) ||
        !handoffMatches(saves, post, result.error))
        return result;
    rt.start(post.board);
    sawTutorial = match::tutorialExists(rt);

    // The input is played as the runner plays a script: each event in the frame it names.
    platform::NullCanvas nothing;
    size_t next = 0;
    long endedAt = -1;
    while (rt.frameNumber() < frameLimit && !rt.ended() && rt.sceneName() == post.board) {
        const long frame = rt.frameNumber() + 1;
        std::vector<platform::InputEvent> events;
        while (next < post.input.size() && post.input[next].frame < frame) ++next;
        while (endedAt < 0 && next < post.input.size() && post.input[next].frame == frame)
            events.push_back(post.input[next++]);
        rt.runFrame(events, nothing);
        if (endedAt < 0 && match::endScreenExists(rt)) {
            endedAt = rt.frameNumber();
            result.ended = true;
            result.puntos = core::matchState(rt).puntos;
        }
        if (endedAt >= 0 && (rt.exists<match::QvaloracionPartida>() ||
                             rt.frameNumber() - endedAt >= kRatingFrames))
            break;
    }
    result.frames = endedAt >= 0 ? endedAt : rt.frameNumber();
    if (!result.ended) return result;

    // What the save file gained from the match: the rating's stars and the experience.
    saves.open(progress::kSaveFile);
    result.estrellas = saves.readReal(progress::Estrellas::kSection, post.board, 0);
    result.experience =
        saves.readReal(progress::Experiencia::kSection, progress::Experiencia::kExp, 0);
    saves.close();
    return result;
}

}  // namespace

// A board with a tutorial opens in one of two orders, by whether the device's save file had
// the tutorial read (its pages first, or the booster menu first), and the post does not say
// which. A fresh save file gives the first; a match it does not prove is played again in the
// second. Either replay must give the posted score, so nothing false gets in.
ReplayResult replayMatch(const ReplayAssets& assets, const MatchPost& post, long frameLimit) {
    bool sawTutorial = false;
    ReplayResult first = replayOnce(assets, post, frameLimit, false, sawTutorial);
    const bool proved = first.ended && platform::approxEqual(first.puntos, post.score);
    if (proved || !sawTutorial || !first.error.empty()) return first;
    ReplayResult second = replayOnce(assets, post, frameLimit, true, sawTutorial);
    return second.ended && platform::approxEqual(second.puntos, post.score) ? second : first;
}

}  // namespace vorlen::server
