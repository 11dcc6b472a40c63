#pragma once

#include "platform/assets.h"
#include "platform/graphic.h"
#include "puzzles/active.h"

namespace dv {

class Puzzle;

/// Solves a puzzle when an image shows the wanted sprite.
class ActiveMatchElement : public Active {
public:
    static constexpr const char* typeName = "ActiveMatchElement";
    static void describe(TypeBuilder<ActiveMatchElement>& t);

    SpriteRef sprite;
    Ref<Puzzle> puzzleToInteract;

    /// Makes the solve request when `image` shows `sprite` (two absent sprites match).
    void Match(const Ref<Image>& image);
};

}  // namespace dv
