/*
 * Draws the engine's images and labels with SDL, either into a canvas-sized texture or straight
 * into the letterboxed part of the window. drawCanvas() and drawToWindow() choose the render
 * target, placement_ and area_, then share drawScene(). That collects the rects hidden by opaque
 * images and draws in order, with visible_ cut down to what can still show. Everything ends in
 * drawQuad() or drawPolygon(), where coordinates with y up become target pixels with y down.
 * present() and writePng() use the canvas texture, so they need an earlier drawCanvas().
 */
#include "frontend/window/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "frontend/window/copy_clip.h"
#include "frontend/window/letterbox.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/graphic.h"
#include "platform/rich_text_layout.h"
#include "platform/ui_geometry.h"

namespace dv {

namespace {

// Clamped first, since a value above 1 would wrap in eight bits; 0.5 rounds to 128.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f));
}

SDL_Color sdlColor(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The largest rect of the sprite's shape centred in `r`.
Rect fitAspect(const Rect& r, Vec2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0 || r.size.x <= 0 || r.size.y <= 0)
        return r;
    // A 50x50 sprite in a 200x100 rect gets scale 2, so it becomes 100x100 with 50 free on either
    // side.
    const float scale = std::min(r.size.x / pixels.x, r.size.y / pixels.y);
    const Vec2 size = pixels * scale;
    return {r.min + (r.size - size) * 0.5f, size};
}

// The outline of the part of `r` a clockwise sweep from twelve o'clock has covered by
// `fill` (0..1): the centre, then points along the border, corners included.
std::vector<Vec2> radialFill(const Rect& r, float fill) {
    const Vec2 centre = r.min + r.size * 0.5f;
    const Vec2 half = r.size * 0.5f;
    // Dividing by the larger component pushes the direction out to the edge of a unit square,
    // which `half` then stretches to the rect. Turn 0 is the middle of the top edge, and 0.125 is
    // the top right corner.
    auto border = [&](float turn) {
        const float angle = (90.0f - 360.0f * turn) * 3.14159265358979f / 180.0f;
        const float cs = std::cos(angle);
        const float sn = std::sin(angle);
        const float reach = std::max(std::abs(cs), std::abs(sn));
        return centre + Vec2{cs / reach, sn / reach} * half;
    };
    std::vector<Vec2> points{centre, border(0)};
    // Corners lie at odd eighths of a turn. A fill of 0.5 gives the centre, top middle, top right,
    // bottom right and bottom middle; without the corners the outline would cut across them.
    for (float corner : {0.125f, 0.375f, 0.625f, 0.875f}) {
        if (corner < fill)
            points.push_back(border(corner));
    }
    points.push_back(border(fill));
    return points;
}

// Looks only at the linear part, so a shift of any length passes; the tolerance absorbs rounding
// from combined transforms.
bool isPlainTranslation(const Affine2& t) {
    return std::abs(t.a - 1) < 1e-4f && std::abs(t.d - 1) < 1e-4f && std::abs(t.b) < 1e-4f &&
           std::abs(t.c) < 1e-4f;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontFinder& fonts, Vec2 canvasSize)
    : renderer_(renderer), canvasSize_(canvasSize), sprites_(renderer), text_(renderer, fonts) {
    canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                static_cast<int>(canvasSize.x), static_cast<int>(canvasSize.y));
    // Failure is reported through error_, and canvas_ stays null for the destructor to skip.
    if (!canvas_) {
        error_ = std::string("cannot make the canvas texture: ") + SDL_GetError();
        return;
    }
    // Smooths the picture when present() stretches it to the window.
    SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeLinear);
}

SdlRenderer::~SdlRenderer() {
    if (canvas_)
        SDL_DestroyTexture(canvas_);
}

void SdlRenderer::drawCanvas(const Engine& engine) {
    SDL_SetRenderTarget(renderer_, canvas_);
    placement_ = {};
    area_ = {0, 0, canvasSize_.x, canvasSize_.y};
    drawScene(engine);
}

