/*
 * Carries out one action slot of a dialogue. It fires an event or shows a picture according to the
 * type, then saves a stamp with an optional achievement, then sets the companion's animation. The
 * steps do not depend on each other: a missing reference in the first is logged and the later ones
 * still run.
 */
#include "dialogue/dialogue_action.h"

#include "achievements/achievement_script.h"
#include "flow/player_manager.h"
#include "platform/debug_log.h"
#include "progress/save_load_manager.h"
#include "puzzles/puzzle_manager.h"

namespace dv {

void DialogueAction::describeFields(FieldList<DialogueAction>& l) {
    l.field("description", &DialogueAction::description);
    l.field("type", &DialogueAction::type);
    l.field("sprite", &DialogueAction::sprite);
    l.field("activeEvent", &DialogueAction::activeEvent);
    l.field("tamsaAnim", &DialogueAction::tamsaAnim);
    l.field("stampReward", &DialogueAction::stampReward);
    l.field("isAchievement", &DialogueAction::isAchievement);
}

void DialogueAction::Execute() const {
    const std::string what = description.empty() ? "" : " \"" + description + "\"";
    switch (type) {
        case Type::Event:
            if (Active* event = activeEvent.get())
                event->ShareActivate();
            else
                logError("DialogueAction" + what + ": an Event action without an activeEvent");
            break;
        case Type::Graphic:
            if (PlayerManager* player = PlayerManager::Instance(); player && sprite)
                player->ShowInvestigateImage(sprite);
            else
                logError("DialogueAction" + what +
                         ": a Graphic action needs a sprite and a player manager to show it");
            break;
        case Type::None:
            break;
    }
    // A value below 1 gives no stamp, and then isAchievement has no effect either.
    if (const int stamp = static_cast<int>(stampReward); stamp >= 1) {
        SaveLoadManager::SavePlayer(PlayerData::DataType::Stamps, stamp);
        if (isAchievement) {
            // The stamp number is cast straight to an achievement, so both enumerations must keep
            // the same numbering.
            AchievementScript::UnlockAchievement(
                static_cast<AchievementScript::AchievementName>(stamp));
            AchievementScript::GetStamps(stamp);
        }
    }
    // None leaves the companion's animation as it is, and no companion is needed then.
    if (tamsaAnim != Tamsa::Anim::None) {
        if (Tamsa* tamsa = PuzzleManager::Companion())
            tamsa->SetAnim(tamsaAnim);
        else
            logError("DialogueAction" + what + ": the companion animation \"" +
                     enumName(tamsaAnim) + "\" needs a puzzle chain with a companion");
    }
}

}  // namespace dv
