#pragma once
// Diagnostic lines ("HAY CERCA!"): written to stderr with --debug, nowhere otherwise.
// Tests may keep them to read back.

#include <string>
#include <string_view>
#include <vector>

namespace vorlen::platform {

class DebugLog {
public:
    void setToStderr(bool on) { toStderr_ = on; }
    void setKeep(bool on) { keep_ = on; }
    void line(std::string_view text);
    const std::vector<std::string>& kept() const { return kept_; }
    void clearKept() { kept_.clear(); }

private:
    bool toStderr_ = false;
    bool keep_ = false;
    std::vector<std::string> kept_;
};

}  // namespace vorlen::platform
