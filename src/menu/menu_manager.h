#pragma once

#include <string>

#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/scene_node.h"

namespace dv {

/// The in-game menu and settings. It owns the fact "the in-game menu is open"; its screens
/// and settings arrive with the menu itself.
class MenuManager : public Component {
public:
    static constexpr const char* typeName = "MenuManager";
    static void describe(TypeBuilder<MenuManager>& t) {
        t.field("inGameMenu", &MenuManager::inGameMenu);
    }

    Ref<SceneNode> inGameMenu;

    /// The tutorial hint texts in the current language; filled with the localised texts.
    static inline std::string tutTapDescription;
    static inline std::string tutZoomDescription;
    static inline std::string tutMoveDescription;

    [[nodiscard]] static bool IsInGameMenuOpened() { return openedInGameMenu; }

    void onCreate() override { openedInGameMenu = false; }

private:
    friend struct ProgramStatics;
    static inline bool openedInGameMenu = false;
};

}  // namespace dv
