/*
 * Exposes the two lists of clue texts as content fields.
 */
#include "dialogue/clue.h"

namespace dv {

void Clue::describe(TypeBuilder<Clue>& t) {
    t.field("enClue", &Clue::enClue).field("cnClue", &Clue::cnClue);
}
DV_REGISTER_COMPONENT(Clue);

}  // namespace dv
