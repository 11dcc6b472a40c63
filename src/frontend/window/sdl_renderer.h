#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/window/font_finder.h"
#include "frontend/window/sprite_textures.h"
#include "frontend/window/text_textures.h"
#include "platform/math.h"

namespace dv {

class Engine;
class Graphic;
class Image;
class TextLabel;

/// Draws the scene tree into a canvas-sized texture (for screenshots) or straight into the
/// window, letterboxed.
class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, FontFinder& fonts, Vec2 canvasSize);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Why the renderer cannot draw; empty when it can.
    [[nodiscard]] const std::string& error() const { return error_; }

    /// Draws every active graphic of the engine's scenes, in draw order, over the main camera's
    /// background colour, into the canvas texture.
    void drawCanvas(const Engine& engine);
    /// Shows the last drawn canvas in the window.
    void present();
    /// Draws the frame as drawCanvas does, but straight into the window at its own resolution,
    /// with bars where its shape differs, and shows it: no canvas-sized pass in between.
    void drawToWindow(const Engine& engine);
    /// Writes the last drawn canvas as a PNG; returns an error text or empty.
    [[nodiscard]] std::string writePng(const std::string& file);

private:
    /// Where the canvas lands in the render target: canvas pixels (top-left origin) times
    /// `scale`, plus `origin`.
    struct Placement {
        Vec2 origin;
        float scale = 1;
    };

    /// A textured quad as a copy of part of its texture, in the render target's pixels.
    struct Copy {
        SDL_Rect src{};
        SDL_FRect dst{};
        /// Degrees clockwise about the centre of `dst`.
        double angle = 0;
        /// Mirrored top to bottom.
        bool mirrored = false;
    };

    /// The window as the render target: its size in pixels and where the canvas sits in it.
    struct WindowTarget {
        int w = 0;
        int h = 0;
        Rect area;
    };

    [[nodiscard]] WindowTarget targetWindow();
    void drawScene(const Engine& engine);
    /// Where the graphic, an opaque unturned picture, hides what is under it; nullopt for any
    /// other graphic.
    std::optional<SDL_FRect> opaqueCover(const Graphic& graphic);
    /// The image's rect in its node's coordinates, fitted to the sprite's shape if it asks.
    static Rect imageRect(const Image& image, const SpriteTexture& sprite);
    void drawImage(const Image& image);
    void drawLabel(const TextLabel& label);
    /// Draws the part `part` of `rect` (local coordinates of a node), textured with the
    /// matching part of `texture` when there is one, else in plain colour. An opaque texture
    /// at full opacity is copied without blending.
    void drawQuad(const Rect& part, const Rect& rect, const Affine2& toScreen, SDL_Texture* texture,
                  Color color, bool snapToPixels, bool opaque);
    [[nodiscard]] Copy placeCopy(const Rect& part, const Rect& rect, const Affine2& toScreen,
                                 SDL_Texture* texture, bool snapToPixels) const;
    /// Fills the polygon `points` (local coordinates, fanned from the first point), textured
    /// with the part of `texture` that `rect` maps onto.
    void drawPolygon(const std::vector<Vec2>& points, const Rect& rect, const Affine2& toScreen,
                     SDL_Texture* texture, Color color);
    /// A point of the canvas (top-left origin) in the render target.
    [[nodiscard]] Vec2 toTarget(Vec2 canvas) const;

    SDL_Renderer* renderer_;
    Vec2 canvasSize_;
    SDL_Texture* canvas_ = nullptr;
    SpriteTextures sprites_;
    TextTextures text_;
    Placement placement_;
    /// The canvas's area in the render target, where drawing is kept.
    SDL_FRect area_{};
    /// The part of `area_` the graphic being drawn may show in: what no opaque picture over it
    /// covers.
    SDL_FRect visible_{};
    /// This frame's opaque pictures, by their place in the draw order, and what they cover.
    std::vector<std::pair<std::size_t, SDL_FRect>> covers_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::string error_;
};

}  // namespace dv
