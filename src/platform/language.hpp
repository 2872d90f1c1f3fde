#pragma once
// The device language as a two-letter code, asked for at each choice. "es" gives Spanish;
// every other code, the empty one included, gives English.

#include <functional>
#include <string>

namespace vorlen::platform {

class Language {
public:
    // The device's code (system locale); `--lang` replaces it with a fixed one.
    void setDeviceQuery(std::function<std::string()> query) { query_ = std::move(query); }
    void setOverride(std::string code) { override_ = std::move(code); }
    std::string code() const { return !override_.empty() ? override_ : (query_ ? query_() : ""); }
    bool spanish() const { return code() == "es"; }

private:
    std::function<std::string()> query_;
    std::string override_;
};

}  // namespace vorlen::platform
