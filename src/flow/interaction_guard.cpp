/*
 * Joins the blocking states into one answer; a press that began during a dialogue stays refused
 * even after that dialogue has ended.
 */
#include "flow/interaction_guard.h"

#include "camera/camera_control.h"
#include "dialogue/dialogue_manager.h"
#include "flow/scene_manager.h"
#include "menu/menu_manager.h"

namespace dv {

bool InteractionAllowed() {
    return !DialogueManager::InDialogue() && !DialogueManager::PressBeganInDialogue() &&
           SceneManager::IsGameScene() && !CameraControl::isCineMode() &&
           !MenuManager::IsInGameMenuOpened();
}

}  // namespace dv
