/*
 * Asks SDL for the preferred language and the data folder, with a fallback for each when SDL gives
 * nothing usable, and opens web pages through it.
 */
#include <SDL.h>

#include <iostream>

#include "platform/environment.hpp"
#include "platform/sdl/host.hpp"

namespace vorlen::platform {

std::string deviceLanguageCode() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Only the first, most preferred locale counts; if it yields no code, the POSIX lookup
        // decides.
        std::string code = locales[0].language ? languageFromLocaleName(locales[0].language) : "";
        SDL_free(locales);
        if (!code.empty()) return code;
    }
    return posixLanguageCode();
}

std::string userDataFolder() {
    if (char* pref = SDL_GetPrefPath("vorlen", "vorlen")) {
        std::string folder = pref;
        SDL_free(pref);
        // SDL ends the path with a separator: "/a/b/" becomes "/a/b", but a lone "/" stays.
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
            folder.pop_back();
        return folder;
    }
    return fallbackDataFolder();
}

namespace {

class BrowserPages final : public WebPages {
public:
    void open(const std::string& url) override {
        // A failure is only printed; the caller is not told.
        if (SDL_OpenURL(url.c_str()) != 0)
            std::cerr << "cannot open " << url << ": " << SDL_GetError() << "\n";
    }
};

}  // namespace

std::unique_ptr<WebPages> createBrowserPages() {
    return std::make_unique<BrowserPages>();
}

}  // namespace vorlen::platform
