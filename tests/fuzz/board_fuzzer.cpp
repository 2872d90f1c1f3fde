// The board-file parser, and the board it accepts played for a few frames: any bytes give a
// scene or a FILE:LINE message; a scene builds, takes taps and runs without a crash, a
// sanitizer report, or a piece left on the cell of another.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/gema.hpp"
#include "menus/board_scenes.hpp"
#include "menus/game_setup.hpp"
#include "test_game.hpp"

namespace {

// Long enough for a board to settle and a couple of taps to play out; short enough for
// thousands of executions a second.
constexpr int kFramesPlayed = 24;

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "board property broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlen;
    static platform::TypeRegistry types = [] {
        platform::TypeRegistry t;
        menus::registerTypes(t);
        return t;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::SceneDefinition scene;
    scene.name = "Prueba";
    std::string error;
    if (!menus::parseBoardFile(text, "fuzz.board", types, scene, error)) {
        require(error.rfind("fuzz.board:", 0) == 0, "a refusal does not name the file and line");
        return 0;
    }
    testing::TestGame game;
    menus::registerTypes(game.types);
    game.scenes.add(std::move(scene));
    game.start("Prueba");
    // Taps on cells chosen by the input's last bytes.
    for (int frame = 1; frame <= kFramesPlayed && !game.rt->ended(); ++frame) {
        if (frame % 6 == 0 && size > 0) {
            const std::uint8_t b = data[(frame / 6) % size];
            game.tap(32 + (b % 10) * 64, 224 + (b / 10 % 11) * 64);
            ++frame;
        } else {
            game.frame();
        }
        // Pieces at rest never share a cell.
        std::map<std::pair<long, long>, int> resting;
        game.rt->forEach<core::Qgema>([&](core::Qgema& p) {
            if (p.caer || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
            if (std::string_view(p.type().name) == "Qsuelo") return;
            require(++resting[{std::lround(p.x), std::lround(p.y)}] == 1,
                    "two resting pieces on one cell");
        });
    }
    return 0;
}
