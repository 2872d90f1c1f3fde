// One frame of the loop over 300 objects: every stage, each object with a small update, a
// handful of queries and a picture, drawn onto a canvas that keeps state and draws nothing.

#include <benchmark/benchmark.h>

#include "core/match_state.hpp"
#include "platform/audio.hpp"
#include "platform/canvas.hpp"
#include "platform/config.hpp"
#include "platform/debug_log.hpp"
#include "platform/game_services.hpp"
#include "platform/ini_file.hpp"
#include "platform/language.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/sprites.hpp"
#include "platform/type_registry.hpp"
#include "platform/web.hpp"

namespace {

using namespace vorlen;

class Busy final : public platform::Object {
    VORLEN_OBJECT(Busy, platform::Object)
public:
    double fase = 0;
    void onCreate() override { setSprite("cell"); }
    void onUpdate() override {
        fase += 1;
        y += fase > 100 ? -0.5 : 0.5;
        if (rt().first<Busy>() == this) benchmark::DoNotOptimize(rt().count<Busy>());
    }
    void onEndUpdate() override { rotation = fase; }
};

void BM_FrameOf300Objects(benchmark::State& s) {
    platform::SpriteCatalogue sprites;
    sprites.add({"cell", "cell.svg", 4, 64, 64, 32, 32});
    platform::SoundCatalogue sounds;
    platform::SilentAudioBackend silent;
    platform::Audio audio(sounds, silent);
    platform::Random random(1);
    platform::IniStore saves("/tmp/vorlen-bench-saves");
    platform::Language language;
    platform::DebugLog debug;
    platform::UnavailableServices services;
    platform::RecordingWebPages web;
    platform::GameConfig config;
    platform::TypeRegistry types;
    types.add<Busy>();
    platform::SceneList scenes;
    platform::SceneDefinition scene;
    scene.name = "Bench";
    for (int i = 0; i < 300; ++i)
        scene.objects.push_back({"Busy", (i % 10) * 64.0, (i / 10) * 32.0, {}, {}, "bench"});
    scenes.add(std::move(scene));
    core::MatchState state;
    platform::Runtime rt(types, scenes,
                         {audio, random, saves, language, debug, services, web, config, sprites},
                         state);
    rt.start("Bench");
    platform::NullCanvas canvas;
    const std::vector<platform::InputEvent> none;
    for (auto _ : s) rt.runFrame(none, canvas);
    s.counters["fps"] = benchmark::Counter(static_cast<double>(s.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameOf300Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