// Asks for the output size at each call, so a resized window needs no notice here.
SdlRenderer::WindowTarget SdlRenderer::targetWindow() {
    SDL_SetRenderTarget(renderer_, nullptr);
    WindowTarget window;
    SDL_GetRendererOutputSize(renderer_, &window.w, &window.h);
    window.area =
        Letterbox(canvasSize_, {static_cast<float>(window.w), static_cast<float>(window.h)}).area();
    return window;
}

void SdlRenderer::present() {
    // targetWindow() also switches the render target, so it has to run before the clear.
    const Rect area = targetWindow().area;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_FRect dst{area.min.x, area.min.y, area.size.x, area.size.y};
    SDL_RenderCopyF(renderer_, canvas_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::drawToWindow(const Engine& engine) {
    const auto [w, h, area] = targetWindow();
    // One scale serves both axes because the letterbox keeps the aspect ratio. An 800x600 canvas
    // in a 1920x1080 window gets origin (240, 0) and scale 1.8.
    placement_ = {area.min, area.size.x / canvasSize_.x};
    // Whole pixels, so that the bars and the canvas meet without a seam.
    const int x0 = static_cast<int>(std::lround(area.min.x));
    const int y0 = static_cast<int>(std::lround(area.min.y));
    const int x1 = static_cast<int>(std::lround(area.max().x));
    const int y1 = static_cast<int>(std::lround(area.max().y));
    // Sizes are differences of rounded edges, not rounded sizes. Edges at 100.4 and 700.6 become
    // 100 and 701, a width of 601, while rounding the width alone would give 600 and leave a gap.
    area_ = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
             static_cast<float>(y1 - y0)};
    const SDL_Rect inside{x0, y0, x1 - x0, y1 - y0};
    // Keeps graphics that reach past the canvas off the bars. SDL_RenderClear() ignores the clip,
    // so the background still fills the window until the bars are painted.
    SDL_RenderSetClipRect(renderer_, &inside);
    drawScene(engine);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The bars, over what the clear left there.
    const SDL_Rect bars[] = {
        {0, 0, w, y0}, {0, y1, w, h - y1}, {0, y0, x0, y1 - y0}, {x1, y0, w - x1, y1 - y0}};
    // The top and bottom bars take the full width and the side bars only the height between them,
    // so none overlap.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0)
            SDL_RenderFillRect(renderer_, &bar);
    }
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::drawScene(const Engine& engine) {
    const Camera* camera = engine.mainCamera();
    // Without a camera the background is black.
    const SDL_Color clear = sdlColor(camera ? camera->background : Color{0, 0, 0, 1});
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const std::vector<Graphic*> graphics = graphicsInDrawOrder(engine);
    // What an opaque picture covers is not drawn under it.
    covers_.clear();
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        if (const auto cover = opaqueCover(*graphics[i]))
            covers_.push_back({i, *cover});
    }
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        visible_ = area_;
        // Only graphics later in the order can hide this one. The cuts add up: each cover trims
        // what the covers before it left.
        for (const auto& [index, cover] : covers_) {
            if (index > i)
                visible_ = uncovered(visible_, cover);
        }
        if (visible_.w <= 0 || visible_.h <= 0)
            continue;
        // A graphic of another type is passed over.
        if (const auto* image = dynamic_cast<const Image*>(graphics[i]))
            drawImage(*image);
        else if (const auto* label = dynamic_cast<const TextLabel*>(graphics[i]))
            drawLabel(*label);
    }
    text_.endFrame();
}

// Expects y to run down already; callers flip it first.
Vec2 SdlRenderer::toTarget(Vec2 canvas) const {
    return placement_.origin + canvas * placement_.scale;
}

