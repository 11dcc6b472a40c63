#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/graphic.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/scene_node.h"
#include "puzzles/active.h"

namespace dv {

/// Changes an image's sprite: a tap switches to an alternative that reverts by itself, a cycle
/// steps through a list, and a puzzle puts either into its puzzle state.
class ActiveSprite : public Active {
public:
    static constexpr const char* typeName = "ActiveSprite";
    static void describe(TypeBuilder<ActiveSprite>& t);

    Ref<Image> img;
    /// The image's sprite at creation.
    SpriteRef spriteOri;
    /// The alternative sprite (switch mode), or the sprite the puzzle adds to the cycle
    /// (sequence mode).
    SpriteRef spriteToChange;
    /// Sequence mode: the puzzle state adds spriteToChange to the cycle instead of showing it.
    bool isSequential = false;
    /// The cycle stepped by NextSprite.
    std::vector<SpriteRef> sprites;
    /// A NextSprite call also starts the automatic cycle.
    bool isLoopSprite = false;
    /// Where itemToSend goes while the alternative sprite shows.
    Ref<SceneNode> sendToPos;
    Ref<SceneNode> itemToSend;
    Vec2 oriPos;
    int spriteInt = 0;
    bool loop = false;
    /// The alternative sprite is showing.
    bool changeSprite = false;
    /// Seconds after which a switched sprite switches back.
    float hasTimer = 2;
    RoutineHandle WaitAndResetCO;
    /// Seconds since the last automatic step.
    float t = 1;
    /// Interval of the automatic cycle, seconds.
    float timeToWait = 1;

    void onCreate() override;
    void onFrame() override;
    void BulkActivate() override { NextSprite(); }

    /// The tap: to the alternative sprite and back.
    void SwitchSprite();
    void NextSprite();
    void ActivateLoop(bool b, float waitTime);
    /// The owning puzzle became active.
    void ActiveState();
    /// The owning puzzle was reset.
    void ResetState();

private:
    Routine WaitAndReset();
    void show(const SpriteRef& sprite);
};

}  // namespace dv
