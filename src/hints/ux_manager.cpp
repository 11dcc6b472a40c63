#include "hints/ux_manager.h"

namespace dv {

DV_REGISTER_COMPONENT(UXManager);

}  // namespace dv
