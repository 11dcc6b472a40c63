#include "puzzles/puzzle_manager.h"

namespace dv {

DV_REGISTER_COMPONENT(PuzzleManager);

}  // namespace dv
