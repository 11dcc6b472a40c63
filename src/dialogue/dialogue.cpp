#include "dialogue/dialogue.h"

namespace dv {

DV_REGISTER_COMPONENT(Dialogue);

}  // namespace dv
