#pragma once
// Which mixer channel a new sound takes. Plain C++, so the rule is tested without a device.

#include <vector>

namespace vorlen::platform {

struct ChannelUse {
    bool busy = false;
    int priority = 0;
    long started = 0;  // order in which the sounds started
};

// A free channel if there is one; otherwise the one playing the lowest-priority sound, the
// oldest among equals. -1 when every busy channel plays something more important than
// `priority`.
int chooseChannel(const std::vector<ChannelUse>& channels, int priority);

}  // namespace vorlen::platform
