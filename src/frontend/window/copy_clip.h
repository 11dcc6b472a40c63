#pragma once

#include <SDL.h>

namespace dv {

/// Cuts the copy of `src` onto `dst` (unturned; mirrored top to bottom when `mirrored`) down to
/// the whole texels that reach into `area`, keeping the mapping between them as it was; false
/// when nothing of it shows.
bool clipCopy(SDL_Rect& src, SDL_FRect& dst, bool mirrored, const SDL_FRect& area);

/// Whether a copy onto `dst` turned about its centre may reach into `area`: its circle does.
bool turnedCopyMeets(const SDL_FRect& dst, const SDL_FRect& area);

}  // namespace dv
