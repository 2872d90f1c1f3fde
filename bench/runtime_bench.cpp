// One frame of the loop over 300 objects: every stage, each object with a small update, a
// handful of queries and a picture, drawn onto a canvas that keeps state and draws nothing.

#include <benchmark/benchmark.h>

#include "test_game.hpp"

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
    testing::TestGame game;
    game.types.add<Busy>("Busy");
    auto& scene = game.scene("Bench");
    for (int i = 0; i < 300; ++i)
        scene.objects.push_back({"Busy", (i % 10) * 64.0, (i / 10) * 32.0, {}, {}, "bench"});
    game.start("Bench");
    platform::NullCanvas canvas;
    const std::vector<platform::InputEvent> none;
    for (auto _ : s) game.rt->runFrame(none, canvas);
    s.counters["fps"] = benchmark::Counter(static_cast<double>(s.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameOf300Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
