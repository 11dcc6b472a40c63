/*
 * Opens fonts and turns strings into white textures that are kept between frames. Callers get a
 * font first, then measure or render with that pointer, which is also part of the key for rendered
 * text, so fonts stay open until destruction. Rendering stamps an entry with the current frame
 * number; endFrame advances the number and frees entries left unused too long, so it belongs once
 * at the end of each frame.
 */
#include "frontend/window/text_textures.h"

#include <algorithm>

#include "platform/debug_log.h"

namespace dv {

namespace {
// Frames a text may go undrawn before its texture is freed.
constexpr long keepFrames = 120;
}  // namespace

TextTextures::~TextTextures() {
    for (auto& [key, cached] : runs_)
        SDL_DestroyTexture(cached.run.texture);
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font);
}

TTF_Font* TextTextures::open(const Font& font, int size) {
    std::string error;
    const auto face = finder_.find(font, error);
    if (!face) {
        if (!reported_[font.name])
            logError(error);
        reported_[font.name] = true;
        return nullptr;
    }
    // Keyed by the face found, not the name asked for, so names that resolve to the same file and
    // face share one open font per size.
    const auto key = std::make_tuple(face->file, face->faceIndex, size);
    if (auto it = fonts_.find(key); it != fonts_.end())
        return it->second;
    TTF_Font* opened = TTF_OpenFontIndex(face->file.c_str(), size, face->faceIndex);
    if (!opened) {
        if (!reported_[font.name])
            logError("font \"" + font.name + "\": cannot open " + face->file + ": " +
                     TTF_GetError());
        reported_[font.name] = true;
        return nullptr;
    }
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    fonts_[key] = opened;
    return opened;
}

TTF_Font* TextTextures::font(const FontRef& font, int size) {
    // A size of 0 becomes 1 and 900 becomes 512.
    size = std::clamp(size, 1, 512);
    if (font) {
        if (TTF_Font* f = open(*font, size))
            return f;
    }
    return open(Font{FontFinder::defaultFontName, "", 0}, size);
}

float TextTextures::measure(TTF_Font* font, const std::string& text) const {
    int w = 0;
    int h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return 0;
    return static_cast<float>(w);
}

const RunTexture* TextTextures::run(TTF_Font* font, const std::string& text) {
    const auto key = std::make_pair(font, text);
    if (auto it = runs_.find(key); it != runs_.end()) {
        it->second.lastUsed = frame_;
        return it->second.run.texture ? &it->second.run : nullptr;
    }
    Cached cached;
    cached.lastUsed = frame_;
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255})) {
        cached.run = {SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
        SDL_FreeSurface(surface);
        if (cached.run.texture) {
            SDL_SetTextureBlendMode(cached.run.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(cached.run.texture, SDL_ScaleModeLinear);
        }
    }
    // A failed rendering is kept with a null texture, so it is not retried every frame. Map
    // entries do not move, so the returned pointer holds until endFrame erases the entry.
    auto& stored = runs_[key] = cached;
    return stored.run.texture ? &stored.run : nullptr;
}

void TextTextures::endFrame() {
    ++frame_;
    std::erase_if(runs_, [this](auto& entry) {
        // Text last used in frame 10 is kept at frame 130 and freed at 131.
        if (frame_ - entry.second.lastUsed <= keepFrames)
            return false;
        if (entry.second.run.texture)
            SDL_DestroyTexture(entry.second.run.texture);
        return true;
    });
}

}  // namespace dv
