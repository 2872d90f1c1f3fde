// The monkey: random taps, swipes and back keys over every scene of the game, headless, with
// the game's invariants checked after every frame:
//
// - no two pieces at rest on one cell;
// - no piece stays over a hole for a frame in which nothing could hold the falls
//   (falls_check.hpp: a rest over a hole for one frame is the rules' own, after a death ray
//   or a slash);
// - the match's points never go down within one match, and stay within the int range;
// - each frame's points are what the scoring rules pay for what the frame removed and
//   completed: every gem by its place in the move (times the booster), grenades and coins by
//   the move's count, stones, star-block lives, supplies and bonuses by their values; the places
//   run on from the move's count, and the count ends where the last place left it;
// - the save file always reads whole (no line skipped) and never goes back on a star, an
//   unlock, a record or experience.
//
//   vorlen_monkey [--frames N] [--seed S] [--hop FRAMES]
//
// Half of the taps come again at the same place a little later, as a player's second tap on a
// lit group. Every --hop frames (default 600) it jumps to another scene, each scene once per
// round in a drawn order, a board through its pop-up's hand-off as --play does; between jumps
// it plays what the taps lead to. It stops at the first broken invariant with the frame, the
// scene and what broke, and exit code 1.
//
// The test doubles under the game (sounds, debug lines, game services, web pages) record what
// the game asks of them; the monkey reads none of it, so it lets them forget it after every
// frame, and its memory stays flat however long it plays. At the end it prints its resident
// memory, as the kernel reports it, for the long runs of docs/fuzzing.md.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/catalogue.hpp"
#include "core/gema.hpp"
#include "core/parametros.hpp"
#include "core/points_log.hpp"
#include "falls_check.hpp"
#include "menus/board_handoff.hpp"
#include "menus/game_setup.hpp"
#include "platform/ini_file.hpp"
#include "platform/numbers.hpp"
#include "progress/save_file.hpp"
#include "test_game.hpp"

namespace {

using namespace vorlen;

struct Options {
    long frames = 20000;
    std::uint64_t seed = 1;
    long hop = 600;
};

// The scoring rules, written out here on their own so that the game's code is held to them
// rather than to itself.
int tierForPlace(int place) {
    if (place <= 3) return 10;
    if (place <= 5) return 20;
    if (place <= 8) return 40;
    if (place == 9) return 60;
    return 80;
}

// What the rules pay for an item; a gem's tier is multiplied by the booster's factor.
int pointsByTheRules(const core::PointsItem& item, double extraPoints) {
    using C = core::PointsCause;
    switch (item.cause) {
        case C::Gem: return static_cast<int>(std::lround(tierForPlace(item.place) * extraPoints));
        case C::SpecialPiece: return tierForPlace(item.place);
        case C::Stone: return 150;
        case C::StarBlockLife:
        case C::StarBlockRemoved: return 200;
        case C::SupplyDelivered: return 1000;
        case C::SupplyLost: return -1000;
        case C::StockBonus:
        case C::MissionBonus: return 5000;
    }
    return 0;
}

const char* causeName(core::PointsCause cause) {
    using C = core::PointsCause;
    switch (cause) {
        case C::Gem: return "a gem";
        case C::SpecialPiece: return "a grenade or coin";
        case C::Stone: return "a stone";
        case C::StarBlockLife: return "a star block's life";
        case C::StarBlockRemoved: return "a star block";
        case C::SupplyDelivered: return "a supply";
        case C::SupplyLost: return "a lost supply";
        case C::StockBonus: return "the stock bonus";
        case C::MissionBonus: return "a mission bonus";
    }
    return "?";
}

// Every addition to the points in one frame, as the game noted it.
class FramePoints final : public core::PointsListener {
public:
    void paid(const core::PointsItem& item) override { items.push_back(item); }
    std::vector<core::PointsItem> items;
};

// The resident memory of this process in kB, or -1 where the kernel does not say.
long residentKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    long kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
    std::fclose(status);
    return kb;
}

class Monkey {
public:
    Monkey(const Options& options) : options_(options), draw_(options.seed) {}

