/*
 * Decodes each sprite file into a texture on first request and answers later requests for the same
 * path from a map. The decoded pixels are scanned before they are freed, so the result also tells
 * the renderer whether blending can be skipped. The map owns the textures, so the SDL renderer
 * must outlive this object.
 */
#include "frontend/window/sprite_textures.h"

#include <SDL_image.h>

#include "platform/debug_log.h"

namespace dv {

namespace {

// Whether no pixel of `surface` lets what is under it show through.
bool isOpaque(SDL_Surface* surface) {
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format))
        return true;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb)
        return false;
    bool opaque = SDL_LockSurface(argb) == 0;
    for (int y = 0; opaque && y < argb->h; ++y) {
        // The pitch counts bytes and may include padding, so rows are stepped by pitch / 4 pixels,
        // not by width.
        const auto* row = static_cast<const Uint32*>(argb->pixels) + y * (argb->pitch / 4);
        for (int x = 0; opaque && x < argb->w; ++x)
            opaque = (row[x] >> 24) == 0xFF;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return opaque;
}

}  // namespace

SpriteTextures::~SpriteTextures() {
    for (auto& [path, sprite] : textures_) {
        if (sprite.texture)
            SDL_DestroyTexture(sprite.texture);
    }
}

SpriteTexture SpriteTextures::get(const Sprite& sprite) {
    if (auto it = textures_.find(sprite.path); it != textures_.end())
        return it->second;
    SpriteTexture loaded;
    if (SDL_Surface* surface = IMG_Load(sprite.path.c_str())) {
        loaded.opaque = isOpaque(surface);
        loaded.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (loaded.texture) {
        SDL_SetTextureBlendMode(loaded.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(loaded.texture, SDL_ScaleModeLinear);
    } else {
        logError("Cannot draw the sprite " + sprite.path + ": " + IMG_GetError());
    }
    // A failed load is stored too, with a null texture, so the file is not tried again.
    textures_[sprite.path] = loaded;
    return loaded;
}

}  // namespace dv
