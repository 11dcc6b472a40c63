/*
 * Compares an image's sprite with the wanted one and, when they are equal, passes the request to
 * the puzzle through OnInteract. A missing image never matches, and without a puzzle a match has
 * no effect.
 */
#include "puzzles/active_match_element.h"

#include "puzzles/puzzle.h"

namespace dv {

void ActiveMatchElement::describe(TypeBuilder<ActiveMatchElement>& t) {
    describeActive(t);
    t.field("sprite", &ActiveMatchElement::sprite)
        .field("puzzleToInteract", &ActiveMatchElement::puzzleToInteract)
        .required()
        .entry("Match", &ActiveMatchElement::Match);
}
DV_REGISTER_COMPONENT(ActiveMatchElement);

void ActiveMatchElement::Match(const Ref<Image>& image) {
    const Image* img = image.get();
    if (!img || img->sprite != sprite)
        return;
    if (Puzzle* puzzle = puzzleToInteract.get())
        puzzle->OnInteract();
}

}  // namespace dv