    int run() {
        game_.random = platform::Random(options_.seed + 1);
        game_.random.setSeedFixed(true);
        menus::registerTypes(game_.types);
        std::vector<std::string> warnings;
        std::string error;
        if (!menus::buildScenes(game_.scenes, game_.types, VORLEN_TEST_ASSET_DIR, warnings,
                                error)) {
            std::fprintf(stderr, "monkey: %s\n", error.c_str());
            return 2;
        }
        names_ = game_.scenes.names();
        game_.start("Inicio");
        game_.state.pointsListener = &framePoints_;
        for (long f = 1; f <= options_.frames; ++f) {
            if (game_.rt->ended()) {
                game_.start("Inicio");  // the back key on the title ends the game: start again
                falls_.forget();
                ++restarts_;
            }
            if (f % options_.hop == 0) hop();
            before_ =
                Before{matchId(), game_.state.puntos, game_.state.numDestruidas, game_.state.turno};
            framePoints_.items.clear();
            const std::vector<platform::InputEvent> events = eventsFor(game_.rt->frameNumber() + 1);
            falls_.beforeFrame(std::any_of(events.begin(), events.end(), [](const auto& e) {
                return e.kind == platform::InputEvent::Down;
            }));
            game_.frame(events);
            visited_[game_.rt->sceneName()] += 1;
            if (!check()) return 1;
            forgetRecords();
            if (f == kMemoryFrame) memoryAtStart_ = residentKb();
        }
        // Whatever the doubles still hold would grow with every frame of a long run.
        if (const std::size_t kept = recordsKept(); kept > 0) {
            fail("the test doubles still hold " + std::to_string(kept) +
                 " records of played frames that nothing reads");
            return 1;
        }
        std::printf(
            "monkey: %ld frames, seed %llu, %zu of %zu scenes visited, %d restarts, %ld frames "
            "of a match in play, %ld of them scored, 0 invariant failures\n",
            options_.frames, static_cast<unsigned long long>(options_.seed), visited_.size(),
            names_.size(), restarts_, playFrames_, scoredFrames_);
        std::string paid;
        for (const auto& [cause, n] : paidFor_)
            paid += (paid.empty() ? "" : ", ") + cause + " " + std::to_string(n);
        std::printf("monkey: points checked for %s\n", paid.empty() ? "nothing" : paid.c_str());
        std::printf("monkey: %ld pieces over a hole held to fall in the next frame\n",
                    falls_.fallsChecked());
        if (memoryAtStart_ >= 0)
            std::printf("monkey: resident memory %ld kB after frame %ld, %ld kB at the end\n",
                        memoryAtStart_, kMemoryFrame, residentKb());
        return 0;
    }

private:
    // The first resident-memory figure, once the game has loaded and played a little.
    static constexpr long kMemoryFrame = 10000;

    int below(int n) { return draw_.integer(0, n - 1); }

    std::size_t recordsKept() const {
        return game_.soundOut.calls.size() + game_.debug.kept().size() +
               game_.services.calls.size() + game_.web.opened.size();
    }
    // What the test doubles recorded in the frame: nothing here reads it.
    void forgetRecords() {
        game_.soundOut.calls.clear();
        game_.debug.clearKept();
        game_.services.calls.clear();
        game_.web.opened.clear();
    }

    void hop() {
        // Every scene once per round, in an order drawn anew each round.
        if (hops_ % names_.size() == 0)
            for (std::size_t i = names_.size(); i > 1; --i)
                std::swap(names_[i - 1],
                          names_[static_cast<std::size_t>(below(static_cast<int>(i)))]);
        const std::string& name = names_[hops_++ % names_.size()];
        std::string error;
        if (content::settingsRow(name)) menus::handOverBoard(*game_.rt, name, error);
        game_.rt->gotoScene(name);
    }

