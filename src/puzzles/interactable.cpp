#include "puzzles/interactable.h"

namespace dv {

DV_REGISTER_COMPONENT(Interactable);

}  // namespace dv
