#pragma once
// The settings files of the game (INI text: [SECTION] then key=value lines), kept in one
// folder. A file is opened, read and written, then closed; closing commits it atomically
// (temporary file, flush, rename), so a crash or kill never leaves a torn file. Every
// well-formed line of a file keeps its value; the other lines are skipped (and named in the
// warnings), and before the first rewrite drops them the untouched file is kept aside as
// NAME.bad, so that nothing the player had is lost. A missing file reads as empty.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/language.hpp"

namespace vorlen::platform {

// The longest text value the game writes; a longer one is cut at a character.
inline constexpr std::size_t kMaxTextBytes = 1024;

// A text as the writer stores it: valid UTF-8 (U+FFFD for each byte that is not), control
// characters turned to spaces, blanks at either end trimmed, cut to kMaxTextBytes. It reads
// back exactly.
std::string cleanSettingsText(std::string_view text);

struct SettingsEntry {
    std::string section, key, value;
    bool operator==(const SettingsEntry&) const = default;
};

// Reads settings text as the store reads a file: the entries of every well-formed line in the
// order they first appear, the later of two equal keys winning; `skipped` names each other
// line ("LINE: why"). True when nothing was skipped.
bool readSettingsText(std::string_view bytes, std::vector<SettingsEntry>& entries,
                      std::vector<std::string>& skipped);
// The text a rewrite gives the entries read from a file.
std::string settingsTextOf(const std::vector<SettingsEntry>& entries);

// Checks a real read from a file of the store and gives the value the game may use: the file
// name, the section, the key, the stored number (always finite) and the reader's default.
using ValueRule = double (*)(std::string_view file, std::string_view section, std::string_view key,
                             double value, double fallback);

class IniStore {
public:
    explicit IniStore(std::string folder);
    ~IniStore();
    IniStore(const IniStore&) = delete;
    IniStore& operator=(const IniStore&) = delete;

    const std::string& folder() const { return folder_; }

    // Opens a file of the folder by name. Opening while another file is open first closes it
    // (the game never does this; the debug log says so when it happens).
    void open(std::string_view name);
    bool isOpen() const;
    double readReal(std::string_view section, std::string_view key, double fallback) const;
    void writeReal(std::string_view section, std::string_view key, double value);
    std::string readText(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
    void writeText(std::string_view section, std::string_view key, std::string_view text);
    // Commits what was written, if anything; returns false when the file could not be written
    // (the old file then stays as it was).
    bool close();

    // Where problems go (unreadable file, skipped lines, failed write); empty sinks them.
    void setWarningSink(void (*sink)(void* context, const std::string& line), void* context);
    // Told once, "progress cannot be saved: ..." ("no se puede guardar el progreso: ..." in
    // Spanish), with the cause, when a commit fails (again only after a later commit has
    // worked). What could not be written stays in memory, is what the next open of that file
    // reads, and is tried again at each close.
    void setAlertSink(void (*sink)(void* context, const std::string& line), void* context);
    // The same words for the screen, once: empty until a commit fails, then empty again.
    std::string takeNotice();
    // The language of the notice, asked when a commit fails; none (or not "es"): English.
    // The warnings stay in English: they are diagnostic lines.
    void setLanguage(const Language* language);
    // Numbers that are not finite always read as the default; the rule then checks the rest.
    void setValueRule(ValueRule rule);

private:
    struct Impl;
    std::string folder_;
    std::unique_ptr<Impl> impl_;
};

// Reads a whole INI file outside the save folder (the game's config data, window.ini,
// services.ini) as the store reads a save, and writes it as the store commits one. A missing
// file gives an empty document.
class IniDocument {
public:
    IniDocument();
    ~IniDocument();
    // True when the whole file was read; false for a missing or unreadable file and for one
    // with lines that cannot be read, whose well-formed lines still give their values.
    bool load(const std::string& path);
    // Atomic, as the store's close; when false, `problem` (if given) says why, in English.
    bool save(const std::string& path, std::string* problem = nullptr) const;
    std::string text(std::string_view section, std::string_view key,
                     std::string_view fallback) const;
    double real(std::string_view section, std::string_view key, double fallback) const;
    void setText(std::string_view section, std::string_view key, std::string_view value);
    void setReal(std::string_view section, std::string_view key, double value);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes `contents` to `path` through a temporary file in the same folder (PATH.tmp), flushed
// to disk before it replaces the old file. The temporary is always made afresh and only where
// its name is free (whatever had the name, a link included, is removed first, never written
// through). False (old file untouched, errno saying why) on any failure.
bool writeFileAtomically(const std::string& path, std::string_view contents);

}  // namespace vorlen::platform
