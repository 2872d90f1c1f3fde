#include "platform/ini_file.hpp"

// Only the narrow-character reader is used, and this file checks the UTF-8 itself; the
// Debian package ships without the converter the default build of the header includes.
#define SI_NO_CONVERSION
// Debian's header keeps the template bodies behind this switch (for its shared library);
// instantiating them here keeps the game free of that library and of its ICU dependency.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/numbers.hpp"

namespace vorlen::platform {

namespace {

namespace fs = std::filesystem;

// The game's own files are a few hundred short lines; anything far past these limits was not
// written by the game (a foreign file, or a disk error that ran lines together).
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxLineBytes = 4096;

enum class FileState { missing, loaded, garbage, unreadable };

struct FileBytes {
    FileState state = FileState::missing;
    std::string bytes;
};

FileBytes readWholeFile(const std::string& path) {
    FileBytes result;
    std::error_code error;
    const auto status = fs::status(path, error);
    if (error || status.type() == fs::file_type::not_found) return result;
    if (status.type() != fs::file_type::regular) {
        result.state = FileState::unreadable;
        return result;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        result.state = FileState::unreadable;
        return result;
    }
    char buffer[8192];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) result.bytes.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    result.state = failed ? FileState::unreadable : FileState::loaded;
    return result;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past Unicode are not text.
        static constexpr std::uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// SimpleIni skips whatever it does not understand, so a torn or foreign file would load as
// a part of itself and the next commit would drop the rest. Only text that is wholly made of
// blank lines, comments, section headers and key=value lines counts as a settings file.
bool looksLikeSettings(std::string_view text) {
    if (text.size() > kMaxFileBytes) return false;
    if (text.find('\0') != std::string_view::npos) return false;
    if (!isValidUtf8(text)) return false;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.size() > kMaxLineBytes) return false;
        line = trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.size() < 3 || line.back() != ']') return false;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || trim(line.substr(0, equals)).empty()) return false;
    }
    return true;
}

// One INI text in memory. Case-sensitive names: the game's sections and keys are spelled
// exactly, and "Nivel1" and "nivel1" would be different keys to it.
class Settings {
public:
    Settings() { reset(); }

    void reset() {
        ini_.Reset();
        ini_.SetUnicode(true);
        ini_.SetMultiKey(false);
        ini_.SetMultiLine(false);
        ini_.SetSpaces(false);
    }

    // False when the bytes are not a settings file; the settings are then empty.
    bool parse(const std::string& bytes) {
        reset();
        if (!looksLikeSettings(bytes)) return false;
        if (ini_.LoadData(bytes) < 0) {
            reset();
            return false;
        }
        return true;
    }

    const char* find(std::string_view section, std::string_view key) const {
        return ini_.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    }

    std::string text(std::string_view section, std::string_view key,
                     std::string_view fallback) const {
        const char* value = find(section, key);
        return value ? std::string(value) : std::string(fallback);
    }

    double real(std::string_view section, std::string_view key, double fallback) const {
        const char* value = find(section, key);
        double parsed = 0;
        if (value && parseReal(value, parsed)) return parsed;
        return fallback;
    }

    void set(std::string_view section, std::string_view key, std::string_view value) {
        // A value is one line of the file; a line break would turn the rest into a new key.
        std::string line(value);
        for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
        ini_.SetValue(std::string(section).c_str(), std::string(key).c_str(), line.c_str());
    }

    std::string serialise() const {
        std::string out;
        ini_.Save(out);
        return out;
    }

private:
    CSimpleIniCaseA ini_;
};

// Keeps the bytes of an unreadable file as PATH.bad (or PATH.bad2, ... when an earlier,
// different one is already there). True once the bytes are safely stored.
bool keepAside(const std::string& path, const std::string& bytes) {
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string candidate =
            path + ".bad" + (attempt == 1 ? std::string() : std::to_string(attempt));
        const FileBytes existing = readWholeFile(candidate);
        if (existing.state == FileState::missing) return writeFileAtomically(candidate, bytes);
        if (existing.state == FileState::loaded && existing.bytes == bytes) return true;
    }
    return false;
}

// What a file on disk gave when opened: its settings, and what must happen before it may be
// overwritten.
struct LoadedFile {
    Settings settings;
    std::optional<std::string> garbage;  // bytes to keep aside before the first commit
    bool unreadable = false;             // exists but cannot be read: never overwrite it
    FileState state = FileState::missing;
};

void loadFile(const std::string& path, LoadedFile& file) {
    FileBytes read = readWholeFile(path);
    file.state = read.state;
    file.garbage.reset();
    file.unreadable = read.state == FileState::unreadable;
    file.settings.reset();
    if (read.state == FileState::loaded && !file.settings.parse(read.bytes)) {
        file.state = FileState::garbage;
        file.garbage = std::move(read.bytes);
    }
}

