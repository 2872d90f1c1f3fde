// The registry of object types: the game's one list is sound, a faulty list stops the game at
// start-up with a message, and a renamed class cannot slip past the name its board files use.

#include <gtest/gtest.h>

#include "menus/game_setup.hpp"
#include "platform/object.hpp"
#include "platform/runner.hpp"
#include "platform/runner_host.hpp"
#include "platform/type_registry.hpp"
#include "temp_folder.hpp"

namespace vorlen::testing {
namespace {

// Two empty object classes stand in for game objects, so that registry faults can be provoked
// without touching real ones. The tests first check the game's own list, then feed small faulty
// lists to a bare registry, which collects problems as text while it is filled instead of failing
// at once. The last test adds one bad entry to the real list and runs the whole start-up, where a
// collected problem becomes an error line and exit code 1.
class Qalfa : public platform::Object {
    VORLEN_OBJECT(Qalfa, platform::Object)
};
class Qbeta : public platform::Object {
    VORLEN_OBJECT(Qbeta, platform::Object)
};

TEST(TypeRegistry, TheGamesListIsSound) {
    platform::TypeRegistry types;
    menus::registerTypes(types);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(types.problems().empty()) << types.problems().front();
    // Every registered name makes an object of the class that carries that name.
    for (const std::string& name : types.names()) {
        auto made = types.make(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->type().name, name);
    }
}

TEST(TypeRegistry, FaultyListsAreNamed) {
    struct Case {
        const char* what;
        void (*fill)(platform::TypeRegistry&);
        std::vector<std::string> problems;
        // What remains registered: a repeated name is kept once, a mismatched class is left out,
        // and an alias counts as a name of its own.
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"sound", [](platform::TypeRegistry& t) { t.add<Qalfa>("Qalfa"); t.add<Qbeta>("Qbeta"); },
         {}, {"Qalfa", "Qbeta"}},
        {"a name twice",
         [](platform::TypeRegistry& t) { t.add<Qalfa>("Qalfa"); t.add<Qalfa>("Qalfa"); },
         {"the object type Qalfa is registered twice"}, {"Qalfa"}},
        {"a class renamed under its board-file name",
         [](platform::TypeRegistry& t) { t.add<Qbeta>("Qalfa"); },
         {"the object type registered as Qalfa is the class Qbeta"}, {}},
        {"an alias of a known name",
         [](platform::TypeRegistry& t) { t.add<Qalfa>("Qalfa"); t.alias("QalfaVieja", "Qalfa"); },
         {}, {"Qalfa", "QalfaVieja"}},
    };
    for (const Case& c : cases) {
        // A new registry for each case, or Qalfa from one case would count as a duplicate in the
        // next.
        platform::TypeRegistry types;
        c.fill(types);
        EXPECT_EQ(types.problems(), c.problems) << c.what;
        EXPECT_EQ(types.names(), c.names) << c.what;
    }
}

TEST(TypeRegistry, AFaultyListStopsTheGameAtStartUp) {
    platform::GameSetup setup = menus::gameSetup();
    setup.registerTypes = [](platform::TypeRegistry& types) {
        menus::registerTypes(types);
        types.add<Qalfa>("Qgema");
    };
    TempFolder data;
    platform::HeadlessHost host("vorlen-sim");
    ::testing::internal::CaptureStderr();
    // One frame bounds the run should start-up wrongly succeed.
    const int code = platform::runGame({"--assets", VORLEN_TEST_ASSET_DIR, "--data-dir",
                                        data.str(), "--frames", "1"},
                                       setup, host);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    // The prefix is the name given to the host; matching the whole text also proves that nothing
    // else was reported.
    EXPECT_EQ(err, "vorlen-sim: the object type registered as Qgema is the class Qalfa\n");
}

}  // namespace
}  // namespace vorlen::testing
