#pragma once
// The smoke puff: it grows, rises and fades where it is made, over a second.

#include "platform/object.hpp"
#include "platform/runtime.hpp"

namespace vorlen::core {

class SmokePuff final : public platform::Object {
    VORLEN_OBJECT(SmokePuff, platform::Object)
public:
    double size = 1;  // the scale it grows from, set by the creator right after creating it

    void onCreate() override;
    void onUpdate() override;

private:
    int age_ = 0;  // frames since it was made
};

// A smoke puff at (x, y), `size` times the picture's own size as it starts.
void smokePuff(platform::Runtime& rt, double x, double y, double size = 1);

}  // namespace vorlen::core
