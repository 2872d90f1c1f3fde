#pragma once
// Environments a device may start the game in, and a way to put one in place for a test: the
// headless host and the SDL host must read the same language and data folder from each.

#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlen::testing {

// Sets and unsets environment variables for one test; puts every one back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    // nullptr unsets the variable.
    void set(const char* name, const char* value) {
        const char* old = getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Every variable the device language is read from; nullptr: unset.
struct LanguageEnvironment {
    const char* what;
    const char* preferred;  // SDL_PREFERRED_LOCALES
    const char* lang;
    const char* language;  // LANGUAGE, a colon-separated list
    const char* lcAll;
    const char* lcMessages;
    const char* code;  // the language the game gets
};

inline const std::vector<LanguageEnvironment>& languageEnvironments() {
    static const std::vector<LanguageEnvironment> cases = {
        {"nothing set", nullptr, nullptr, nullptr, nullptr, nullptr, ""},
        {"LANG", nullptr, "es_ES.UTF-8", nullptr, nullptr, nullptr, "es"},
        {"LANG before LC_ALL", nullptr, "en_US.UTF-8", nullptr, "es_ES.UTF-8", nullptr, "en"},
        {"LANG with a modifier", nullptr, "de_DE@euro", nullptr, nullptr, nullptr, "de"},
        {"LANG with a leading space", nullptr, " es_ES", nullptr, nullptr, nullptr, "es"},
        {"C passed over for LANGUAGE", nullptr, "C.UTF-8", "es:en", nullptr, nullptr, "es"},
        {"LANGUAGE alone", nullptr, nullptr, "pt-BR:en", nullptr, nullptr, "pt"},
        {"LANGUAGE after LANG", nullptr, "en_GB", "es", nullptr, nullptr, "en"},
        {"C, then LC_MESSAGES", nullptr, "C", nullptr, nullptr, "es_ES", "es"},
        {"POSIX names no language", nullptr, "POSIX", "es", "fr_FR", nullptr, "fr"},
        {"three letters name none", nullptr, "spa_ES", nullptr, "es", nullptr, "es"},
        {"LC_ALL alone", nullptr, nullptr, nullptr, "es_MX.UTF-8", "en_US", "es"},
        {"empty LANG and LANGUAGE", nullptr, "", "", nullptr, nullptr, ""},
        {"preferred locales first", "es-MX,en", "en_US.UTF-8", nullptr, nullptr, nullptr, "es"},
        {"empty preferred locales", "", "es_ES", nullptr, "en_GB", nullptr, "en"},
    };
    return cases;
}

inline void applyLanguageEnvironment(ScopedEnvironment& env, const LanguageEnvironment& c) {
    env.set("SDL_PREFERRED_LOCALES", c.preferred);
    env.set("LANG", c.lang);
    env.set("LANGUAGE", c.language);
    env.set("LC_ALL", c.lcAll);
    env.set("LC_MESSAGES", c.lcMessages);
}

}  // namespace vorlen::testing