    // This frame's input: mostly nothing, sometimes a tap, a swipe or the back key.
    std::vector<platform::InputEvent> eventsFor(long frame) {
        using E = platform::InputEvent;
        std::vector<E> events;
        if (swipeLeft_ > 0) {
            --swipeLeft_;
            if (swipeLeft_ == 0)
                events.push_back(E{frame, E::Up, 0, 0, 0, platform::Key::Back});
            else
                events.push_back(E{frame, E::Move, swipeX_ += 40, swipeY_, 0, platform::Key::Back});
            return events;
        }
        if (held_) {
            held_ = false;
            events.push_back(E{frame, E::Up, 0, 0, 0, platform::Key::Back});
            return events;
        }
        if (repeatAt_ > 0) {
            // The second tap on a group the first one lit blasts it; nothing comes between.
            if (frame < repeatAt_) return events;
            repeatAt_ = 0;
            events.push_back(E{frame, E::Down, repeatX_, repeatY_, 0, platform::Key::Back});
            held_ = true;
            return events;
        }
        const int roll = below(100);
        const double x = below(641), y = below(961);
        if (roll < 12) {
            events.push_back(E{frame, E::Down, x, y, 0, platform::Key::Back});
            held_ = true;
            if (below(2) == 0) {
                repeatAt_ = frame + 4 + below(20);
                repeatX_ = x;
                repeatY_ = y;
            }
        } else if (roll < 14) {
            swipeX_ = below(200);
            swipeY_ = y;
            swipeLeft_ = 6;
            events.push_back(E{frame, E::Down, swipeX_, swipeY_, 0, platform::Key::Back});
        } else if (roll == 14 && below(4) == 0) {
            events.push_back(E{frame, E::KeyDown, 0, 0, 0, platform::Key::Back});
            events.push_back(E{frame, E::KeyUp, 0, 0, 0, platform::Key::Back});
        }
        return events;
    }

    bool fail(const std::string& what) {
        std::fprintf(stderr, "monkey: frame %ld, scene %s, seed %llu: %s\n",
                     game_.rt->frameNumber(), game_.rt->sceneName().c_str(),
                     static_cast<unsigned long long>(options_.seed), what.c_str());
        return false;
    }

    bool check() { return checkPieces() && checkPoints() && checkScoring() && checkSave(); }

    long matchId() {
        const auto* controller = game_.rt->first<core::QparametrosIniciales>();
        return controller ? static_cast<long>(controller->id()) : -1;
    }

    // The frame's points against the scoring rules, within one match.
    bool checkScoring() {
        if (before_.match < 0 || matchId() != before_.match) return true;
        const core::MatchState& s = game_.state;
        // The move's count at each item: it runs on from where the frame began, unless a move
        // closed in the frame (the controller's update, which may come after a coin tapped in
        // the input stage), which starts it again from 0.
        int count = before_.numDestruidas;
        bool mayRestart = s.turno != before_.turno;
        int byTheRules = 0;
        for (const core::PointsItem& item : framePoints_.items) {
            const bool gem = item.cause == core::PointsCause::Gem;
            const bool special = item.cause == core::PointsCause::SpecialPiece;
            if (gem || special) {
                const int want = gem ? count + 1 : count;
                if (item.place != want && mayRestart && item.place == (gem ? 1 : 0)) {
                    mayRestart = false;
                    count = 0;
                } else if (item.place != want) {
                    return fail(std::string(causeName(item.cause)) + " removed at place " +
                                std::to_string(item.place) + " of the move, where the count was " +
                                std::to_string(count));
                }
                count = item.place;
            }
            const int rule = pointsByTheRules(item, s.extraPoints);
            if (item.points != rule)
                return fail(std::string(causeName(item.cause)) + " at place " +
                            std::to_string(item.place) + " paid " + std::to_string(item.points) +
                            " points; the scoring rules give " + std::to_string(rule));
            byTheRules += rule;
            paidFor_[causeName(item.cause)] += 1;
        }
        if (s.numDestruidas != count && !(mayRestart && s.numDestruidas == 0))
            return fail("the move's count is " + std::to_string(s.numDestruidas) +
                        " after gems removed up to place " + std::to_string(count));
        const int gained = s.puntos - before_.puntos;
        if (gained != byTheRules)
            return fail("the points rose by " + std::to_string(gained) +
                        " in the frame; what it paid for adds up to " + std::to_string(byTheRules) +
                        " by the scoring rules (" + std::to_string(framePoints_.items.size()) +
                        " items)");
        scoredFrames_ += framePoints_.items.empty() ? 0 : 1;
        playFrames_ += s.pausa ? 0 : 1;
        return true;
    }

