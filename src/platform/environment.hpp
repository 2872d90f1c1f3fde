#pragma once
// What the process environment tells the game about the device, without SDL: the language
// and the user's data folder. Hosts without SDL (vorlen-sim) use these; the desktop game asks
// SDL first and falls back on the same POSIX rules, so both find the same answers on Linux.

#include <string>

namespace vorlen::platform {

// "es_ES.UTF-8" -> "es", "EN" -> "en"; "" for "C", "POSIX" and anything not starting with a
// two-letter language.
std::string languageFromLocaleName(const std::string& name);

// The language of messages in the order POSIX programs look for it: LC_ALL, LC_MESSAGES,
// LANG (the first one set decides); "" when none is set.
std::string posixLanguageCode();

// The device language as SDL reports it on Linux and the BSDs, read from the environment: the
// first of the preferred locales (SDL_PREFERRED_LOCALES, else LANG followed by the LANGUAGE
// list, "C" entries passed over), else posixLanguageCode().
std::string environmentLanguageCode();

// The game's data folder as SDL makes it on Linux and the BSDs: $XDG_DATA_HOME/vorlen/vorlen,
// else $HOME/.local/share/vorlen/vorlen, each missing folder made for the user alone. "" when
// neither variable is set or a folder cannot be made.
std::string xdgDataFolder();

// Where the save files go when the data folder cannot be had: $HOME/.local/share/vorlen (the
// working folder's when HOME is unset), made if missing.
std::string fallbackDataFolder();

// xdgDataFolder(), else fallbackDataFolder().
std::string environmentDataFolder();

}  // namespace vorlen::platform
