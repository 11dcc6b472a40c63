#pragma once

#include "achievements/postcard_achievement.h"
#include "platform/animation_controller.h"
#include "platform/assets.h"
#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/graphic.h"
#include "platform/scene_node.h"

namespace dv {

/// The heads-up layer of play and the one controller that outlives a reload of the main scene:
/// it loads the saved progress once per program, owns the loading indicator, the hold-to-skip
/// circle, the tap-now prompt and the investigate picture, holds the anchors of the dialogue
/// box, the tutorial hints and the letterbox bars, and runs each gesture tutorial once per
/// saved game.
class PlayerManager : public Component {
public:
    static constexpr const char* typeName = "PlayerManager";
    static void describe(TypeBuilder<PlayerManager>& t);

    /// Values 0..2 index the saved tutorial flags.
    enum class Tutorial { None = -1, Move = 0, ZoomOut = 1, Tap = 2 };

    /// What lives for the whole program, with its values at program start; `statics = {}`
    /// starts it over.
    struct Statics {
        Ref<SceneNode> loadGOStatic;
        /// The player has skipped the current end scene.
        bool skipScene = false;

    private:
        friend class PlayerManager;
        friend struct ProgramStatics;
        Ref<PlayerManager> instance;
        bool exitGame = false;
        bool resetGame = false;
    };
    static Statics statics;

    Ref<Image> uiImage;
    bool showInvestigateImage = false;
    Ref<SceneNode> dialoguePos;
    Ref<SceneNode> tutPos;
    Ref<SceneNode> cinematicBarUp;
    Ref<SceneNode> cinematicBarDown;
    Ref<SceneNode> loadGO;

    Ref<SceneNode> skipGO;
    Ref<Image> skipCircleImg;
    Ref<SceneNode> tapNowGO;
    Ref<PostcardAchievement> postcardAchievement;
    /// Hold time left once the skip circle is full.
    float skipWaitTime = 0.5f;
    bool initiate = false;

    /// The persistent controller; looked up in the loaded scenes when missing.
    [[nodiscard]] static PlayerManager* Instance();
    /// Hides the overlays and refreshes the postcard after a reload of the main scene.
    void Initiate();
    void CheckPostCard();
    /// Whether the tutorial has been shown in this saved game.
    [[nodiscard]] bool CheckTutorial(Tutorial tutType) const;
    /// Shows the tutorial's hint once per saved game, dims the game and holds dialogues.
    void RunTutorial(Tutorial tutType);
    /// Shows or hides the loading indicator.
    static void Loading(bool b);
    void ShowTapNow(bool b = true);
    void ShowInvestigateImage(SpriteRef imgSprite);
    void SetInvestigateImage(SpriteRef imgSprite, bool b);
    /// Hides the investigate picture at a press that begins this frame.
    void HideInvestigateImage();
    [[nodiscard]] bool IsInvestigating() const { return showInvestigateImage; }
    /// One frame of hold-to-skip while the end scene is current.
    void SkipScene();
    void Skip(bool b);

    [[nodiscard]] static bool IsExitGame() { return statics.exitGame; }
    static void SetExitGame(bool b) { statics.exitGame = b; }
    [[nodiscard]] static bool IsResetGame() { return statics.resetGame; }
    static void SetResetGame(bool b) { statics.resetGame = b; }

    /// Clears every trigger of the controller, leaving its other parameters alone.
    static void ResetAllAnimatorTriggers(AnimationController& animator);

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    static void setActive(const Ref<SceneNode>& n, bool b);
    void hideOverlays();
};

inline PlayerManager::Statics PlayerManager::statics;

DV_ENUM_NAMES(PlayerManager::Tutorial, {"None", PlayerManager::Tutorial::None},
              {"Move", PlayerManager::Tutorial::Move},
              {"ZoomOut", PlayerManager::Tutorial::ZoomOut}, {"Tap", PlayerManager::Tutorial::Tap});

}  // namespace dv
