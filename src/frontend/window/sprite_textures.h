#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "platform/assets.h"

namespace dv {

/// A sprite's GPU texture.
struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    /// Every pixel is opaque, so the sprite at full opacity can be drawn without blending.
    bool opaque = false;
};

/// The GPU textures of the sprites drawn so far, loaded once each.
class SpriteTextures {
public:
    explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    /// The sprite's texture; its `texture` is null when the file cannot be decoded (logged
    /// once; the image is then drawn as a plain colour rect).
    SpriteTexture get(const Sprite& sprite);

private:
    SDL_Renderer* renderer_;
    std::map<std::string, SpriteTexture> textures_;
};

}  // namespace dv
