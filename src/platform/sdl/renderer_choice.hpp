#pragma once
// Which renderer draws the window. A GPU-backed renderer where there is a real GPU; where
// OpenGL is only a software rasteriser, SDL's software renderer straight into the window's
// framebuffer, which costs a fraction of the CPU, the memory and the start-up time.

#include <string>
#include <string_view>

#include "platform/options.hpp"

namespace vorlen::platform {

enum class RendererKind { Gpu, Software };

struct RendererChoice {
    RendererKind kind = RendererKind::Software;
    std::string reason;  // said on --debug
};

// What the machine showed of its graphics.
struct GraphicsSeen {
    bool gpuDevice = true;    // a GPU device node exists; false: no GPU can be behind OpenGL
    bool probed = false;      // a GPU-backed renderer was tried
    std::string accelerated;  // the one that opened ("opengl", "opengles2"), "" when none did
    std::string glRenderer;   // its OpenGL renderer string, "" when it is not OpenGL
};

// True when an OpenGL renderer string names a rasteriser that runs on the CPU.
bool softwareRasteriser(std::string_view glRenderer);

// True when the choice needs a GPU-backed renderer tried first (the probe costs start-up time).
bool needsProbe(RendererRequest request, const GraphicsSeen& seen);

RendererChoice chooseRenderer(RendererRequest request, const GraphicsSeen& seen);

std::string_view rendererName(RendererKind kind);

}  // namespace vorlen::platform