// Commits settings over the file they were loaded from, keeping an unreadable original aside.
// `problem` says what went wrong when false is returned.
bool commitFile(const std::string& path, const LoadedFile& file, const Settings& settings,
                std::string& problem) {
    if (file.unreadable) {
        problem = "cannot read " + path + "; not overwriting it";
        return false;
    }
    if (file.garbage && !keepAside(path, *file.garbage)) {
        problem = "cannot keep the unreadable " + path + " aside; not overwriting it";
        return false;
    }
    if (!writeFileAtomically(path, settings.serialise())) {
        problem = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct IniStore::Impl {
    std::string name;
    bool open = false;
    bool written = false;
    LoadedFile file;
    void (*sink)(void*, const std::string&) = nullptr;
    void* context = nullptr;

    void warn(const std::string& line) const {
        if (sink) sink(context, line);
    }
};

IniStore::IniStore(std::string folder) : folder_(std::move(folder)), impl_(new Impl) {}

IniStore::~IniStore() = default;

void IniStore::setWarningSink(void (*sink)(void* context, const std::string& line), void* context) {
    impl_->sink = sink;
    impl_->context = context;
}

void IniStore::open(std::string_view name) {
    if (impl_->open) {
        impl_->warn("settings file " + impl_->name + " still open when opening " +
                    std::string(name) + "; closing it first");
        close();
    }
    impl_->name = std::string(name);
    impl_->open = true;
    impl_->written = false;
    const std::string path = (fs::path(folder_) / impl_->name).string();
    loadFile(path, impl_->file);
    if (impl_->file.state == FileState::garbage)
        impl_->warn("settings file " + path + " is unreadable; reading it as empty");
    else if (impl_->file.unreadable)
        impl_->warn("cannot read settings file " + path + "; reading it as empty");
}

bool IniStore::isOpen() const {
    return impl_->open;
}

double IniStore::readReal(std::string_view section, std::string_view key, double fallback) const {
    if (!impl_->open) return fallback;
    return impl_->file.settings.real(section, key, fallback);
}

std::string IniStore::readText(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
    if (!impl_->open) return std::string(fallback);
    return impl_->file.settings.text(section, key, fallback);
}

void IniStore::writeReal(std::string_view section, std::string_view key, double value) {
    writeText(section, key, formatRealExact(value));
}

void IniStore::writeText(std::string_view section, std::string_view key, std::string_view text) {
    if (!impl_->open) {
        impl_->warn("write of " + std::string(section) + "/" + std::string(key) +
                    " with no settings file open; ignored");
        return;
    }
    impl_->file.settings.set(section, key, text);
    impl_->written = true;
}

bool IniStore::close() {
    if (!impl_->open) return true;
    impl_->open = false;
    bool ok = true;
    if (impl_->written) {
        std::string problem;
        const std::string path = (fs::path(folder_) / impl_->name).string();
        ok = commitFile(path, impl_->file, impl_->file.settings, problem);
        if (!ok) impl_->warn(problem);
    }
    impl_->written = false;
    impl_->file.settings.reset();
    impl_->file.garbage.reset();
    return ok;
}

// ---------------------------------------------------------------------------------------------

struct IniDocument::Impl {
    std::string loadedPath;
    LoadedFile file;
};

IniDocument::IniDocument() : impl_(new Impl) {}

IniDocument::~IniDocument() = default;

bool IniDocument::load(const std::string& path) {
    impl_->loadedPath = path;
    loadFile(path, impl_->file);
    return impl_->file.state == FileState::loaded;
}

bool IniDocument::save(const std::string& path) const {
    std::string problem;
    // Only the file this document came from can hold bytes that must be kept aside first.
    if (path == impl_->loadedPath)
        return commitFile(path, impl_->file, impl_->file.settings, problem);
    return commitFile(path, LoadedFile(), impl_->file.settings, problem);
}

std::string IniDocument::text(std::string_view section, std::string_view key,
                              std::string_view fallback) const {
    return impl_->file.settings.text(section, key, fallback);
}

double IniDocument::real(std::string_view section, std::string_view key, double fallback) const {
    return impl_->file.settings.real(section, key, fallback);
}

void IniDocument::setText(std::string_view section, std::string_view key, std::string_view value) {
    impl_->file.settings.set(section, key, value);
}

void IniDocument::setReal(std::string_view section, std::string_view key, double value) {
    impl_->file.settings.set(section, key, formatRealExact(value));
}

// ---------------------------------------------------------------------------------------------

bool writeFileAtomically(const std::string& path, std::string_view contents) {
    const fs::path target(path);
    const fs::path folder = target.parent_path();
    std::error_code error;
    if (!folder.empty()) fs::create_directories(folder, error);

    // The temporary sits in the same folder so that the rename cannot cross file systems.
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    ok = std::fflush(file) == 0 && ok;
    // Without the sync a power cut after the rename could leave the new name on empty data.
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    // The rename itself lives in the folder; sync it too, or a power cut may undo it.
    const int folderHandle =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderHandle >= 0) {
        ::fsync(folderHandle);
        ::close(folderHandle);
    }
    return true;
}

}  // namespace vorlen::platform
