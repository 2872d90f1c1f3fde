/*
 * Draws sprites, text and rectangles through an SDL renderer, loading pictures and rendering text
 * on first use and keeping the textures for later frames. A sprite draw gets its texture from
 * spriteTexture, may swap it for a copy with tint and opacity already multiplied in, and places it
 * through the current view. A text draw looks in one of two least-recently-used caches, renders on
 * a miss through a FontSet face, and ends in blitText. Colour, opacity and blend mode stay set on
 * the shared textures and the renderer, so draws set what they depend on. openTextAndImages must
 * come before fonts are loaded, and closeTextAndImages after they are released.
 */
#include "platform/sdl/sdl_canvas.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "platform/sprites.hpp"

// SDL_image 2.6 exports the sized SVG loader but its header only declares it from 2.8 on.
#if !SDL_IMAGE_VERSION_ATLEAST(2, 8, 0)
extern "C" DECLSPEC SDL_Surface* SDLCALL IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height);
#endif

namespace vorlen::platform {

namespace {

// Outlines wider than this are not part of the game's look; the bound keeps the number of
// stroked font instances small whatever a caller passes.
constexpr int kMaxOutlineRadius = 16;

SDL_Color toSdl(Colour c) {
    return SDL_Color{c.r, c.g, c.b, 255};
}

bool everyPixelOpaque(const SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    // Without an alpha channel nothing can show through. Below, a format that is not four bytes
    // wide counts as not opaque, which costs only a blended draw.
    if (format->Amask == 0) return true;
    if (format->BytesPerPixel != 4) return false;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & format->Amask) != format->Amask) return false;
    }
    return true;
}

float roundToPixel(double v) {
    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. std::lround would give -3
    // there, so text crossing the edge of the screen would step unevenly.
    return static_cast<float>(std::floor(v + 0.5));
}

bool hasSvgExtension(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

}  // namespace

bool openTextAndImages(std::string& error) {
    // Without SDL_ttf no font can be opened, so this failure ends the start.
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return false;
    }
    // Only PNG is a codec library of its own; SVG is built into SDL_image.
    IMG_Init(IMG_INIT_PNG);
    return true;
}

void closeTextAndImages() {
    TTF_Quit();
}

// ---- FontSet ----

bool FontSet::load(const std::string& fontDir, std::string& error) {
    // Each manifest line holds a number, a file name without spaces and a point size; "2 title.ttf
    // 24 # menus" makes face 2. Only a manifest that cannot be opened fails the load. A bad line
    // or a missing font is reported and skipped, so success does not promise that a given face
    // exists.
    const std::string manifest = fontDir + "/fonts.txt";
    std::ifstream in(manifest);
    if (!in) {
        error = "missing asset: font manifest " + manifest;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        int number = 0;
        std::string file;
        int pointSize = 0;
        // Blank lines, pure comments and lines that do not begin with a number are passed over
        // silently.
        if (!(fields >> number)) continue;
        if (!(fields >> file >> pointSize) || pointSize <= 0) {
            std::cerr << "bad line in " << manifest << ": " << line << "\n";
            continue;
        }
        Face face;
        face.path = fontDir + "/" + file;
        face.pointSize = pointSize;
        face.plain.reset(TTF_OpenFont(face.path.c_str(), pointSize));
        if (!face.plain) {
            std::cerr << "missing asset: font " << face.path << " (font " << number
                      << "): " << TTF_GetError() << "\n";
            continue;
        }
        // A number listed twice keeps the later font that opened.
        faces_[number] = std::move(face);
    }
    return true;
}

int FontSet::resolve(int number) const {
    // Unknown numbers fall back to font 0, which may itself be missing; plain and stroked then
    // return null. The text caches use the resolved number in their keys, so such numbers share
    // font 0's entries.
    return faces_.count(number) ? number : 0;
}

TTF_Font* FontSet::plain(int number) {
    auto it = faces_.find(resolve(number));
    return it == faces_.end() ? nullptr : it->second.plain.get();
}

