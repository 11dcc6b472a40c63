/*
 * Rectangle arithmetic for drawing less: cutting a scaled copy down to its visible part, testing
 * whether a rotated copy can touch an area, and shrinking an area by what an opaque-edged cover
 * hides. The functions keep no state, and their answers err towards drawing slightly too much.
 */
#include "frontend/window/copy_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dv {

bool clipCopy(SDL_Rect& src, SDL_FRect& dst, bool mirrored, const SDL_FRect& area) {
    const float left = std::max(dst.x, area.x);
    const float right = std::min(dst.x + dst.w, area.x + area.w);
    const float top = std::max(dst.y, area.y);
    const float bottom = std::min(dst.y + dst.h, area.y + area.h);
    if (right <= left || bottom <= top)
        return false;
    // Fully visible copies keep their exact rectangles, with no rounding from the steps below.
    if (left == dst.x && right == dst.x + dst.w && top == dst.y && bottom == dst.y + dst.h)
        return true;
    const float kx = static_cast<float>(src.w) / dst.w;
    const float ky = static_cast<float>(src.h) / dst.h;
    // The texels under the visible part, along each axis, from the start of `src`.
    const auto texels = [](float from, float to, float k, int n) {
        // Rounds outwards to whole texels and keeps at least one. With 10 texels over 40 pixels, k
        // is 0.25; a visible part from 10 to 30 gives 2.5 and 7.5, so texels 2 to 8.
        const int first = std::clamp(static_cast<int>(std::floor(from * k)), 0, n - 1);
        const int last = std::clamp(static_cast<int>(std::ceil(to * k)), first + 1, n);
        return std::pair{first, last};
    };
    const auto [x0, x1] = texels(left - dst.x, right - dst.x, kx, src.w);
    // Mirrored, the bottom of the copy shows the top of the source.
    const float fromTop = mirrored ? dst.y + dst.h - bottom : top - dst.y;
    const float toBottom = mirrored ? dst.y + dst.h - top : bottom - dst.y;
    const auto [y0, y1] = texels(fromTop, toBottom, ky, src.h);
    const SDL_FRect whole = dst;
    // The target is rebuilt from the whole texels so that the scale stays the same. In that
    // example it runs from 8 to 32, a little beyond the visible 10 to 30.
    dst.x = whole.x + static_cast<float>(x0) / kx;
    dst.w = static_cast<float>(x1 - x0) / kx;
    dst.y = mirrored ? whole.y + whole.h - static_cast<float>(y1) / ky
                     : whole.y + static_cast<float>(y0) / ky;
    dst.h = static_cast<float>(y1 - y0) / ky;
    src = {src.x + x0, src.y + y0, x1 - x0, y1 - y0};
    return true;
}

bool turnedCopyMeets(const SDL_FRect& dst, const SDL_FRect& area) {
    // The circle through the corners holds the copy at any angle about its centre. A copy near a
    // corner of the area may pass without touching it, but none that touches is refused.
    const float radius = 0.5f * std::hypot(dst.w, dst.h);
    const float cx = dst.x + dst.w * 0.5f;
    const float cy = dst.y + dst.h * 0.5f;
    return cx + radius > area.x && cx - radius < area.x + area.w && cy + radius > area.y &&
           cy - radius < area.y + area.h;
}

SDL_FRect uncovered(const SDL_FRect& area, const SDL_FRect& cover) {
    float left = area.x;
    float top = area.y;
    float right = area.x + area.w;
    float bottom = area.y + area.h;
    const float coverRight = cover.x + cover.w;
    const float coverBottom = cover.y + cover.h;
    // A pixel under each edge of the cover stays showing, so that no rounding opens a seam.
    if (cover.x <= left && coverRight >= right) {
        // Only a cover spanning the full width can shorten the height, since the rest must remain
        // a rectangle. For an area from 0 to 100 and a cover from 0 to 40, top becomes 39.
        if (cover.y <= top)
            top = std::max(top, coverBottom - 1);
        else if (coverBottom >= bottom)
            bottom = std::min(bottom, cover.y + 1);
    }
    if (cover.y <= top && coverBottom >= bottom) {
        if (cover.x <= left)
            left = std::max(left, coverRight - 1);
        else if (coverRight >= right)
            right = std::min(right, cover.x + 1);
    }
    // A cover reaching well past the far edge would make a size negative, so it is held at zero.
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

}  // namespace dv
