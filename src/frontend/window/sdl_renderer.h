#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "frontend/window/font_finder.h"
#include "frontend/window/sprite_textures.h"
#include "frontend/window/text_textures.h"
#include "platform/math.h"

namespace dv {

class Engine;
class Image;
class TextLabel;

/// Draws the scene tree into a canvas-sized texture, and that texture letterboxed into the
/// window.
class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, FontFinder& fonts, Vec2 canvasSize);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Why the renderer cannot draw; empty when it can.
    [[nodiscard]] const std::string& error() const { return error_; }

    /// Draws every active graphic of the engine's scenes, in draw order, over the main camera's
    /// background colour.
    void drawCanvas(const Engine& engine);
    /// Shows the last drawn canvas in the window.
    void present();
    /// Writes the last drawn canvas as a PNG; returns an error text or empty.
    [[nodiscard]] std::string writePng(const std::string& file);

private:
    void drawImage(const Image& image);
    void drawLabel(const TextLabel& label);
    /// Draws the part `part` of `rect` (local coordinates of a node), textured with the
    /// matching part of `texture` when there is one, else in plain colour.
    void drawQuad(const Rect& part, const Rect& rect, const Affine2& toScreen, SDL_Texture* texture,
                  Color color, bool snapToPixels);
    /// Fills the polygon `points` (local coordinates, fanned from the first point), textured
    /// with the part of `texture` that `rect` maps onto.
    void drawPolygon(const std::vector<Vec2>& points, const Rect& rect, const Affine2& toScreen,
                     SDL_Texture* texture, Color color);

    SDL_Renderer* renderer_;
    Vec2 canvasSize_;
    SDL_Texture* canvas_ = nullptr;
    SpriteTextures sprites_;
    TextTextures text_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::string error_;
};

}  // namespace dv