TTF_Font* FontSet::stroked(int number, int radius) {
    auto it = faces_.find(resolve(number));
    if (it == faces_.end()) return nullptr;
    Face& face = it->second;
    // The outline is a setting of the font object, so each radius has an instance of its own and
    // the plain face stays unstroked. An instance that failed to open leaves the slot empty and is
    // tried again at the next call.
    auto& slot = face.stroked[radius];
    if (!slot) {
        slot.reset(TTF_OpenFont(face.path.c_str(), face.pointSize));
        if (slot) TTF_SetFontOutline(slot.get(), radius);
    }
    return slot.get();
}

// ---- TextCache ----

std::size_t TextCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    // Packs the font, the radius and both colours into separate bytes, so the same text in another
    // style usually hashes differently. The radius -1 of plain text becomes 255.
    const std::size_t packed =
        (static_cast<std::size_t>(k.font & 0xff) << 56) ^
        (static_cast<std::size_t>(k.radius & 0xff) << 48) ^
        (static_cast<std::size_t>(k.main.r) << 40) ^ (static_cast<std::size_t>(k.main.g) << 32) ^
        (static_cast<std::size_t>(k.main.b) << 24) ^ (static_cast<std::size_t>(k.outline.r) << 16) ^
        (static_cast<std::size_t>(k.outline.g) << 8) ^ k.outline.b;
    return h ^ (packed + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

const TextCache::Entry* TextCache::find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Moves the entry to the front, which marks it as the latest used. A splice moves the list
    // node itself, so the iterator in index_ and the entry's address stay valid.
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->second;
}

// Puts the entry at the front and drops others from the back until both limits hold. With
// maxEntries_ at 2, adding C after A and B drops A, or B if A was looked up in between. The
// returned reference lasts until its entry is evicted or replaced, so use it before inserting
// more.
const TextCache::Entry& TextCache::insert(Key key, Entry entry) {
    auto existing = index_.find(key);
    if (existing != index_.end()) {
        // The replaced entry's pixels must leave the total before the entry goes, or the budget
        // would shrink for good.
        pixels_ -= static_cast<std::size_t>(existing->second->second.width) *
                   static_cast<std::size_t>(existing->second->second.height);
        order_.erase(existing->second);
        index_.erase(existing);
    }
    pixels_ += static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height);
    order_.emplace_front(std::move(key), std::move(entry));
    index_.emplace(order_.front().first, order_.begin());
    // The newest entry always stays, even when it alone is over the pixel budget.
    while (order_.size() > 1 && (order_.size() > maxEntries_ || pixels_ > maxPixels_)) {
        const Item& last = order_.back();
        pixels_ -= static_cast<std::size_t>(last.second.width) *
                   static_cast<std::size_t>(last.second.height);
        // The index goes first, because `last` refers into the list node that pop_back destroys.
        index_.erase(last.first);
        order_.pop_back();
    }
    return order_.front().second;
}

// ---- SdlCanvas ----

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const SpriteCatalogue& sprites,
                     std::string spriteFolder)
    : renderer_(renderer), sprites_(sprites), spriteFolder_(std::move(spriteFolder)) {}

std::uint8_t SdlCanvas::alphaOf(double opacity) const {
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128. Values outside 0 to 1 are clamped,
    // since the narrowing to a byte would wrap them.
    return static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0));
}

SdlPtr<SDL_Texture> SdlCanvas::toTexture(SDL_Surface* surface) {
    // The texture gets its own copy of the pixels; the surface stays with the caller. Null when
    // SDL cannot make one.
    SdlPtr<SDL_Texture> texture(SDL_CreateTextureFromSurface(renderer_, surface));
    if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

// Loads a sprite's whole strip, with its frames side by side. A picture that is not SVG comes at
// its stored size; an SVG takes the size of its manifest entry, so 40.5 wide with 4 frames makes a
// strip of 162 pixels. Null when nothing could be loaded.
SdlPtr<SDL_Surface> loadPicture(const std::string& spriteFolder, const SpriteInfo& info) {
    const std::string path = (std::filesystem::path(spriteFolder) / info.file).string();
    SdlPtr<SDL_Surface> surface;
    if (!hasSvgExtension(info.file)) {
        surface.reset(IMG_Load(path.c_str()));
        return surface;
    }
    const int width = static_cast<int>(std::lround(info.width * info.frames));
    const int height = static_cast<int>(std::lround(info.height));
    // The build rasterises every SVG of the game into a QOI file beside it at this very size
    // (cmake/assets.cmake): decoding it costs a small fraction of rasterising the SVG. A PNG
    // there serves as well. A picture of another size belongs to another manifest line and
    // is passed over.
    for (const char* extension : {".qoi", ".png"}) {
        const std::string ready = std::filesystem::path(path).replace_extension(extension).string();
        std::error_code ec;
        if (!std::filesystem::exists(ready, ec)) continue;
        surface.reset(IMG_Load(ready.c_str()));
        if (surface && surface->w == width && surface->h == height) return surface;
        // Drops a picture of the wrong size, so that the next extension, and last the SVG itself,
        // gets its turn.
        surface.reset();
    }
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
        surface.reset(IMG_LoadSizedSVG_RW(rw, width, height));
        // The sized SVG loader does not close its source, so it is closed here whether or not the
        // load worked.
        SDL_RWclose(rw);
    }
    return surface;
}

