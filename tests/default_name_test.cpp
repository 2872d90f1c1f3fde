// The name a first sign-in asks the score server for when the login gives none: the default
// name in the device's language.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menus/game_setup.hpp"
#include "platform/game_services.hpp"
#include "platform/runner.hpp"
#include "platform/runtime.hpp"
#include "temp_folder.hpp"
#include "windowed_host.hpp"

namespace vorlen::testing {
namespace {

// Sets the login for the length of a test and puts the one before back.
class LoginName {
public:
    explicit LoginName(const char* user) {
        if (const char* before = std::getenv("USER")) before_ = before;
        if (user != nullptr)
            setenv("USER", user, 1);
        else
            unsetenv("USER");
    }
    ~LoginName() {
        if (before_)
            setenv("USER", before_->c_str(), 1);
        else
            unsetenv("USER");
    }

private:
    std::optional<std::string> before_;
};

TEST(DefaultPlayerName, SpanishOnlyInSpanish) {
    EXPECT_EQ(platform::defaultPlayerName("es"), "Jugador");
    for (const char* code : {"en", "fr", "", "ES", "es_ES"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(platform::defaultPlayerName(code), "Player");
    }
}

// The game on a score server (one that does not answer: the name is chosen before any call)
// names the player by the login, else by the default name of the game's language.
TEST(DefaultPlayerName, TheGameAsksTheServerForTheLoginElseTheNameInItsLanguage) {
    struct Case {
        const char* user;  // nullptr: no login in the environment
        const char* lang;
        const char* name;
    };
    const Case cases[] = {
        {nullptr, "es", "Jugador"}, {nullptr, "en", "Player"}, {"", "en", "Player"},
        {"\x01\x02", "en", "Player"}, {" ", "es", "Jugador"},  {"ana", "en", "ana"},
        {"ana", "es", "ana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user != nullptr ? c.user : "(none)") + " " + c.lang);
        LoginName login(c.user);
        TempFolder folder;
        WindowedHost host;
        int code = -1;
        std::unique_ptr<platform::GameSession> session = platform::startGame(
            {"--assets", VORLEN_TEST_ASSET_DIR, "--data-dir", folder.str(), "--lang", c.lang,
             "--services", "http://127.0.0.1:1", "--frames", "1"},
            menus::gameSetup(), host, code);
        ASSERT_TRUE(session) << code;
        // The session shows the game read-only; asking the services a name changes nothing.
        platform::Runtime& rt = const_cast<platform::Runtime&>(session->runtime());
        EXPECT_EQ(rt.devices().services.playerName(), c.name);
    }
}

}  // namespace
}  // namespace vorlen::testing