// Returns an empty string on success. SDL_RenderReadPixels() reads the current target, so the
// canvas is bound first, and it stays bound afterwards.
std::string SdlRenderer::writePng(const std::string& file) {
    SDL_SetRenderTarget(renderer_, canvas_);
    const int w = static_cast<int>(canvasSize_.x);
    const int h = static_cast<int>(canvasSize_.y);
    // The surface has the same format as the read below, so the pixels can go straight into its
    // memory.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return std::string("cannot make a picture for ") + file + ": " + SDL_GetError();
    std::string error;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels,
                             surface->pitch) != 0) {
        error = std::string("cannot read the canvas for ") + file + ": " + SDL_GetError();
    } else if (IMG_SavePNG(surface, file.c_str()) != 0) {
        error = "cannot write the screenshot " + file + ": " + IMG_GetError();
    }
    SDL_FreeSurface(surface);
    return error;
}

// Gives the target rect in which an image hides all that lies under it. Alpha is tested after
// rounding to eight bits, as drawQuad() does when it turns blending off, so 0.999 is opaque in
// both. A radial fill is refused even when full, because it is drawn as blended triangles.
// Returning nullopt costs only some extra drawing.
std::optional<SDL_FRect> SdlRenderer::opaqueCover(const Graphic& graphic) {
    const auto* image = dynamic_cast<const Image*>(&graphic);
    if (!image || !image->sprite || sdlColor(image->color).a != 255 ||
        image->fillMethod == FillMethod::Radial360 ||
        (image->fillMethod != FillMethod::None && image->fillAmount < 1))
        return std::nullopt;
    const SpriteTexture sprite = sprites_.get(*image->sprite);
    if (!sprite.texture || !sprite.opaque)
        return std::nullopt;
    const Rect rect = imageRect(*image, sprite);
    if (rect.size.x <= 0 || rect.size.y <= 0)
        return std::nullopt;
    // The same placement, without snapping, that drawImage() gets through drawQuad(), so the cover
    // agrees with what is drawn.
    const Copy copy = placeCopy(rect, rect, screenTransform(image->node()), sprite.texture, false);
    if (copy.angle != 0)
        return std::nullopt;
    return copy.dst;
}

// The sprite is read only where there is a texture, which implies that the image has one.
Rect SdlRenderer::imageRect(const Image& image, const SpriteTexture& sprite) {
    const Rect rect = image.node().localRect();
    return sprite.texture && image.preserveAspect ? fitAspect(rect, image.sprite->pixelSize) : rect;
}

void SdlRenderer::drawImage(const Image& image) {
    const SceneNode& node = image.node();
    // An empty rect would also divide by zero when the texture coordinates are worked out.
    if (node.localRect().size.x <= 0 || node.localRect().size.y <= 0 || image.color.a <= 0)
        return;
    // An image without a sprite goes on with a null texture and is drawn as a flat colour.
    const SpriteTexture sprite = image.sprite ? sprites_.get(*image.sprite) : SpriteTexture{};
    SDL_Texture* texture = sprite.texture;
    const Rect rect = imageRect(image, sprite);
    const float fill = image.fillMethod == FillMethod::None ? 1.0f : clamp01(image.fillAmount);
    if (fill <= 0)
        return;
    const Affine2 toScreen = screenTransform(node);
    switch (image.fillMethod) {
        case FillMethod::None:
            drawQuad(rect, rect, toScreen, texture, image.color, false, sprite.opaque);
            break;
        case FillMethod::Horizontal:
            // The cut part goes along with the full rect, so the texture is cropped, not squeezed:
            // a fill of 0.25 on a width of 200 draws the left 50 with the left quarter of the
            // texels.
            drawQuad({rect.min, {rect.size.x * fill, rect.size.y}}, rect, toScreen, texture,
                     image.color, false, sprite.opaque);
            break;
        case FillMethod::Vertical:
            // With y up, the fill rises from the bottom edge.
            drawQuad({rect.min, {rect.size.x, rect.size.y * fill}}, rect, toScreen, texture,
                     image.color, false, sprite.opaque);
            break;
        case FillMethod::Radial360:
            drawPolygon(radialFill(rect, fill), rect, toScreen, texture, image.color);
            break;
    }
}

