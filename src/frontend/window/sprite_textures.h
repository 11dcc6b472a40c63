#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "platform/assets.h"

namespace dv {

/// The GPU textures of the sprites drawn so far, loaded once each.
class SpriteTextures {
public:
    explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    /// The sprite's texture, or null when its file cannot be decoded (logged once; the image
    /// is then drawn as a plain colour rect).
    SDL_Texture* get(const Sprite& sprite);

private:
    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> textures_;
};

}  // namespace dv