// Returns the sprite's texture, loading it when it is new or its file has changed. The pointer
// leads into spriteTextures_, so a later call that enlarges or reloads the store can make it
// stale; use it at once. Null for an index outside the catalogue or a picture that could not be
// loaded.
const SdlCanvas::SpriteTexture* SdlCanvas::spriteTexture(int index) {
    if (index < 0 || index >= sprites_.size()) return nullptr;
    if (static_cast<std::size_t>(index) >= spriteTextures_.size())
        spriteTextures_.resize(static_cast<std::size_t>(sprites_.size()));
    const SpriteInfo& info = sprites_.at(index);
    SpriteTexture& slot = spriteTextures_[static_cast<std::size_t>(index)];
    // Failures are remembered too: a missing picture is reported once, not read from disk again at
    // each draw.
    if (slot.tried && slot.file == info.file) return slot.texture ? &slot : nullptr;

    // Pictures load on first use: a scene pays only for what it shows. A sprite given another
    // file drops its modulated copies with the rest.
    if (slot.tried) {
        // The copies and their counters go together; a total left standing would hold back room
        // for copies that no longer exist.
        modulated_.clear();
        modulatedSources_.clear();
        modulatedCopiesBySprite_.clear();
        modulatedPixels_ = 0;
    }
    slot = SpriteTexture{};
    slot.tried = true;
    slot.file = info.file;
    const std::string path = (std::filesystem::path(spriteFolder_) / info.file).string();
    SdlPtr<SDL_Surface> surface = loadPicture(spriteFolder_, info);
    if (surface) slot.texture = toTexture(surface.get());
    if (!slot.texture) {
        std::cerr << "missing asset: picture " << path << " (sprite " << info.name << ")\n";
        return nullptr;
    }
    slot.frameWidth = surface->w / std::max(1, info.frames);
    slot.frameHeight = surface->h;
    slot.opaque = everyPixelOpaque(surface.get());
    return &slot;
}

// Gives a copy of the sprite with tint and opacity multiplied into its pixels, made once for each
// combination. Null means the caller draws the original with SDL's modulation instead, whether the
// budget is spent or a step failed.
SDL_Texture* SdlCanvas::modulatedTexture(int index, Colour tint, std::uint8_t alpha) {
    const std::pair<int, std::uint32_t> key{
        index, static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(tint.r) << 16 |
                   static_cast<std::uint32_t>(tint.g) << 8 | tint.b};
    // A failed attempt leaves an empty slot under its key, so it returns null here from then on
    // and is not repeated.
    if (auto it = modulated_.find(key); it != modulated_.end()) return it->second.get();
    const SpriteInfo& info = sprites_.at(index);
    const double pixels = info.width * info.frames * info.height;
    // Full, the store keeps what it has and the rest is drawn modulated: emptying it would
    // make the same copies again frame after frame. A glow that pulses through many opacities
    // stops at its share and leaves room for the rest.
    const double sourcePixels = modulatedSources_.count(index) ? 0 : pixels;
    int& copiesOfSprite = modulatedCopiesBySprite_[index];
    if (pixels > kModulatedCopyPixels || copiesOfSprite >= kModulatedCopiesPerSprite ||
        modulatedPixels_ + pixels + sourcePixels > kModulatedPixels)
        return nullptr;
    ++copiesOfSprite;
    SdlPtr<SDL_Texture>& slot = modulated_[key];
    modulatedPixels_ += pixels;
    SdlPtr<SDL_Surface>& source = modulatedSources_[index];
    if (!source) {
        SdlPtr<SDL_Surface> loaded = loadPicture(spriteFolder_, info);
        if (loaded)
            source.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!source) return nullptr;
        modulatedPixels_ += pixels;
    }
    // Converting to the format it already has makes a separate surface, so the source stays
    // unmodulated for the next tint.
    SdlPtr<SDL_Surface> copy(SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!copy || SDL_LockSurface(copy.get()) != 0) return nullptr;
    // As SDL modulates: each byte times the tint's (the opacity's), divided by 255, rounded
    // down.
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * copy->pitch);
        for (int x = 0; x < copy->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 a = (p >> 24) * alpha / 255;
            // For example, a red of 200 under a tint of 128 gives 200 * 128 / 255 = 100.
            const Uint32 r = ((p >> 16) & 0xff) * tint.r / 255;
            const Uint32 g = ((p >> 8) & 0xff) * tint.g / 255;
            const Uint32 b = (p & 0xff) * tint.b / 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    SDL_UnlockSurface(copy.get());
    slot = toTexture(copy.get());
    return slot.get();
}