void SdlRenderer::drawLabel(const TextLabel& label) {
    if (label.text.empty() || label.color.a <= 0)
        return;
    TTF_Font* font = text_.font(label.font, label.fontSize);
    if (!font)
        return;
    const Rect rect = label.node().localRect();
    const TextLayout layout = RichTextLayout::layout(
        label.text, label.color, rect.size.x,
        [&](const std::string& piece) { return text_.measure(font, piece); });
    const float lineSkip = static_cast<float>(TTF_FontLineSkip(font)) * label.lineSpacing;
    // The last line counts with its full height and the others with the line skip: three lines of
    // height 20 and skip 24 make 68. In a rect 100 high the top is then at 84, with 16 left above
    // and below. This relies on the layout having at least one line.
    const float blockHeight = static_cast<float>(TTF_FontHeight(font)) +
                              lineSkip * static_cast<float>(layout.lineWidths.size() - 1);
    // Lines sit centred in the rect, top to bottom.
    const float top = rect.min.y + (rect.size.y + blockHeight) * 0.5f;
    const Affine2 toScreen = screenTransform(label.node());
    // Whole-pixel positions keep glyphs sharp, but they help only text that the transform neither
    // turns nor scales.
    const bool snap = isPlainTranslation(toScreen);
    for (const PlacedRun& run : layout.runs) {
        if (run.color.a <= 0)
            continue;
        const RunTexture* texture = text_.run(font, run.text);
        if (!texture)
            continue;
        const float lineWidth = layout.lineWidths[static_cast<std::size_t>(run.line)];
        float x = rect.min.x;
        if (label.align == TextAlign::Center)
            x += (rect.size.x - lineWidth) * 0.5f;
        else if (label.align == TextAlign::Right)
            x += rect.size.x - lineWidth;
        x += run.x;
        // y runs up, so later lines have smaller values, and the quad hangs down from this line's
        // top.
        const float y1 = top - lineSkip * static_cast<float>(run.line);
        const Rect quad{{x, y1 - static_cast<float>(texture->height)},
                        {static_cast<float>(texture->width), static_cast<float>(texture->height)}};
        // The quad is both part and rect, so the whole texture is used; glyphs need blending,
        // hence not opaque.
        drawQuad(quad, quad, toScreen, texture->texture, run.color, snap, false);
    }
}

