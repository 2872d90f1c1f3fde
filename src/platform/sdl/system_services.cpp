#include "platform/sdl/system_services.hpp"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/sdl/host.hpp"

namespace vorlen::platform {

std::string languageFromLocaleName(const std::string& name) {
    if (name.size() < 2 || !std::isalpha(static_cast<unsigned char>(name[0])) ||
        !std::isalpha(static_cast<unsigned char>(name[1])))
        return "";
    // "C" and "POSIX" fail the test above or below; three-letter codes are not ours.
    if (name.size() > 2 && std::isalpha(static_cast<unsigned char>(name[2]))) return "";
    std::string code = name.substr(0, 2);
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

std::string deviceLanguageCode() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string code = locales[0].language ? languageFromLocaleName(locales[0].language) : "";
        SDL_free(locales);
        if (!code.empty()) return code;
    }
    // The order in which POSIX programs look for the language of messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return languageFromLocaleName(value);
    }
    return "";
}

std::string userDataFolder() {
    if (char* pref = SDL_GetPrefPath("vorlen", "vorlen")) {
        std::string folder = pref;
        SDL_free(pref);
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
            folder.pop_back();
        return folder;
    }
    const char* home = std::getenv("HOME");
    const std::string folder =
        (std::filesystem::path(home && *home ? home : ".") / ".local/share/vorlen").string();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) std::cerr << "cannot make the data folder " << folder << ": " << ec.message() << "\n";
    return folder;
}

namespace {

class BrowserPages final : public WebPages {
public:
    void open(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) != 0)
            std::cerr << "cannot open " << url << ": " << SDL_GetError() << "\n";
    }
};

}  // namespace

std::unique_ptr<WebPages> createBrowserPages() {
    return std::make_unique<BrowserPages>();
}

}  // namespace vorlen::platform
