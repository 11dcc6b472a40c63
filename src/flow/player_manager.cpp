/*
 * Keeps a single controller alive across scene reloads and drives the overlays drawn over play.
 * onCreate either claims the static instance and loads the progress, or hands over to the first
 * controller and destroys the newcomer. onFirstFrame then hides the overlays and moves them beside
 * the dialogue anchor and the upper bar. Tutorials are gated by the saved flags, while onFrame
 * closes the picture and the tap prompt at a press. SkipScene relies on its caller for each step
 * and reports a finished hold through statics.skipScene.
 */
#include "flow/player_manager.h"

#include "dialogue/dialogue_manager.h"
#include "flow/scene_manager.h"
#include "hints/ux_manager.h"
#include "platform/engine.h"
#include "progress/save_load_manager.h"

namespace dv {

void PlayerManager::describe(TypeBuilder<PlayerManager>& t) {
    t.field("uiImage", &PlayerManager::uiImage)
        .field("dialoguePos", &PlayerManager::dialoguePos)
        .field("tutPos", &PlayerManager::tutPos)
        .field("cinematicBarUp", &PlayerManager::cinematicBarUp)
        .field("cinematicBarDown", &PlayerManager::cinematicBarDown)
        .field("loadGO", &PlayerManager::loadGO)
        .field("skipGO", &PlayerManager::skipGO)
        .field("skipCircleImg", &PlayerManager::skipCircleImg)
        .field("tapNowGO", &PlayerManager::tapNowGO)
        .field("postcardAchievement", &PlayerManager::postcardAchievement)
        .entry("Skip", &PlayerManager::Skip)
        .entry("ShowTapNow", &PlayerManager::ShowTapNow)
        .entry("ShowInvestigateImage", &PlayerManager::ShowInvestigateImage);
}
DV_REGISTER_COMPONENT(PlayerManager);

namespace {

// None is -1, which would turn into a huge index when cast to std::size_t, so both tutorial
// methods filter through here before touching the saved flags.
bool validTutorial(PlayerManager::Tutorial t) {
    return t == PlayerManager::Tutorial::Move || t == PlayerManager::Tutorial::ZoomOut ||
           t == PlayerManager::Tutorial::Tap;
}

// Move falls to the default; None does not get this far, because RunTutorial rejects it first.
UXManager::Type hintOf(PlayerManager::Tutorial t) {
    switch (t) {
        case PlayerManager::Tutorial::Tap:
            return UXManager::Type::oneTap;
        case PlayerManager::Tutorial::ZoomOut:
            return UXManager::Type::twoTap;
        default:
            return UXManager::Type::moveAround;
    }
}

}  // namespace

// A found controller is cached in the statics, so the search runs only while the reference is
// empty. The result is null without an engine or a controller.
PlayerManager* PlayerManager::Instance() {
    if (!statics.instance) {
        if (Engine* engine = Engine::currentOrNull())
            statics.instance = engine->findComponent<PlayerManager>();
    }
    return statics.instance.get();
}

void PlayerManager::setActive(const Ref<SceneNode>& n, bool b) {
    if (SceneNode* node = n.get())
        node->setActive(b);
}

// Being static, this goes through the reference onCreate stored, not through a controller's own
// loadGO.
void PlayerManager::Loading(bool b) {
    setActive(statics.loadGOStatic, b);
}

// Shared by the first frame and by Initiate after a reload, and it refreshes the postcard as well
// as hiding things.
void PlayerManager::hideOverlays() {
    setActive(skipGO, false);
    Loading(false);
    setActive(tapNowGO, false);
    CheckPostCard();
}

void PlayerManager::Initiate() {
    hideOverlays();
}

void PlayerManager::CheckPostCard() {
    if (!postcardAchievement)
        postcardAchievement = engine().findComponent<PostcardAchievement>();
    if (PostcardAchievement* postcard = postcardAchievement.get())
        postcard->CheckStamps();
}

bool PlayerManager::CheckTutorial(Tutorial tutType) const {
    if (!validTutorial(tutType)) {
        logError("PlayerManager: no tutorial \"" + std::string(enumName(tutType)) +
                 "\" (Move, ZoomOut or Tap)");
        return false;
    }
    const PlayerData* data = SaveLoadManager::statics.latestData.get();
    // With no progress loaded the tutorial counts as not yet shown.
    return data && data->tutorial[static_cast<std::size_t>(tutType)];
}

void PlayerManager::RunTutorial(Tutorial tutType) {
    if (!validTutorial(tutType)) {
        logError("PlayerManager: cannot run tutorial \"" + std::string(enumName(tutType)) +
                 "\" (Move, ZoomOut or Tap)");
        return;
    }
    if (CheckTutorial(tutType))
        return;
    UXManager::ShowUX(tutPos.get(), hintOf(tutType), true, false, 0);
    SceneManager::SetBlank(0.25f);
    // Saved as shown now, before the player has answered it: a quit during the hint does not
    // bring it back.
    SaveLoadManager::SavePlayer(PlayerData::DataType::Tutorial, static_cast<int>(tutType));
    // Turns DialogueManager::InDialogue() true, so InteractionAllowed() refuses scene taps until
    // SetTutorial(false) is called.
    DialogueManager::SetTutorial(true);
}

void PlayerManager::ShowTapNow(bool b) {
    setActive(tapNowGO, b);
}

void PlayerManager::ShowInvestigateImage(SpriteRef imgSprite) {
    SetInvestigateImage(std::move(imgSprite), true);
    // This flag makes onFrame watch for the closing press; SetInvestigateImage alone shows a
    // picture without that.
    showInvestigateImage = true;
}

void PlayerManager::SetInvestigateImage(SpriteRef imgSprite, bool b) {
    Image* image = uiImage.get();
    if (!image) {
        logError("PlayerManager on " + node().path() + ": no uiImage for the investigate picture");
        return;
    }
    image->enabled = b;
    image->sprite = std::move(imgSprite);
    // Sized after the sprite is assigned, so that the size follows the new picture.
    image->setNativeSize();
}

void PlayerManager::HideInvestigateImage() {
    if (!engine().input().pressed(0))
        return;
    SetInvestigateImage(nullptr, false);
    showInvestigateImage = false;
}

// The circle fills at 2 per second: a frame of 0.02 s adds 0.04, so it is full after about 25
// frames, or half a second. Only then does skipWaitTime run down, and the skip counts once it
// reaches zero.
void PlayerManager::SkipScene() {
    // Once set, the skip stays latched until a controller's onCreate clears it.
    if (statics.skipScene)
        return;
    Image* circle = skipCircleImg.get();
    if (engine().input().held(0)) {
        setActive(skipGO, true);
        if (circle)
            circle->fillAmount += 2 * engine().frameTime();
        if (!circle || circle->fillAmount < 1)
            return;
        skipWaitTime -= engine().frameTime();
        if (skipWaitTime > 0)
            return;
        statics.skipScene = true;
    }
    // Reached both when the press is released and when the hold completes. Either way progress
    // starts over, and the next wait after a full circle is one second.
    setActive(skipGO, false);
    if (circle)
        circle->fillAmount = 0;
    skipWaitTime = 1;
}

void PlayerManager::Skip(bool b) {
    setActive(skipGO, b);
}

void PlayerManager::ResetAllAnimatorTriggers(AnimationController& animator) {
    for (const AnimParam& p : animator.parameters()) {
        if (p.type == AnimParamType::Trigger)
            animator.resetTrigger(p.name);
    }
}

void PlayerManager::onCreate() {
    // Cleared before the duplicate check, so a reload of the main scene rearms skipping even
    // though the new controller is then destroyed.
    statics.skipScene = false;
    // No music request here: every load of the main scene starts on the audio manager's own
    // starting music, the menu's, and the end scene's music must not replace it.
    // Instance() may have found this controller already, when another component's creation hook
    // asked for it first; it is still the first controller and loads the progress.
    if (!statics.instance || statics.instance.get() == this) {
        statics.instance = this;
        SaveLoadManager::statics.gameStartTime = SaveLoadManager::nowUtc();
        SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
    } else if (statics.instance.get() != this) {
        // The main scene was reloaded: the first controller carries on with its own overlays.
        statics.instance->Initiate();
        for (SceneNode* own : {skipGO.get(), loadGO.get(), tapNowGO.get()}) {
            if (own)
                engine().destroy(own);
        }
        engine().destroy(&node());
        return;
    }
    // Only the surviving controller gets here. A duplicate returns earlier, because its loadGO is
    // being destroyed and must not replace the indicator that Loading() switches.
    statics.loadGOStatic = loadGO;
    if (node().parent()) {
        logError("PlayerManager on " + node().path() +
                 ": must sit on a root node to outlive a reload of the scene");
        return;
    }
    engine().keepAcrossLoads(&node());
}

void PlayerManager::onFirstFrame() {
    if (Image* image = uiImage.get()) {
        if (SceneNode* anchor = dialoguePos.get(); anchor && anchor->parent())
            image->node().setParent(anchor->parent(), true);
        // The picture waits hidden until a dialogue line shows it.
        if (!showInvestigateImage)
            image->enabled = false;
    }
    hideOverlays();
    // The flag is set even when there is no upper bar to follow, so the move is tried once and the
    // overlays otherwise stay where they are.
    if (!initiate) {
        if (SceneNode* anchor = cinematicBarUp.get(); anchor && anchor->parent()) {
            for (SceneNode* overlay : {skipGO.get(), loadGO.get(), tapNowGO.get()}) {
                if (overlay)
                    overlay->setParent(anchor->parent(), true);
            }
        }
        initiate = true;
    }
}

void PlayerManager::onFrame() {
    if (showInvestigateImage)
        HideInvestigateImage();
    // Reads the same press as the picture check above, so one tap can close both.
    if (SceneNode* tapNow = tapNowGO.get();
        tapNow && tapNow->activeInHierarchy() && engine().input().pressed(0))
        tapNow->setActive(false);
}

}  // namespace dv
