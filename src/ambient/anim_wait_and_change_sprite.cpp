/*
 * Runs a countdown that changes the image's picture each time it falls below zero. The first frame
 * records the starting picture, completes the list for the list modes and calls Reset, which shows
 * a picture and sets the length of the phase it begins. From then on onFrame counts down and calls
 * Reset again. Reset is also an entry, so a call from outside cuts the current phase short.
 */
#include "ambient/anim_wait_and_change_sprite.h"

#include "ambient/blink_phase.h"
#include "platform/engine.h"
#include "puzzles/object_time_seed.h"

namespace dv {

void AnimWaitAndChangeSprite::describe(TypeBuilder<AnimWaitAndChangeSprite>& t) {
    t.field("img", &AnimWaitAndChangeSprite::img)
        .required()
        .field("sprite", &AnimWaitAndChangeSprite::sprite)
        .field("isSequenceSprite", &AnimWaitAndChangeSprite::isSequenceSprite)
        .field("isRandomSprite", &AnimWaitAndChangeSprite::isRandomSprite)
        .field("spriteMultiple", &AnimWaitAndChangeSprite::spriteMultiple)
        .field("waitFor", &AnimWaitAndChangeSprite::waitFor)
        .field("isBlink", &AnimWaitAndChangeSprite::isBlink)
        .field("isFixedSpeed", &AnimWaitAndChangeSprite::isFixedSpeed)
        .field("blinkMutiplierSpeed", &AnimWaitAndChangeSprite::blinkMutiplierSpeed)
        .field("waitTime", &AnimWaitAndChangeSprite::waitTime)
        .field("willBlink", &AnimWaitAndChangeSprite::willBlink)
        .entry("Reset", &AnimWaitAndChangeSprite::Reset)
        .entry("ChangeSprite", &AnimWaitAndChangeSprite::ChangeSprite);
}
DV_REGISTER_COMPONENT(AnimWaitAndChangeSprite);

void AnimWaitAndChangeSprite::show(const SpriteRef& picture) {
    if (Image* image = img.get())
        image->sprite = picture;
}

void AnimWaitAndChangeSprite::onFirstFrame() {
    // The starting picture has to be saved before Reset below, which may already replace it.
    if (const Image* image = img.get())
        oriSprite = image->sprite;
    changedSprite = sprite;
    if (isRandomSprite || isSequenceSprite) {
        spriteMultiple.push_back(oriSprite);
        spriteMultiple.push_back(sprite);
    }
    Reset();
}

void AnimWaitAndChangeSprite::onFrame() {
    waitTime -= engine().frameTime();
    if (waitTime < 0)
        Reset();
}

void AnimWaitAndChangeSprite::Reset() {
    if (isRandomSprite)
        ChangeRandomSprite();
    else if (isSequenceSprite)
        ChangeSequenceSprite();
    else
        show(switchSprite ? changedSprite : oriSprite);
    // Flipped after showing, so in two-picture mode the first Reset shows oriSprite if
    // switchSprite starts false, and the second shows changedSprite.
    switchSprite = !switchSprite;
    if (willBlink) {
        const float base = isFixedSpeed ? 1.0f : randomBlinkBase(engine().random());
        // A larger blinkMutiplierSpeed means a shorter blink: a fixed base of 1 less 0.8 leaves
        // 0.2 seconds.
        waitTime = base - blinkMutiplierSpeed;
        willBlink = false;
    } else {
        // With isBlink set, normal and blink phases alternate; without it each phase lasts
        // waitFor.
        willBlink = isBlink;
        waitTime = waitFor;
    }
}

void AnimWaitAndChangeSprite::ChangeRandomSprite() {
    if (spriteMultiple.empty())
        return;
    SeedWithObjectTime(node());
    // The result indexes the list unchecked, so the draw must stay below size().
    const int k = engine().random().range(0, static_cast<int>(spriteMultiple.size()));
    show(spriteMultiple[static_cast<std::size_t>(k)]);
}

void AnimWaitAndChangeSprite::ChangeSequenceSprite() {
    if (spriteMultiple.empty())
        return;
    // Advances before showing, so from sequence 0 the first picture is entry 1. With no content
    // entries the list is starting picture, alternative, and the alternative comes first.
    if (++sequence >= static_cast<std::int32_t>(spriteMultiple.size()))
        sequence = 0;
    show(spriteMultiple[static_cast<std::size_t>(sequence)]);
}

void AnimWaitAndChangeSprite::ChangeSprite(SpriteRef picture) {
    show(picture);
}

}  // namespace dv
