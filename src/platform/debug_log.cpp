/*
 * Sends a diagnostic line to stderr, a kept list, both or neither.
 */
#include "platform/debug_log.hpp"

#include <cstdio>

namespace vorlen::platform {

void DebugLog::line(std::string_view text) {
    if (toStderr_) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (keep_) kept_.emplace_back(text);
}

}  // namespace vorlen::platform
