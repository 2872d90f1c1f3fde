// The state dump's numbers: counts, flags and enumerations leave as the numbers they stand
// for, in the same text as reals holding the same values (the shortest exact form, so 100000
// reads 1e+05), so a dump reads the same whatever type the game keeps a field in.

#include <gtest/gtest.h>

#include <string>

#include "platform/dump.hpp"
#include "test_game.hpp"

namespace vorlen::testing {
namespace {

enum class Stage { First = 0, Fourth = 4 };

class Typed final : public platform::Object {
    VORLEN_OBJECT(Typed, platform::Object)
public:
    void describe(platform::FieldSink& sink) const override {
        sink.field("on", true);
        sink.field("off", false);
        sink.field("count", -1);
        sink.field("big", 100000);
        sink.field("stage", Stage::Fourth);
        sink.field("real", 2.5);
        sink.field("text", "10");
    }
};

// The fields object of the first object in a dump.
std::string firstFields(const std::string& dump) {
    const std::string key = "\"fields\":{";
    const size_t from = dump.find(key);
    if (from == std::string::npos) return {};
    const size_t begin = from + key.size();
    return dump.substr(begin, dump.find('}', begin) - begin);
}

TEST(Dump, CountsFlagsAndEnumerationsAreNumbers) {
    TestGame game;
    game.types.add<Typed>("Typed");
    game.scene("Sala").objects.push_back({"Typed", 0, 0, {}, {}, "test"});
    game.start("Sala");
    EXPECT_EQ(firstFields(platform::dumpState(*game.rt)),
              R"("on":1,"off":0,"count":-1,"big":1e+05,"stage":4,"real":2.5,"text":"10")");
}

}  // namespace
}  // namespace vorlen::testing
