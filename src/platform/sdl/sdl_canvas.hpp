#pragma once
// Inside the SDL side only: the canvas that draws through an SDL renderer, with the fonts,
// the sprite pictures and the text caches it needs. The window and the off-screen picture
// both draw through it.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/canvas.hpp"

namespace vorlen::platform {

class SpriteCatalogue;

// SDL_ttf (reference counted) and SDL_image for one canvas; neither needs SDL's video
// subsystem, so off-screen pictures work with no display at all.
bool openTextAndImages(std::string& error);
void closeTextAndImages();

struct SdlDeleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
};
template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// Fonts 0-3 from the fonts manifest ("number file pointSize"), opened once. The outline is
// drawn with a second instance of the font, stroked, so the plain instance never changes.
class FontSet {
public:
    // False (with `error`) only when the manifest cannot be read; a font file that does not
    // open is reported once on stderr and its texts fall back to font 0.
    bool load(const std::string& fontDir, std::string& error);
    // The font of that number; an unknown number gives font 0; nullptr when neither opened.
    TTF_Font* plain(int number);
    TTF_Font* stroked(int number, int radius);
    // The number actually used for `number`, so caches key on what is drawn.
    int resolve(int number) const;

private:
    struct Face {
        std::string path;
        int pointSize = 0;
        SdlPtr<TTF_Font> plain;
        std::map<int, SdlPtr<TTF_Font>> stroked;  // by outline radius
    };
    std::map<int, Face> faces_;
};

// Text pictures composed once and blitted on every draw, least recently used first out.
// Scores and timers change every few frames, so the cache is bounded both by entries and by
// pixels: a stream of new numbers replaces old entries instead of growing memory.
class TextCache {
public:
    struct Key {
        int font = 0;
        int radius = 0;  // -1: plain text rendered white, coloured at draw time
        std::string text;
        Colour main, outline;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Entry {
        SdlPtr<SDL_Texture> texture;
        int width = 0, height = 0;  // of the texture
        int textWidth = 0;          // of the plain text, for alignment
    };

    TextCache(std::size_t maxEntries, std::size_t maxPixels)
        : maxEntries_(maxEntries), maxPixels_(maxPixels) {}

    // The entry for `key`, now the most recently used; nullptr when absent.
    const Entry* find(const Key& key);
    // Takes the entry and evicts the least recently used ones beyond the bounds.
    const Entry& insert(Key key, Entry entry);

    std::size_t size() const { return order_.size(); }
    std::size_t pixels() const { return pixels_; }
    std::size_t maxEntries() const { return maxEntries_; }

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    using Item = std::pair<Key, Entry>;
    std::size_t maxEntries_, maxPixels_;
    std::size_t pixels_ = 0;
    std::list<Item> order_;  // most recently used first
    std::unordered_map<Key, std::list<Item>::iterator, KeyHash> index_;
};

struct SpriteInfo;
// The whole strip of a sprite's picture at its manifest size; nullptr when it cannot be read.
SdlPtr<SDL_Surface> loadPicture(const std::string& spriteFolder, const SpriteInfo& info);

class SdlCanvas final : public Canvas {
public:
    static constexpr std::size_t kTextCacheEntries = 1024;
    static constexpr std::size_t kTextCachePixels = 8u << 20;  // 32 MB of ARGB

    // The renderer stays owned by the caller and must outlive the canvas.
    SdlCanvas(SDL_Renderer* renderer, const SpriteCatalogue& sprites, std::string spriteFolder);
    bool loadFonts(const std::string& fontDir, std::string& error) {
        return fonts_.load(fontDir, error);
    }
    // Tinted or faded pictures drawn from copies with the tint and the opacity already in
    // their pixels. SDL's software renderer blends a modulated picture several times slower
    // than a plain one, and every piece of a board is tinted and a little transparent. The
    // copies round as SDL's modulation does but blend through SDL's faster path, a shade
    // apart: only the window uses them, so that off-screen pictures stay as they are.
    void keepModulatedCopies() { modulatedCopies_ = true; }

    void drawSprite(const SpriteDraw& draw) override;
    void drawText(double x, double y, std::string_view text) override;
    void drawOutlinedText(double x, double y, int radius, std::string_view text, Colour main,
                          Colour outline) override;
    void fillRect(double left, double top, double right, double bottom) override;
    void clear(Colour c) override;

    // The width of `text` as drawText lays it out in font `font` (0 when nothing would be
    // drawn), and the height of one line of that font: what a text-fit check measures.
    int textWidth(int font, std::string_view text);
    int lineHeight(int font);

    std::size_t outlinedCacheSize() const { return outlined_.size(); }
    std::size_t outlinedCacheCap() const { return outlined_.maxEntries(); }

protected:
    void applyClip() override;

private:
    struct SpriteTexture {
        bool tried = false;
        std::string file;  // what was loaded, so a replaced catalogue entry reloads
        SdlPtr<SDL_Texture> texture;
        int frameWidth = 0, frameHeight = 0;  // of one frame in the texture
        bool opaque = false;                  // no transparent pixel: copied without blending
    };

    const SpriteTexture* spriteTexture(int index);
    // The copy of sprite `index` in `tint` at `alpha`; nullptr when it is not kept (too
    // large, or the picture cannot be read again).
    SDL_Texture* modulatedTexture(int index, Colour tint, std::uint8_t alpha);
    const TextCache::Entry* plainText(int font, std::string_view text);
    const TextCache::Entry* outlinedText(int font, int radius, std::string_view text, Colour main,
                                         Colour outline);
    // Blits a text picture with its plain text's left edge placed by the alignment and its
    // top at y; `inset` is how far the picture reaches beyond the plain text on each side.
    void blitText(const TextCache::Entry& entry, double x, double y, int inset);
    SdlPtr<SDL_Texture> toTexture(SDL_Surface* surface);
    std::uint8_t alphaOf(double opacity) const;

    SDL_Renderer* renderer_;
    const SpriteCatalogue& sprites_;
    std::string spriteFolder_;
    std::vector<SpriteTexture> spriteTextures_;
    bool modulatedCopies_ = false;
    // Copies by sprite, tint and alpha, and the pictures they are made from, by sprite, so
    // that a copy costs one pass over its pixels, not a decode. Kept until the catalogue
    // changes a file; a scene uses few of them.
    std::map<std::pair<int, std::uint32_t>, SdlPtr<SDL_Texture>> modulated_;
    std::map<int, SdlPtr<SDL_Surface>> modulatedSources_;
    std::map<int, int> modulatedCopiesBySprite_;
    double modulatedPixels_ = 0;
    static constexpr int kModulatedCopiesPerSprite = 16;
    // Pieces, glows and buttons; a large picture would take the store for itself.
    static constexpr double kModulatedCopyPixels = 64 * 1024;
    static constexpr double kModulatedPixels = 512 * 1024;  // 2 MB of copies and sources
    FontSet fonts_;
    TextCache plain_{kTextCacheEntries, kTextCachePixels};
    TextCache outlined_{kTextCacheEntries, kTextCachePixels};
};

}  // namespace vorlen::platform
