/*
 * Draws the game's canvas into memory instead of a window, so that a picture can be saved as PNG
 * or read back pixel by pixel. The factory at the end builds the object and runs its init, which
 * opens the text library, makes a surface, puts a software renderer on it and an SdlCanvas on
 * that. Drawing through canvas() then lands in the surface, which savePng and pixel read after a
 * flush. The other methods rely on init having succeeded, so the factory hands out nothing else.
 */
#include <SDL_image.h>

#include "platform/sdl/host.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sprites.hpp"

namespace vorlen::platform {

namespace {

constexpr int kScreenWidth = 640, kScreenHeight = 960;

// Closes SDL_ttf after everything that holds a font is gone: it is the first member.
struct TextAndImagesGuard {
    bool open = false;
    ~TextAndImagesGuard() {
        if (open) closeTextAndImages();
    }
};

class SdlOffscreenCanvas final : public OffscreenCanvas {
public:
    bool init(const AssetPaths& paths, const SpriteCatalogue& sprites, std::string& error) {
        if (!openTextAndImages(error)) return false;
        // Set only after a successful start, so a failed one is not answered with a close. From
        // here on each early return leaves the cleanup to the members' destructors.
        guard_.open = true;
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                      SDL_PIXELFORMAT_ARGB8888));
        if (!surface_) {
            error = std::string("cannot make the off-screen picture: ") + SDL_GetError();
            return false;
        }
        // The software renderer draws straight into the surface; no video subsystem needed.
        renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!renderer_) {
            error = std::string("cannot make the software renderer: ") + SDL_GetError();
            return false;
        }
        const std::string spriteFolder =
            sprites.folder().empty() ? paths.assetDir + "/sprites" : sprites.folder();
        canvas_ = std::make_unique<SdlCanvas>(renderer_.get(), sprites, spriteFolder);
        if (!canvas_->loadFonts(paths.assetDir + "/fonts", error)) return false;
        // Writes alpha 255 everywhere, so a saved picture is opaque even where nothing is drawn.
        canvas_->clear(kBlack);
        return true;
    }

    Canvas& canvas() override { return *canvas_; }

    bool savePng(const std::string& path, std::string& error) override {
        // SDL may hold draw calls back in a batch; without the flush the surface could lack the
        // latest ones.
        SDL_RenderFlush(renderer_.get());
        if (IMG_SavePNG(surface_.get(), path.c_str()) != 0) {
            error = "cannot write " + path + ": " + IMG_GetError();
            return false;
        }
        return true;
    }

    Colour pixel(int x, int y) override {
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return kBlack;
        SDL_RenderFlush(renderer_.get());
        // The pitch counts bytes and may exceed 4 * w, so the row is found in bytes and only then
        // indexed in 32-bit pixels.
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) +
                          static_cast<std::ptrdiff_t>(y) * surface_->pitch;
        const std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[x];
        Uint8 r, g, b;
        SDL_GetRGB(value, surface_->format, &r, &g, &b);
        return Colour{r, g, b};
    }

    int textWidth(int font, std::string_view text) override {
        return canvas_->textWidth(font, text);
    }
    int lineHeight(int font) override { return canvas_->lineHeight(font); }

private:
    TextAndImagesGuard guard_;
    SdlPtr<SDL_Surface> surface_;
    SdlPtr<SDL_Renderer> renderer_;
    std::unique_ptr<SdlCanvas> canvas_;  // destroyed first: its textures belong to renderer_
};

}  // namespace

std::unique_ptr<OffscreenCanvas> createOffscreenCanvas(const AssetPaths& paths,
                                                       const SpriteCatalogue& sprites,
                                                       std::string& error) {
    auto result = std::make_unique<SdlOffscreenCanvas>();
    // A half-built canvas is destroyed here, and `error` carries the step that failed.
    if (!result->init(paths, sprites, error)) return nullptr;
    return result;
}

}  // namespace vorlen::platform
