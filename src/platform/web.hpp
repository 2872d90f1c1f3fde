#pragma once

#include <string>
#include <vector>

namespace vorlen::platform {

// Opens a web page in the player's browser.
class WebPages {
public:
    virtual ~WebPages() = default;
    virtual void open(const std::string& url) = 0;
};

// Headless runs and tests: remembers the pages asked for, opens none.
class RecordingWebPages final : public WebPages {
public:
    std::vector<std::string> opened;
    void open(const std::string& url) override { opened.push_back(url); }
};

}  // namespace vorlen::platform