void SdlCanvas::drawSprite(const SpriteDraw& draw) {
    const SpriteTexture* picture = spriteTexture(draw.sprite);
    // A zero scale has no area and zero opacity shows nothing. The texture is looked up first, so
    // even an invisible draw loads its picture.
    if (!picture || draw.scaleX == 0 || draw.scaleY == 0 || draw.opacity <= 0) return;
    const SpriteInfo& info = sprites_.at(draw.sprite);

    const int frames = std::max(1, info.frames);
    // Wraps in both directions. C++ keeps the sign in %, so with 4 frames -1 stays -1 until 4 is
    // added and gives frame 3; frame 5 gives 1.
    const int frame = ((draw.frame % frames) + frames) % frames;
    const SDL_Rect source{frame * picture->frameWidth, 0, picture->frameWidth,
                          picture->frameHeight};

    const ViewTransform& v = view();
    const double sx = std::abs(draw.scaleX) * v.scale;
    const double sy = std::abs(draw.scaleY) * v.scale;
    // A negative scale mirrors the picture about its origin, so the origin's distance from
    // the left (top) edge becomes its distance from the right (bottom) edge.
    const double originX = draw.scaleX < 0 ? info.width - info.originX : info.originX;
    const double originY = draw.scaleY < 0 ? info.height - info.originY : info.originY;
    const double screenX = (draw.x - v.offsetX) * v.scale;
    const double screenY = (draw.y - v.offsetY) * v.scale;
    const SDL_FRect dest{static_cast<float>(screenX - originX * sx),
                         static_cast<float>(screenY - originY * sy),
                         static_cast<float>(info.width * sx), static_cast<float>(info.height * sy)};

    SDL_Texture* texture = picture->texture.get();
    std::uint8_t alpha = alphaOf(draw.opacity);
    Colour tint = draw.tint;
    // Backgrounds cover the screen: a plain copy costs a fraction of a blended one. A turned
    // picture gains transparent corners, so it blends.
    const bool plainCopy = picture->opaque && alpha == 255 && draw.rotation == 0;
    // White at full opacity changes nothing, so the original texture serves.
    if (modulatedCopies_ && (!(tint == kWhite) || alpha != 255))
        if (SDL_Texture* copy = modulatedTexture(draw.sprite, tint, alpha)) {
            texture = copy;
            // The copy already holds tint and opacity; leaving them set would apply both twice.
            tint = kWhite;
            alpha = 255;
        }
    // These settings stay on the texture, which other draws of the same sprite share, so they are
    // set each time, even to their neutral values.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_SetTextureBlendMode(texture, plainCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const int flip =
        (draw.scaleX < 0 ? SDL_FLIP_HORIZONTAL : 0) | (draw.scaleY < 0 ? SDL_FLIP_VERTICAL : 0);
    if (draw.rotation == 0 && flip == 0) {
        SDL_RenderCopyF(renderer_, texture, &source, &dest);
        return;
    }
    // SDL takes the pivot relative to the destination's corner and in its scaled pixels. Using the
    // origin keeps that point in place while the picture turns.
    const SDL_FPoint centre{static_cast<float>(originX * sx), static_cast<float>(originY * sy)};
    // The game turns counter-clockwise; SDL turns clockwise.
    SDL_RenderCopyExF(renderer_, texture, &source, &dest, -draw.rotation, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

const TextCache::Entry* SdlCanvas::plainText(int font, std::string_view text) {
    // Colour is left out of the key by putting white in it, so a word drawn in red and then in
    // blue uses one texture. The -1 stands where outlined text has its radius.
    TextCache::Key key{fonts_.resolve(font), -1, std::string(text), kWhite, kWhite};
    if (const TextCache::Entry* hit = plain_.find(key)) return hit;
    TTF_Font* ttf = fonts_.plain(font);
    if (!ttf || text.empty()) return nullptr;
    // Rendered white once and coloured per draw by the texture's colour modulation.
    SdlPtr<SDL_Surface> surface(TTF_RenderUTF8_Blended(ttf, key.text.c_str(), toSdl(kWhite)));
    if (!surface) return nullptr;
    TextCache::Entry entry;
    entry.texture = toTexture(surface.get());
    if (!entry.texture) return nullptr;
    entry.width = surface->w;
    entry.height = surface->h;
    entry.textWidth = surface->w;
    return &plain_.insert(std::move(key), std::move(entry));
}

const TextCache::Entry* SdlCanvas::outlinedText(int font, int radius, std::string_view text,
                                                Colour main, Colour outline) {
    // Both colours belong to the key, since they are rendered into the pixels: each new pair costs
    // another texture.
    TextCache::Key key{fonts_.resolve(font), radius, std::string(text), main, outline};
    if (const TextCache::Entry* hit = outlined_.find(key)) return hit;
    TTF_Font* plainFont = fonts_.plain(font);
    TTF_Font* strokedFont = fonts_.stroked(font, radius);
    if (!plainFont || !strokedFont || text.empty()) return nullptr;

    // FreeType strokes the glyphs' contours by `radius`: the stroked text is the plain text
    // grown by radius on every side, drawn once in the outline colour; the plain text in the
    // main colour goes on top, `radius` pixels in.
    SdlPtr<SDL_Surface> back(TTF_RenderUTF8_Blended(strokedFont, key.text.c_str(), toSdl(outline)));
    SdlPtr<SDL_Surface> front(TTF_RenderUTF8_Blended(plainFont, key.text.c_str(), toSdl(main)));
    if (!back || !front) return nullptr;
    // The stroked text can come out smaller than the plain text plus its margins, which would cut
    // the top layer off. With a front of 80 by 20 and radius 2 the back needs 84 by 24; a back of
    // 83 by 24 is moved to a larger, transparent surface.
    if (back->w < front->w + 2 * radius || back->h < front->h + 2 * radius) {
        SdlPtr<SDL_Surface> grown(SDL_CreateRGBSurfaceWithFormat(
            0, std::max(back->w, front->w + 2 * radius), std::max(back->h, front->h + 2 * radius),
            32, SDL_PIXELFORMAT_ARGB8888));
        if (!grown) return nullptr;
        // Copies colour and alpha as they are; blending onto the transparent surface would alter
        // the soft edges.
        SDL_SetSurfaceBlendMode(back.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(back.get(), nullptr, grown.get(), nullptr);
        back = std::move(grown);
    }
    SDL_SetSurfaceBlendMode(front.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect at{radius, radius, front->w, front->h};
    SDL_BlitSurface(front.get(), nullptr, back.get(), &at);

    TextCache::Entry entry;
    entry.texture = toTexture(back.get());
    if (!entry.texture) return nullptr;
    entry.width = back->w;
    entry.height = back->h;
    // The width without the outline, so outlined text aligns exactly like plain text.
    entry.textWidth = front->w;
    return &outlined_.insert(std::move(key), std::move(entry));
}

int SdlCanvas::textWidth(int font, std::string_view text) {
    // Measures by rendering, so a first call costs a texture, which a later drawText of the same
    // text reuses. The result is in unscaled units, and 0 for empty text or a missing font.
    const TextCache::Entry* entry = plainText(font, text);
    return entry ? entry->textWidth : 0;
}

int SdlCanvas::lineHeight(int font) {
    TTF_Font* ttf = fonts_.plain(font);
    return ttf ? TTF_FontHeight(ttf) : 0;
}

// Places a rendered text by the current alignment and view. `inset` is the outline's margin within
// the texture: centred at 320 with textWidth 80 and inset 2, at scale 1 without offset, the
// texture starts at 278 and the main text at 280. The caller sets the colour modulation beforehand
// if the texture needs one.
void SdlCanvas::blitText(const TextCache::Entry& entry, double x, double y, int inset) {
    double left = x;
    if (halign() == HAlign::Centre) left -= entry.textWidth / 2.0;
    if (halign() == HAlign::Right) left -= entry.textWidth;
    const ViewTransform& v = view();
    // Whole screen pixels keep glyphs crisp at scale 1.
    const SDL_FRect dest{roundToPixel((left - inset - v.offsetX) * v.scale),
                         roundToPixel((y - inset - v.offsetY) * v.scale),
                         static_cast<float>(entry.width * v.scale),
                         static_cast<float>(entry.height * v.scale)};
    SDL_SetTextureAlphaMod(entry.texture.get(), alphaOf(opacity()));
    SDL_RenderCopyF(renderer_, entry.texture.get(), nullptr, &dest);
}

void SdlCanvas::drawText(double x, double y, std::string_view text) {
    if (opacity() <= 0) return;
    const TextCache::Entry* entry = plainText(font(), text);
    if (!entry) return;
    // The white texture is shared between colours, so it still carries the last draw's colour
    // until this line.
    SDL_SetTextureColorMod(entry->texture.get(), colour().r, colour().g, colour().b);
    blitText(*entry, x, y, 0);
}

void SdlCanvas::drawOutlinedText(double x, double y, int radius, std::string_view text, Colour main,
                                 Colour outline) {
    if (opacity() <= 0) return;
    // A negative radius becomes 0 and takes the plain path; 40 becomes 16.
    radius = std::clamp(radius, 0, kMaxOutlineRadius);
    if (radius == 0) {
        // The outline would sit exactly under the main text: only the main colour shows.
        const TextCache::Entry* entry = plainText(font(), text);
        if (!entry) return;
        SDL_SetTextureColorMod(entry->texture.get(), main.r, main.g, main.b);
        blitText(*entry, x, y, 0);
        return;
    }
    const TextCache::Entry* entry = outlinedText(font(), radius, text, main, outline);
    if (!entry) return;
    // No colour modulation here: both colours are already in the texture.
    blitText(*entry, x, y, radius);
}

void SdlCanvas::fillRect(double left, double top, double right, double bottom) {
    // Edges that are equal or in the wrong order draw nothing; they are not swapped.
    if (right <= left || bottom <= top || opacity() <= 0) return;
    const ViewTransform& v = view();
    const SDL_FRect rect{static_cast<float>((left - v.offsetX) * v.scale),
                         static_cast<float>((top - v.offsetY) * v.scale),
                         static_cast<float>((right - left) * v.scale),
                         static_cast<float>((bottom - top) * v.scale)};
    // clear turns blending off on the same renderer, so it must be set again for a translucent
    // fill to work.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, colour().r, colour().g, colour().b, alphaOf(opacity()));
    SDL_RenderFillRectF(renderer_, &rect);
}

// Hands the current clip to SDL, or removes it when there is none. The rectangle is in screen
// pixels already, so the view's offset and scale are not applied.
void SdlCanvas::applyClip() {
    if (!clip()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Logical screen pixels: SDL maps the clip through the logical size as it maps draws.
    const ScreenRect& r = *clip();
    const int left = static_cast<int>(std::floor(r.left)),
              top = static_cast<int>(std::floor(r.top));
    // Rounds outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21, a
    // width of 11. The lower bound keeps a reversed rectangle from giving a negative size.
    const SDL_Rect rect{left, top, std::max(0, static_cast<int>(std::ceil(r.right)) - left),
                        std::max(0, static_cast<int>(std::ceil(r.bottom)) - top)};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlCanvas::clear(Colour c) {
    // Fills the logical screen only: a letterboxed window keeps its black bars.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(renderer_, nullptr);
}

}  // namespace vorlen::platform
