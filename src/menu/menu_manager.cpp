#include "menu/menu_manager.h"

namespace dv {

DV_REGISTER_COMPONENT(MenuManager);

}  // namespace dv