void SdlRenderer::drawQuad(const Rect& part, const Rect& rect, const Affine2& toScreen,
                           SDL_Texture* texture, Color color, bool snapToPixels, bool opaque) {
    const Vec2 lo = part.min;
    const Vec2 hi = part.max();
    if (!texture) {
        drawPolygon({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, rect, toScreen, nullptr, color);
        return;
    }
    // Textured quads are copies, turned and mirrored as the transform asks: exact on every
    // renderer, where textured triangles are not.
    Copy copy = placeCopy(part, rect, toScreen, texture, snapToPixels);
    // An unturned copy can be trimmed to what shows, and clipCopy() changes src and dst in place.
    // A turned one is drawn whole or left out.
    if (copy.angle == 0) {
        if (!clipCopy(copy.src, copy.dst, copy.mirrored, visible_))
            return;
    } else if (!turnedCopyMeets(copy.dst, visible_)) {
        return;
    }
    const SDL_Color tint = sdlColor(color);
    // These settings stay on the texture, and images of different colours may share it, so they
    // are set for each copy.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_SetTextureBlendMode(texture,
                            opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // The null centre makes SDL turn the copy about the middle of dst, the point that placeCopy()
    // positions.
    SDL_RenderCopyExF(renderer_, texture, &copy.src, &copy.dst, copy.angle, nullptr,
                      copy.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

SdlRenderer::Copy SdlRenderer::placeCopy(const Rect& part, const Rect& rect,
                                         const Affine2& toScreen, SDL_Texture* texture,
                                         bool snapToPixels) const {
    const Vec2 hi = part.max();
    // The axes are the images of the unit vectors, so their lengths are the scale factors even
    // when the node is turned.
    const Vec2 xAxis{toScreen.a, toScreen.b};
    const Vec2 yAxis{toScreen.c, toScreen.d};
    const Vec2 size =
        Vec2{part.size.x * xAxis.length(), part.size.y * yAxis.length()} * placement_.scale;
    // The centre is mapped, not a corner, because it is the one point that turning and mirroring
    // leave in place.
    Vec2 centre = toScreen.apply(part.min + part.size * 0.5f);
    centre.y = canvasSize_.y - centre.y;
    Vec2 topLeft = toTarget(centre) - size * 0.5f;
    if (snapToPixels)
        topLeft = {std::round(topLeft.x), std::round(topLeft.y)};
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Texture rows run down while y runs up, so v is flipped. The bottom quarter of a rect on a
    // texture 64 high gives v from 0.75 to 1, which is row 48 and height 16.
    const float u0 = (part.min.x - rect.min.x) / rect.size.x;
    const float u1 = (hi.x - rect.min.x) / rect.size.x;
    const float v0 = 1.0f - (hi.y - rect.min.y) / rect.size.y;
    const float v1 = 1.0f - (part.min.y - rect.min.y) / rect.size.y;
    const auto texel = [](float f, int n) {
        return static_cast<int>(std::lround(f * static_cast<float>(n)));
    };
    Copy copy;
    // Edges are rounded before they are subtracted, so neighbouring parts meet at the same texel;
    // a very thin part still gets one texel.
    copy.src = {texel(u0, tw), texel(v0, th), std::max(1, texel(u1, tw) - texel(u0, tw)),
                std::max(1, texel(v1, th) - texel(v0, th))};
    copy.dst = {topLeft.x, topLeft.y, size.x, size.y};
    // SDL turns clockwise for positive angles, the transform the other way: a quarter turn with a
    // = 0 and b = 1 becomes -90.
    copy.angle = -std::atan2(static_cast<double>(xAxis.y), static_cast<double>(xAxis.x)) * 180.0 /
                 3.14159265358979;
    // A negative determinant means a mirror image. Flipping left to right (a = -1, d = 1) gives an
    // angle of -180 with a vertical flip, which together make the same picture.
    copy.mirrored = toScreen.a * toScreen.d - toScreen.b * toScreen.c < 0;
    return copy;
}

// Draws a fan from the first point, so each later edge must be in plain reach of it: radialFill()
// puts the centre first, and a quad is convex.
void SdlRenderer::drawPolygon(const std::vector<Vec2>& points, const Rect& rect,
                              const Affine2& toScreen, SDL_Texture* texture, Color color) {
    if (points.size() < 3)
        return;
    const SDL_Color tint = sdlColor(color);
    if (texture) {
        // The tint travels with the vertices, so the texture's own colour goes back to neutral.
        // Without a texture the blend mode set in drawScene() applies.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // Clearing keeps the capacity, so the buffers are reused from one polygon to the next.
    vertices_.clear();
    indices_.clear();
    // The bounds start inside out, so the first point sets both ends.
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi = lo * -1.0f;
    for (const Vec2& p : points) {
        const Vec2 screen = toScreen.apply(p);
        const Vec2 target = toTarget({screen.x, canvasSize_.y - screen.y});
        lo = {std::min(lo.x, target.x), std::min(lo.y, target.y)};
        hi = {std::max(hi.x, target.x), std::max(hi.y, target.y)};
        const float u = (p.x - rect.min.x) / rect.size.x;
        const float v = 1.0f - (p.y - rect.min.y) / rect.size.y;
        vertices_.push_back({{target.x, target.y}, tint, {u, v}});
    }
    // Nothing to draw where the polygon lies wholly outside what shows of the canvas.
    if (hi.x <= visible_.x || hi.y <= visible_.y || lo.x >= visible_.x + visible_.w ||
        lo.y >= visible_.y + visible_.h)
        return;
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        indices_.push_back(0);
        indices_.push_back(static_cast<int>(i));
        indices_.push_back(static_cast<int>(i + 1));
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

}  // namespace dv
