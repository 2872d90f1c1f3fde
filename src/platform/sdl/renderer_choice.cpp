/*
 * Decides between a GPU-backed and a software renderer from the user's request and what was seen
 * of the machine, without calling SDL itself. needsProbe comes first and tells whether trying a
 * GPU-backed renderer is worthwhile; the findings then go to chooseRenderer, which returns the
 * choice with its reason.
 */
#include "platform/sdl/renderer_choice.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace vorlen::platform {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

bool softwareRasteriser(std::string_view glRenderer) {
    // Mesa's CPU drivers, and Windows' own fallback under a virtual machine or WSL.
    static constexpr std::array<std::string_view, 5> kSoftware = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "basic render driver"};
    // The table is in lower case, so the name must be too; a match anywhere in it counts. An empty
    // name matches nothing.
    const std::string name = lower(glRenderer);
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

bool needsProbe(RendererRequest request, const GraphicsSeen& seen) {
    if (request == RendererRequest::Software) return false;
    // An explicit GPU request is tried even where no device was found.
    return request == RendererRequest::Gpu || seen.gpuDevice;
}

RendererChoice chooseRenderer(RendererRequest request, const GraphicsSeen& seen) {
    if (request == RendererRequest::Software) return {RendererKind::Software, "asked for by --renderer"};
    // After a probe the missing device no longer decides; what opened does.
    if (!seen.probed && !seen.gpuDevice)
        return {RendererKind::Software, "no GPU device on this machine"};
    if (seen.accelerated.empty())
        return {RendererKind::Software, "no GPU-backed renderer opened"};
    const std::string what = seen.accelerated + (seen.glRenderer.empty()
                                                     ? std::string()
                                                     : " on " + seen.glRenderer);
    // Stands before the rasteriser check, so an explicit request gets even a CPU-backed OpenGL.
    // Without one, "opengl" on "llvmpipe" ends as software.
    if (request == RendererRequest::Gpu) return {RendererKind::Gpu, what + ", asked for by --renderer"};
    if (softwareRasteriser(seen.glRenderer))
        return {RendererKind::Software, what + " is a software rasteriser"};
    return {RendererKind::Gpu, what};
}

std::string_view rendererName(RendererKind kind) {
    return kind == RendererKind::Gpu ? "gpu" : "software";
}

}  // namespace vorlen::platform
