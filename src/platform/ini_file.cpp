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

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/numbers.hpp"

namespace vorlen::platform {

namespace {

namespace fs = std::filesystem;

// The game's own files are a few hundred short lines; anything far past these limits was not
// written by the game (a foreign file, or a disk error that ran lines together).
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxLineBytes = 4096;

enum class FileState { missing, loaded, garbage, unreadable };

// Why a file could not be read or written, in words for the player (Problem below).
enum class Cause { none, tooLarge, folder, notPlainFile, noNameLeft, system };

struct Why {
    Cause cause = Cause::none;
    int error = 0;  // errno, for Cause::system
};

struct FileBytes {
    FileState state = FileState::missing;
    Why why;  // for unreadable
    std::string bytes;
};

FileBytes unreadable(Why why) {
    FileBytes result;
    result.state = FileState::unreadable;
    result.why = why;
    return result;
}

FileBytes readWholeFile(const std::string& path) {
    FileBytes result;
    std::error_code error;
    const auto status = fs::status(path, error);
    if (error || status.type() == fs::file_type::not_found) return result;
    if (status.type() == fs::file_type::directory) return unreadable({Cause::folder});
    if (status.type() != fs::file_type::regular) return unreadable({Cause::notPlainFile});
    // Far larger than anything the game writes: not even read.
    if (const auto size = fs::file_size(path, error); !error && size > kMaxFileBytes)
        return unreadable({Cause::tooLarge});
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return unreadable({Cause::system, errno});
    char buffer[8192];
    std::size_t got = 0;
    while (result.bytes.size() <= kMaxFileBytes &&
           (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        result.bytes.append(buffer, got);
    const int cause = errno;
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return unreadable({Cause::system, cause});
    // A file that grew past the bound while it was read.
    if (result.bytes.size() > kMaxFileBytes) return unreadable({Cause::tooLarge});
    result.state = FileState::loaded;
    return result;
}

// What a system error means to the player, in English and in Spanish. Unknown errors give
// the system's own words in English and their number in Spanish.
std::string systemErrorWords(int error, bool spanish) {
    struct Known {
        int error;
        const char* en;
        const char* es;
    };
    static const Known kKnown[] = {
        {EACCES, "no permission", "sin permiso"},
        {EPERM, "no permission", "sin permiso"},
        {ENOSPC, "the disk is full", "el disco está lleno"},
        {EDQUOT, "the disk quota is used up", "se acabó la cuota del disco"},
        {EROFS, "the disk is read-only", "el disco es de solo lectura"},
        {ENOTDIR, "its folder is a file", "su carpeta es un archivo"},
        {EISDIR, "a folder is in the way", "una carpeta lo impide"},
        {ENOENT, "its folder is missing", "falta su carpeta"},
        {ELOOP, "a link is in the way", "un enlace lo impide"},
        {EEXIST, "its temporary file is taken", "su archivo temporal está ocupado"},
        {EIO, "a disk error", "un error del disco"},
        {ENAMETOOLONG, "the name is too long", "el nombre es demasiado largo"},
        {EMFILE, "too many open files", "demasiados archivos abiertos"},
        {ENFILE, "too many open files", "demasiados archivos abiertos"},
        {EBUSY, "the file is busy", "el archivo está ocupado"},
    };
    for (const Known& k : kKnown)
        if (k.error == error) return spanish ? k.es : k.en;
    if (spanish) return "error del sistema " + std::to_string(error);
    return std::strerror(error);
}

std::string whyWords(const Why& why, bool spanish) {
    switch (why.cause) {
        case Cause::tooLarge:
            return spanish ? "ocupa más de 1 MB" : "larger than 1 MB";
        case Cause::folder:
            return spanish ? "es una carpeta" : "it is a folder";
        case Cause::notPlainFile:
            return spanish ? "no es un archivo normal" : "not a plain file";
        case Cause::noNameLeft:
            return spanish ? "no queda nombre libre para la copia" : "no name is left for the copy";
        case Cause::system:
            return systemErrorWords(why.error, spanish);
        case Cause::none:
            break;
    }
    return spanish ? "causa desconocida" : "cause unknown";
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

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A byte-order mark may open any line (files run together by hand or by a tool); spaces and
// tabs around it are as blank as it is.
std::string_view trimLineStart(std::string_view line) {
    for (;;) {
        if (line.substr(0, 3) == kByteOrderMark)
            line.remove_prefix(3);
        else if (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        else
            return line;
    }
}

// Tabs are blanks; every other control character marks a line no tool of ours wrote.
bool hasControlCharacter(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return true;
    }
    return false;
}

// One INI text in memory. Case-sensitive names: the game's sections and keys are spelled
// exactly, and "Nivel1" and "nivel1" would be different keys to it.
class Settings {
public:
    Settings() { reset(); }
    // The library cannot copy itself; a copy holds the same entries in the same order.
    Settings(const Settings& other) : Settings() { *this = other; }
    Settings& operator=(const Settings& other) {
        if (this == &other) return *this;
        reset();
        for (const SettingsEntry& e : other.entries()) setAsRead(e.section, e.key, e.value);
        return *this;
    }

    void reset() {
        ini_.Reset();
        ini_.SetUnicode(true);
        ini_.SetMultiKey(false);
        ini_.SetMultiLine(false);
        ini_.SetSpaces(false);
    }

    // Reads every well-formed line of `bytes` and skips the rest, naming each skipped line in
    // `skipped` ("LINE: why"). True when the bytes hold nothing but well-formed lines, so that a
    // rewrite loses nothing. The lines are told apart here, not by the library, so that the
    // check and the reading cannot disagree on line breaks or a byte-order mark.
    bool parse(std::string_view bytes, std::vector<std::string>& skipped) {
        reset();
        skipped.clear();
        bool whole = true;
        auto skip = [&](int number, const std::string& why) {
            whole = false;
            if (skipped.size() < kMaxSkippedNamed)
                skipped.push_back(std::to_string(number) + ": " + why);
        };
        std::string section;
        bool sectionKnown = true;  // false under a broken header: its keys have no home
        int number = 0;
        while (!bytes.empty()) {
            // A line ends at "\n", "\r\n" or a lone "\r".
            const std::size_t end = bytes.find_first_of("\r\n");
            std::string_view line = bytes.substr(0, end);
            if (end == std::string_view::npos)
                bytes = {};
            else
                bytes.remove_prefix(end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1));
            ++number;
            if (line.size() > kMaxLineBytes) {
                skip(number, "longer than " + std::to_string(kMaxLineBytes) + " bytes");
                continue;
            }
            if (!isValidUtf8(line) || hasControlCharacter(line)) {
                skip(number, "not text");
                continue;
            }
            line = trim(trimLineStart(line));
            // Blank lines and comments hold no value (a rewrite leaves comments out).
            if (line.empty() || line.front() == ';' || line.front() == '#') continue;
            if (line.front() == '[') {
                const std::string_view name = line.size() >= 2 && line.back() == ']'
                                                  ? trim(line.substr(1, line.size() - 2))
                                                  : std::string_view();
                if (name.empty() || name.find_first_of("[]") != std::string_view::npos) {
                    skip(number, "a broken section header");
                    sectionKnown = false;
                    continue;
                }
                section = std::string(name);
                sectionKnown = true;
                continue;
            }
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos) {
                skip(number, "no '='");
                continue;
            }
            const std::string_view key = trim(line.substr(0, equals));
            if (key.empty()) {
                skip(number, "no key before '='");
                continue;
            }
            if (!sectionKnown) {
                skip(number, "under a broken section header");
                continue;
            }
            ini_.SetValue(section.c_str(), std::string(key).c_str(),
                          std::string(trim(line.substr(equals + 1))).c_str());
        }
        return whole;
    }

    const char* find(std::string_view section, std::string_view key) const {
        return ini_.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    }

    std::string text(std::string_view section, std::string_view key,
                     std::string_view fallback) const {
        const char* value = find(section, key);
        return value ? std::string(value) : std::string(fallback);
    }

    std::optional<double> real(std::string_view section, std::string_view key) const {
        const char* value = find(section, key);
        double parsed = 0;
        if (value && parseReal(value, parsed)) return parsed;
        return std::nullopt;
    }

    // A value as read from a file, already one clean line.
    void setAsRead(const std::string& section, const std::string& key, const std::string& value) {
        ini_.SetValue(section.c_str(), key.c_str(), value.c_str());
    }

    void set(std::string_view section, std::string_view key, std::string_view value) {
        ini_.SetValue(std::string(section).c_str(), std::string(key).c_str(),
                      cleanSettingsText(value).c_str());
    }

    std::vector<SettingsEntry> entries() const {
        std::vector<SettingsEntry> out;
        CSimpleIniCaseA::TNamesDepend sections;
        ini_.GetAllSections(sections);
        sections.sort(CSimpleIniCaseA::Entry::LoadOrder());
        for (const auto& s : sections) {
            CSimpleIniCaseA::TNamesDepend keys;
            ini_.GetAllKeys(s.pItem, keys);
            keys.sort(CSimpleIniCaseA::Entry::LoadOrder());
            for (const auto& k : keys)
                out.push_back({s.pItem, k.pItem, ini_.GetValue(s.pItem, k.pItem, "")});
        }
        return out;
    }

    std::string serialise() const {
        std::string out;
        ini_.Save(out);
        return out;
    }

private:
    // A file full of junk names its first lines only; the rest is in the copy kept aside.
    static constexpr std::size_t kMaxSkippedNamed = 20;
    CSimpleIniCaseA ini_;
};

// Keeps the bytes of an unreadable file as PATH.bad (or PATH.bad2, ... when an earlier,
// different one is already there). True once the bytes are safely stored; otherwise `why`
// says what stopped it.
bool keepAside(const std::string& path, const std::string& bytes, Why& why) {
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string candidate =
            path + ".bad" + (attempt == 1 ? std::string() : std::to_string(attempt));
        const FileBytes existing = readWholeFile(candidate);
        if (existing.state == FileState::missing) {
            errno = 0;
            if (writeFileAtomically(candidate, bytes)) return true;
            why = errno != 0 ? Why{Cause::system, errno} : Why{};
            return false;
        }
        if (existing.state == FileState::loaded && existing.bytes == bytes) return true;
    }
    why = {Cause::noNameLeft};
    return false;
}

// What a file on disk gave when opened: its settings, and what must happen before it may be
// overwritten.
struct LoadedFile {
    Settings settings;
    std::optional<std::string> garbage;  // bytes to keep aside before the first commit
    bool unreadable = false;             // exists but cannot be read: never overwrite it
    Why unreadableWhy;
    FileState state = FileState::missing;
    std::vector<std::string> skipped;  // the lines passed over, "LINE: why"
};

void loadFile(const std::string& path, LoadedFile& file) {
    FileBytes read = readWholeFile(path);
    file.state = read.state;
    file.garbage.reset();
    file.unreadable = read.state == FileState::unreadable;
    file.unreadableWhy = read.why;
    file.settings.reset();
    file.skipped.clear();
    if (read.state != FileState::loaded) return;
    if (!file.settings.parse(read.bytes, file.skipped)) {
        file.state = FileState::garbage;
        file.garbage = std::move(read.bytes);
    }
}

// Why a commit failed: the step that failed, for the file named without its folder (the
// player reads it on screen), and the cause.
struct Problem {
    enum Step { read, keepAside, write } step = write;
    std::string file;
    Why why;
};

// The problem in the player's language.
std::string problemWords(const Problem& p, bool spanish) {
    const std::string why = " (" + whyWords(p.why, spanish) + ")";
    switch (p.step) {
        case Problem::read:
            return spanish ? "no se puede leer " + p.file + why + "; no se sobrescribe"
                           : "cannot read " + p.file + why + "; not overwriting it";
        case Problem::keepAside:
            return spanish ? "no se puede apartar el " + p.file + " original" + why +
                                 "; no se sobrescribe"
                           : "cannot keep the original " + p.file + " aside" + why +
                                 "; not overwriting it";
        case Problem::write:
            break;
    }
    return spanish ? "no se puede escribir " + p.file + why : "cannot write " + p.file + why;
}

// Commits settings over the file they were loaded from, keeping an unreadable original aside.
// `problem` says what went wrong when false is returned.
bool commitFile(const std::string& path, const LoadedFile& file, const Settings& settings,
                Problem& problem) {
    problem.file = fs::path(path).filename().string();
    if (file.unreadable) {
        problem.step = Problem::read;
        problem.why = file.unreadableWhy;
        return false;
    }
    if (file.garbage && !keepAside(path, *file.garbage, problem.why)) {
        problem.step = Problem::keepAside;
        return false;
    }
    errno = 0;
    if (!writeFileAtomically(path, settings.serialise())) {
        problem.step = Problem::write;
        problem.why = errno != 0 ? Why{Cause::system, errno} : Why{};
        return false;
    }
    return true;
}

}  // namespace

std::string cleanSettingsText(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size(), kMaxTextBytes));
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
        std::string_view character;
        if (length != 0 && i + length <= text.size() && isValidUtf8(text.substr(i, length))) {
            character = text.substr(i, length);
        } else {
            character = "\xEF\xBF\xBD";  // U+FFFD stands for a byte that is not text
            length = 1;
        }
        i += length;
        // Control characters (C0, DEL and C1) would break the line or hide what is in it.
        const bool control =
            (character.size() == 1 &&
             (static_cast<unsigned char>(character[0]) < 0x20 || character[0] == 0x7F)) ||
            (character.size() == 2 && character[0] == '\xC2' &&
             static_cast<unsigned char>(character[1]) < 0xA0);
        if (control) character = " ";
        if (out.size() + character.size() > kMaxTextBytes) break;
        out.append(character);
    }
    // The reader trims blanks around a value, so the writer does not keep them either.
    return std::string(trim(out));
}

