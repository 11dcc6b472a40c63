#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "frontend/window/font_finder.h"
#include "platform/assets.h"

namespace dv {

/// White text rendered once per font and text, tinted when drawn.
struct RunTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

/// The fonts opened so far and the textures of the text drawn lately.
class TextTextures {
public:
    TextTextures(SDL_Renderer* renderer, FontFinder& finder)
        : renderer_(renderer), finder_(finder) {}
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    /// The label's font at `size` pixels. A label with no font, or whose font is missing
    /// (reported once in the log), gets the default font; null when that is missing too.
    TTF_Font* font(const FontRef& font, int size);
    [[nodiscard]] float measure(TTF_Font* font, const std::string& text) const;
    /// Null for text the font cannot render.
    const RunTexture* run(TTF_Font* font, const std::string& text);
    /// Frees the text not drawn for a while, as typed-out dialogue leaves many behind.
    void endFrame();

private:
    struct Cached {
        RunTexture run;
        long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    FontFinder& finder_;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    TTF_Font* open(const Font& font, int size);

    std::map<std::string, bool> reported_;
    std::map<std::pair<TTF_Font*, std::string>, Cached> runs_;
    long frame_ = 0;
};

}  // namespace dv