    bool checkPieces() {
        std::map<std::pair<long, long>, const core::Qgema*> resting;
        bool ok = true;
        std::string broken;
        game_.rt->forEach<core::Qgema>([&](core::Qgema& p) {
            if (p.caer || p.tipo == core::PieceKind::Floor) return;
            const std::pair<long, long> cell{std::lround(p.x), std::lround(p.y)};
            if (!resting.emplace(cell, &p).second && ok) {
                ok = false;
                broken = "two pieces at rest on the cell at " + platform::formatNumber(p.x) + ", " +
                         platform::formatNumber(p.y);
            }
        });
        if (!ok) return fail(broken);
        broken = falls_.afterFrame(*game_.rt);
        return broken.empty() || fail(broken);
    }

    bool checkPoints() {
        const auto* controller = game_.rt->first<core::QparametrosIniciales>();
        const long match = controller ? static_cast<long>(controller->id()) : -1;
        const int puntos = game_.state.puntos;
        if (match == match_ && match >= 0 && puntos < puntos_)
            return fail("points went down from " + std::to_string(puntos_) + " to " +
                        std::to_string(puntos));
        match_ = match;
        puntos_ = puntos;
        return true;
    }

    bool checkSave() {
        const std::string file = game_.folder.file(std::string(progress::kSaveFile));
        const std::string bytes = testing::readBytes(file);
        if (bytes == lastSave_) return true;
        lastSave_ = bytes;
        std::vector<platform::SettingsEntry> entries;
        std::vector<std::string> skipped;
        if (!platform::readSettingsText(bytes, entries, skipped))
            return fail("the save file does not read whole: line " + skipped.front());
        for (const auto& e : entries) {
            const bool grows = e.section == progress::Estrellas::kSection ||
                               e.section == progress::Desbloqueos::kSection ||
                               e.section == progress::Puntos::kSection ||
                               e.section == progress::Desafio::kSection ||
                               e.section == progress::Experiencia::kSection;
            if (!grows) continue;
            double value = 0;
            if (!platform::parseReal(e.value, value))
                return fail("the save holds " + e.section + "/" + e.key + "=" + e.value);
            const std::string key = e.section + "/" + e.key;
            auto [at, fresh] = highest_.emplace(key, value);
            if (!fresh && value < at->second)
                return fail(key + " went back from " + platform::formatRealExact(at->second) +
                            " to " + e.value);
            at->second = value;
        }
        return true;
    }

    Options options_;
    // Before the game, so that it outlives the match state that points to it.
    FramePoints framePoints_;
    testing::TestGame game_;
    platform::Random draw_;
    std::vector<std::string> names_;
    std::map<std::string, long> visited_;
    std::map<std::string, double> highest_;
    std::string lastSave_;
    std::size_t hops_ = 0;
    int restarts_ = 0;
    testing::FallsCheck falls_;
    long memoryAtStart_ = -1;
    long match_ = -1;
    int puntos_ = 0;
    // The frame's start, for the scoring check.
    struct Before {
        long match = -1;
        int puntos = 0, numDestruidas = 0, turno = 0;
    } before_;
    long scoredFrames_ = 0, playFrames_ = 0;
    std::map<std::string, long> paidFor_;
    bool held_ = false;
    long repeatAt_ = 0;
    double repeatX_ = 0, repeatY_ = 0;
    int swipeLeft_ = 0;
    double swipeX_ = 0, swipeY_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        char* end = nullptr;
        const long long value = std::strtoll(argv[i + 1], &end, 10);
        if (*end != '\0' || value < 1) {
            std::fprintf(stderr, "monkey: %s needs a whole number of 1 or more\n", a.c_str());
            return 2;
        }
        if (a == "--frames")
            options.frames = value;
        else if (a == "--seed")
            options.seed = static_cast<std::uint64_t>(value);
        else if (a == "--hop")
            options.hop = value;
        else {
            std::fprintf(stderr, "usage: vorlen_monkey [--frames N] [--seed S] [--hop FRAMES]\n");
            return 2;
        }
    }
    return Monkey(options).run();
}
