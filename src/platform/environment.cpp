#include "platform/environment.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace vorlen::platform {

namespace {

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// LANG, then the colon-separated LANGUAGE list, each entry without its encoding (".UTF-8")
// and modifier ("@euro"); "C" and empty entries say nothing about a language and are dropped.
std::string localesFromLangVariables() {
    std::string joined;
    if (const char* lang = std::getenv("LANG")) joined = lang;
    if (const char* language = std::getenv("LANGUAGE")) {
        if (!joined.empty()) joined += ':';
        joined += language;
    }
    std::string list;
    size_t begin = 0;
    while (begin <= joined.size()) {
        const size_t end = std::min(joined.find(':', begin), joined.size());
        std::string entry = joined.substr(begin, end - begin);
        entry = entry.substr(0, entry.find('.'));
        entry = entry.substr(0, entry.find('@'));
        if (!entry.empty() && entry != "C") list += (list.empty() ? "" : ",") + entry;
        begin = end + 1;
    }
    return list;
}

// The language part of the first locale of a comma-separated list ("es_ES,en" -> "es"): from
// its first character up to a '_', '-', ',' or space.
std::string firstLanguage(const std::string& list) {
    size_t begin = 0;
    while (begin < list.size() && isSpace(list[begin])) ++begin;
    if (begin == list.size()) return "";
    size_t end = begin + 1;
    while (end < list.size() && list[end] != '_' && list[end] != '-' && list[end] != ',' &&
           !isSpace(list[end]))
        ++end;
    return list.substr(begin, end - begin);
}

std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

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

std::string posixLanguageCode() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return languageFromLocaleName(value);
    }
    return "";
}

std::string environmentLanguageCode() {
    // SDL takes its hint from the variable of the same name, and then reads nothing else.
    const char* hint = std::getenv("SDL_PREFERRED_LOCALES");
    const std::string code =
        languageFromLocaleName(firstLanguage(hint ? hint : localesFromLangVariables()));
    return code.empty() ? posixLanguageCode() : code;
}

std::string xdgDataFolder() {
    std::string folder;
    if (const char* data = std::getenv("XDG_DATA_HOME"))
        folder = withSlash(data);
    else if (const char* home = std::getenv("HOME"))
        folder = withSlash(home) + ".local/share/";
    else
        return "";
    folder += "vorlen/vorlen/";
    // Every folder on the way, as mkdir -p would, but readable by the user alone.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return "";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string fallbackDataFolder() {
    const char* home = std::getenv("HOME");
    const std::string folder =
        (std::filesystem::path(home && *home ? home : ".") / ".local/share/vorlen").string();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) std::cerr << "cannot make the data folder " << folder << ": " << ec.message() << "\n";
    return folder;
}

std::string environmentDataFolder() {
    const std::string folder = xdgDataFolder();
    return folder.empty() ? fallbackDataFolder() : folder;
}

}  // namespace vorlen::platform
