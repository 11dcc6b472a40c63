/*
 * Changes the sprite of one image, either between two sprites or along a list. SwitchSprite
 * toggles between spriteOri and spriteToChange and uses a routine to toggle back after hasTimer
 * seconds. NextSprite steps through sprites, by direct call or from onFrame while loop is set.
 * ActiveState and ResetState put the alternative sprite in and take it out, and isSequential
 * decides whether that means editing the list or showing it directly. onCreate must run first,
 * because the return paths restore the sprite and position it stores.
 */
#include "puzzles/active_sprite.h"

#include <algorithm>

#include "camera/camera_control.h"
#include "platform/engine.h"

namespace dv {

void ActiveSprite::describe(TypeBuilder<ActiveSprite>& t) {
    describeActive(t);
    t.field("img", &ActiveSprite::img)
        .required()
        .field("spriteToChange", &ActiveSprite::spriteToChange)
        .field("isSequential", &ActiveSprite::isSequential)
        .field("sprites", &ActiveSprite::sprites)
        .field("isLoopSprite", &ActiveSprite::isLoopSprite)
        .field("sendToPos", &ActiveSprite::sendToPos)
        .field("itemToSend", &ActiveSprite::itemToSend)
        .entry("SwitchSprite", &ActiveSprite::SwitchSprite)
        .entry("NextSprite", &ActiveSprite::NextSprite)
        .entry("ActiveState", &ActiveSprite::ActiveState)
        .entry("ResetState", &ActiveSprite::ResetState);
}
DV_REGISTER_COMPONENT(ActiveSprite);

void ActiveSprite::show(const SpriteRef& sprite) {
    if (Image* image = img.get())
        image->sprite = sprite;
}

void ActiveSprite::onCreate() {
    if (const Image* image = img.get())
        spriteOri = image->sprite;
    spriteInt = 0;
    if (const SceneNode* item = itemToSend.get())
        oriPos = item->localPosition;
    // Runs after spriteOri is stored, since the reset shows that sprite; in sequence mode it also
    // keeps spriteToChange out of the list until ActiveState adds it.
    ResetState();
}

void ActiveSprite::ResetState() {
    if (!spriteToChange && !isSequential)
        return;
    show(spriteOri);
    if (isSequential) {
        if (auto it = std::find(sprites.begin(), sprites.end(), spriteToChange);
            it != sprites.end())
            sprites.erase(it);
    }
}

void ActiveSprite::ActiveState() {
    if (Image* image = img.get())
        image->enabled = true;
    if (isSequential) {
        // The search keeps a repeated activation from adding the sprite twice.
        if (spriteToChange &&
            std::find(sprites.begin(), sprites.end(), spriteToChange) == sprites.end())
            sprites.push_back(spriteToChange);
    } else if (spriteToChange) {
        show(spriteToChange);
    }
}

void ActiveSprite::NextSprite() {
    if (isLoopSprite)
        loop = true;
    if (sprites.empty())
        return;
    // The cycle shrinks when a puzzle reset takes its sprite out again.
    if (spriteInt >= static_cast<int>(sprites.size()))
        spriteInt = 0;
    show(sprites[static_cast<std::size_t>(spriteInt)]);
    if (++spriteInt >= static_cast<int>(sprites.size()))
        spriteInt = 0;
}

void ActiveSprite::ActivateLoop(bool b, float waitTime) {
    timeToWait = waitTime;
    loop = b;
}

void ActiveSprite::onFrame() {
    if (!loop)
        return;
    t += engine().frameTime();
    // t starts at 1, so with the default interval of 1 the first frame that adds time already
    // steps; later steps need a full interval.
    if (t > timeToWait) {
        NextSprite();
        t = 0;
    }
}

void ActiveSprite::SwitchSprite() {
    if (!spriteToChange || CameraControl::isCineMode())
        return;
    changeSprite = !changeSprite;
    stopRoutine(WaitAndResetCO);
    WaitAndResetCO = {};
    SceneNode* item = itemToSend.get();
    if (changeSprite) {
        show(spriteToChange);
        if (const SceneNode* to = sendToPos.get(); item && to)
            item->setWorldPosition(to->worldPosition());
        WaitAndResetCO = startRoutine(WaitAndReset());
    } else {
        show(spriteOri);
        if (item)
            item->localPosition = oriPos;
    }
}

Routine ActiveSprite::WaitAndReset() {
    co_await Seconds{hasTimer};
    // The handle is cleared before SwitchSprite, which stops whatever routine it names; otherwise
    // this routine would ask for its own stop midway.
    WaitAndResetCO = {};
    SwitchSprite();
}

}  // namespace dv
