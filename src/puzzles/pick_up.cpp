/*
 * Lets an item be dragged onto a target and pays out once when it lands there. The trigger
 * callbacks record the touched area in hitTr and collided, IsDragged compares hitTr with dropPos
 * when the drag ends, and a match runs Solve. Otherwise onFrame, which also moves the item to the
 * pointer during a drag, brings it back to oriPos after a short wait. Once isSolved is set,
 * neither drags nor frames move the item any more.
 */
#include "puzzles/pick_up.h"

#include "achievements/achievement_script.h"
#include "audio/audio_manager.h"
#include "dialogue/active_dialogue.h"
#include "flow/interaction_guard.h"
#include "flow/scene_manager.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/ui_geometry.h"
#include "progress/save_load_manager.h"

namespace dv {

void PickUp::describe(TypeBuilder<PickUp>& t) {
    t.field("rt", &PickUp::rt)
        .required()
        .field("dropPos", &PickUp::dropPos)
        .field("enableGO", &PickUp::enableGO)
        .field("endUX", &PickUp::endUX)
        .field("disableGO", &PickUp::disableGO)
        .field("enableGOs", &PickUp::enableGOs)
        .field("relocate", &PickUp::relocate)
        .field("stampReward", &PickUp::stampReward)
        .field("changeDialogue", &PickUp::changeDialogue)
        .field("activeScripts", &PickUp::activeScripts)
        .field("isAchievement", &PickUp::isAchievement)
        .entry("IsDragged", &PickUp::IsDragged);
}
DV_REGISTER_COMPONENT(PickUp);

namespace {
void show(const std::vector<Ref<SceneNode>>& nodes, bool active) {
    for (const auto& go : nodes) {
        if (SceneNode* n = go.get())
            n->setActive(active);
    }
}
}  // namespace

void PickUp::onCreate() {
    if (const SceneNode* item = rt.get())
        oriPos = item->localPosition;
}

void PickUp::onTriggerEnter(SceneNode& other) {
    collided = true;
    hitTr = &other;
}

void PickUp::onTriggerLeave(SceneNode& other) {
    collided = false;
    hitTr = &other;
}

void PickUp::IsDragged(bool b) {
    // Whatever becomes of the drop, the finger is the camera's again.
    if (!b && statics.draggedNow.get() == this)
        statics.draggedNow = nullptr;
    if (!InteractionAllowed() || isSolved)
        return;
    isDragged = b;
    if (b) {
        statics.draggedNow = this;
        // Arms the puff and the pause that ReturnHome uses up if this drag ends off the target.
        showUX = true;
        waitTime = 0.25f;
        return;
    }
    // Leaving the target and dropping in one frame still counts: hitTr names the target until
    // the next frame's step clears it.
    if (dropPos && hitTr == dropPos)
        Solve();
}

void PickUp::Solve() {
    // Set first, so that onFrame no longer pulls the item home and further drags are refused.
    isSolved = true;
    UXManager::ShowUX(&node(), UXManager::Type::star, false, false, 0);
    const int stamp = static_cast<int>(stampReward);
    if (isAchievement) {
        AchievementScript::UnlockAchievement(
            static_cast<AchievementScript::AchievementName>(stamp));
        AchievementScript::GetStamps(stamp);
    }
    SaveLoadManager::SavePlayer(PlayerData::DataType::Stamps, stamp);
    if (AudioManager* audio = AudioManager::statics.instance.get())
        audio->PlayClip(AudioManager::SFXType::Quest, 0, false);
    // enableGO is activated before the effect is shown on it, and it is also the item's new parent
    // below; without it neither the effect nor the move happens.
    SceneNode* enable = enableGO.get();
    if (enable) {
        enable->setActive(true);
        if (endUX != UXManager::Type::None)
            UXManager::ShowUX(enable, endUX, false, false, 0);
    }
    show(disableGO, false);
    show(enableGOs, true);
    if (SceneNode* item = rt.get(); relocate && enable && item) {
        item->setParent(enable, true);
        item->localPosition = {0, 0};
        item->localScale = {1, 1};
    }
    for (const auto& d : changeDialogue) {
        if (ActiveDialogue* dialogue = d.get()) {
            dialogue->SwitchDialogue();
            dialogue->RunDialogue();
        }
    }
    for (const auto& script : activeScripts) {
        if (Active* a = script.get())
            a->BulkActivate();
    }
}

void PickUp::onFrame() {
    if (!InteractionAllowed() || isSolved)
        return;
    // Forgets an area once it has been left, so that a later drop elsewhere does not count as a
    // hit.
    if (!collided)
        hitTr = nullptr;
    SceneNode* item = rt.get();
    if (!item)
        return;
    if (!SceneManager::IsStartScene() && isDragged) {
        FollowPointer(*item);
        return;
    }
    // Home is an anchored position, so it is compared with the anchored position.
    const Vec2 away = item->localPosition - oriPos;
    // Squared lengths avoid a root: 1e-10 stands for a distance of 0.00001 units, below which the
    // item counts as home.
    if (away.x * away.x + away.y * away.y >= 1e-10f)
        ReturnHome(*item);
}

void PickUp::FollowPointer(SceneNode& item) {
    const Vec2 screen = engine().input().pointerPosition() + vUp;
    if (const SceneNode* parent = item.parent()) {
        // A local position is relative to the parent, so the screen point goes through the inverse
        // of the parent's screen transform.
        item.localPosition = screenTransform(*parent).inverse().apply(screen);
    } else if (const Camera* camera = engine().mainCamera()) {
        item.localPosition = camera->screenToWorld(screen);
    }
}

void PickUp::ReturnHome(SceneNode& item) {
    hitTr = nullptr;
    if (showUX) {
        UXManager::ShowUX(&node(), UXManager::Type::smoke, false, false, 0);
        showUX = false;
    }
    // With frames of 0.1 s, 0.25 falls to 0.15, 0.05 and -0.05, and the fourth call puts the item
    // home in one jump.
    if (waitTime > 0)
        waitTime -= engine().frameTime();
    else
        item.localPosition = oriPos;
}

}  // namespace dv