bool readSettingsText(std::string_view bytes, std::vector<SettingsEntry>& entries,
                      std::vector<std::string>& skipped) {
    Settings settings;
    const bool whole = settings.parse(bytes, skipped);
    entries = settings.entries();
    return whole;
}

std::string settingsTextOf(const std::vector<SettingsEntry>& entries) {
    Settings settings;
    for (const auto& e : entries) settings.setAsRead(e.section, e.key, e.value);
    return settings.serialise();
}

// ---------------------------------------------------------------------------------------------

struct IniStore::Impl {
    std::string name;
    bool open = false;
    bool written = false;
    LoadedFile file;
    // Files whose last commit failed, as the game last wrote them: the next open reads these
    // rather than the disk, so that nothing written is lost and a later commit writes it all.
    std::map<std::string, LoadedFile, std::less<>> unsaved;
    const Language* language = nullptr;  // the words of the notice; none: English
    ValueRule rule = nullptr;
    bool told = false;  // the player has heard that progress cannot be saved
    std::string notice;
    void (*sink)(void*, const std::string&) = nullptr;
    void* context = nullptr;
    void (*alertSink)(void*, const std::string&) = nullptr;
    void* alertContext = nullptr;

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

void IniStore::setAlertSink(void (*sink)(void* context, const std::string& line), void* context) {
    impl_->alertSink = sink;
    impl_->alertContext = context;
}

void IniStore::setLanguage(const Language* language) {
    impl_->language = language;
}

void IniStore::setValueRule(ValueRule rule) {
    impl_->rule = rule;
}

std::string IniStore::takeNotice() {
    return std::exchange(impl_->notice, std::string());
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
    if (auto kept = impl_->unsaved.find(name); kept != impl_->unsaved.end()) {
        impl_->file = kept->second;
        return;
    }
    const std::string path = (fs::path(folder_) / impl_->name).string();
    loadFile(path, impl_->file);
    for (const std::string& line : impl_->file.skipped)
        impl_->warn("settings file " + path + ":" + line + "; skipped");
    if (impl_->file.unreadable)
        impl_->warn("cannot read settings file " + path + " (" +
                    whyWords(impl_->file.unreadableWhy, false) + "); reading it as empty");
}

bool IniStore::isOpen() const {
    return impl_->open;
}

double IniStore::readReal(std::string_view section, std::string_view key, double fallback) const {
    if (!impl_->open) return fallback;
    const std::optional<double> value = impl_->file.settings.real(section, key);
    if (!value) return fallback;
    return impl_->rule ? impl_->rule(impl_->name, section, key, *value, fallback) : *value;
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
    const auto kept = impl_->unsaved.find(impl_->name);
    // A file kept in memory after a failed commit is tried again at each close.
    if (impl_->written || kept != impl_->unsaved.end()) {
        Problem problem;
        const std::string path = (fs::path(folder_) / impl_->name).string();
        ok = commitFile(path, impl_->file, impl_->file.settings, problem);
        if (ok) {
            if (kept != impl_->unsaved.end()) impl_->unsaved.erase(kept);
            impl_->told = false;
        } else {
            impl_->warn(problemWords(problem, false) + " in " + folder_);
            impl_->unsaved[impl_->name] = impl_->file;
            if (!impl_->told) {
                impl_->told = true;
                const bool spanish = impl_->language && impl_->language->spanish();
                impl_->notice =
                    (spanish ? "no se puede guardar el progreso: " : "progress cannot be saved: ") +
                    problemWords(problem, spanish);
                if (impl_->alertSink) impl_->alertSink(impl_->alertContext, impl_->notice);
            }
        }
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

bool IniDocument::save(const std::string& path, std::string* problem) const {
    Problem failed;
    // Only the file this document came from can hold bytes that must be kept aside first.
    const bool ok = path == impl_->loadedPath
                        ? commitFile(path, impl_->file, impl_->file.settings, failed)
                        : commitFile(path, LoadedFile(), impl_->file.settings, failed);
    if (!ok && problem)
        *problem = problemWords(failed, false) + " in " + fs::path(path).parent_path().string();
    return ok;
}

std::string IniDocument::text(std::string_view section, std::string_view key,
                              std::string_view fallback) const {
    return impl_->file.settings.text(section, key, fallback);
}

double IniDocument::real(std::string_view section, std::string_view key, double fallback) const {
    return impl_->file.settings.real(section, key).value_or(fallback);
}

void IniDocument::setText(std::string_view section, std::string_view key, std::string_view value) {
    impl_->file.settings.set(section, key, value);
}

void IniDocument::setReal(std::string_view section, std::string_view key, double value) {
    impl_->file.settings.set(section, key, formatRealExact(value));
}

// ---------------------------------------------------------------------------------------------

namespace {

// Writes all of `contents` to an open file; false with errno on a failure.
bool writeAll(int handle, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t wrote = ::write(handle, contents.data(), contents.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view contents) {
    const fs::path target(path);
    const fs::path folder = target.parent_path();
    std::error_code error;
    if (!folder.empty()) fs::create_directories(folder, error);

    // The temporary sits in the same folder so that the rename cannot cross file systems. It
    // is always a new file of our own: whatever has its name (a temporary left by a crash, or
    // a link planted there to have the game write through it) is removed first, never opened,
    // and the file is created only if the name is free. Removing a link removes the link, not
    // what it points to.
    const std::string temporary = path + ".tmp";
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return false;  // errno says why
    const int handle =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (handle < 0) return false;
    bool ok = writeAll(handle, contents);
    // Without the sync a power cut after the rename could leave the new name on empty data.
    ok = ok && ::fsync(handle) == 0;
    int cause = errno;  // what the caller tells the player, not the clean-up's own
    if (::close(handle) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        errno = cause;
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
