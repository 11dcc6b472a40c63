#include "frontend/window/sprite_textures.h"

#include <SDL_image.h>

#include "platform/debug_log.h"

namespace dv {

SpriteTextures::~SpriteTextures() {
    for (auto& [path, texture] : textures_) {
        if (texture)
            SDL_DestroyTexture(texture);
    }
}

SDL_Texture* SpriteTextures::get(const Sprite& sprite) {
    if (auto it = textures_.find(sprite.path); it != textures_.end())
        return it->second;
    SDL_Texture* texture = IMG_LoadTexture(renderer_, sprite.path.c_str());
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    } else {
        logError("Cannot draw the sprite " + sprite.path + ": " + IMG_GetError());
    }
    textures_[sprite.path] = texture;
    return texture;
}

}  // namespace dv
