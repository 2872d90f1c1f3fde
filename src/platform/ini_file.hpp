#pragma once
// The settings files of the game (INI text: [SECTION] then key=value lines), kept in one
// folder. A file is opened, read and written, then closed; closing commits it atomically
// (temporary file, flush, rename), so a crash or kill never leaves a torn file. A missing or
// unreadable file reads as empty; an unreadable one is first kept aside as NAME.bad so that
// nothing the player had is lost.

#include <memory>
#include <string>
#include <string_view>

namespace vorlen::platform {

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

    // Where problems go (unreadable file, failed write); empty sinks them.
    void setWarningSink(void (*sink)(void* context, const std::string& line), void* context);

private:
    struct Impl;
    std::string folder_;
    std::unique_ptr<Impl> impl_;
};

// Reads a whole INI file outside the save folder (the game's config data, the window's
// remembered size). A missing file gives an empty document.
class IniDocument {
public:
    IniDocument();
    ~IniDocument();
    bool load(const std::string& path);
    bool save(const std::string& path) const;  // atomic, as the store's close
    std::string text(std::string_view section, std::string_view key,
                     std::string_view fallback) const;
    double real(std::string_view section, std::string_view key, double fallback) const;
    void setText(std::string_view section, std::string_view key, std::string_view value);
    void setReal(std::string_view section, std::string_view key, double value);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes `contents` to `path` through a temporary file in the same folder, flushed to disk
// before it replaces the old file. False (old file untouched) on any failure.
bool writeFileAtomically(const std::string& path, std::string_view contents);

}  // namespace vorlen::platform
