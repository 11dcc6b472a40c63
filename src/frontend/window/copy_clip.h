#pragma once

#include <SDL.h>

namespace dv {

/// Cuts the copy of `src` onto `dst` (unturned; mirrored top to bottom when `mirrored`) down to
/// the whole texels that reach into `area`, keeping the mapping between them as it was; false
/// when nothing of it shows.
bool clipCopy(SDL_Rect& src, SDL_FRect& dst, bool mirrored, const SDL_FRect& area);

/// Whether a copy onto `dst` turned about its centre may reach into `area`: its circle does.
bool turnedCopyMeets(const SDL_FRect& dst, const SDL_FRect& area);

/// What of `area` an opaque `cover` leaves showing, where that is a rect: `area` less the side
/// that `cover` spans from edge to edge, but for a pixel under the cover's edge; `area` itself
/// where the rest would not be a rect.
SDL_FRect uncovered(const SDL_FRect& area, const SDL_FRect& cover);

}  // namespace dv
