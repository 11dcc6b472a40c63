#pragma once

#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/scene_node.h"

namespace dv {

/// The in-game menu and settings. It owns the fact "the in-game menu is open"; its screens
/// and settings arrive with the menu itself.
class MenuManager : public Component {
public:
    static constexpr const char* typeName = "MenuManager";
    static void describe(TypeBuilder<MenuManager>& t) { t.field("inGameMenu", &MenuManager::inGameMenu); }

    Ref<SceneNode> inGameMenu;

    [[nodiscard]] static bool IsInGameMenuOpened() { return openedInGameMenu; }

    void onCreate() override { openedInGameMenu = false; }

private:
    friend struct ProgramStatics;
    static inline bool openedInGameMenu = false;
};

}  // namespace dv
