// The settings reader and writer: whatever bytes a save file holds, what the reader accepts
// the writer writes back, and that reads the same with nothing skipped. A text the game
// writes is cleaned once and for all: cleaning it again changes nothing, and it reads back
// exactly.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.hpp"

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "settings property broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlen::platform;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::vector<SettingsEntry> entries, again;
    std::vector<std::string> skipped;
    readSettingsText(bytes, entries, skipped);
    const std::string written = settingsTextOf(entries);
    require(readSettingsText(written, again, skipped), "the rewrite of what was read skips a line");
    require(again == entries, "the rewrite of what was read reads differently");
    require(settingsTextOf(again) == written, "a second rewrite differs from the first");

    // The same bytes as a text the game writes, under a key of its own.
    const std::string clean = cleanSettingsText(bytes);
    require(clean.size() <= kMaxTextBytes, "a clean text is too long");
    require(cleanSettingsText(clean) == clean, "cleaning a clean text changes it");
    const std::vector<SettingsEntry> one = {{"Players", "name0", clean}};
    require(readSettingsText(settingsTextOf(one), again, skipped), "a clean text skips a line");
    require(again == one, "a clean text reads back differently");
    return 0;
}
