#pragma once

#include <cstdint>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/component_type.h"
#include "platform/graphic.h"

namespace dv {

/// Swaps an image's picture on a timer: two pictures in turn, or a list stepped through or drawn
/// from at random, with an optional short blink phase after every normal phase.
class AnimWaitAndChangeSprite : public Component {
public:
    static constexpr const char* typeName = "AnimWaitAndChangeSprite";
    static void describe(TypeBuilder<AnimWaitAndChangeSprite>& t);

    Ref<Image> img;
    /// The alternative picture.
    SpriteRef sprite;
    bool isSequenceSprite = false;
    /// Takes precedence over isSequenceSprite.
    bool isRandomSprite = false;
    /// The list of the sequence and random modes; the starting picture and the alternative are
    /// appended to the content's entries at start.
    std::vector<SpriteRef> spriteMultiple;
    SpriteRef oriSprite;
    SpriteRef changedSprite;
    /// Seconds of the normal phase.
    float waitFor = 0;
    bool isBlink = false;
    /// The blink phase's base is exactly 1 second instead of a random 1.1 to 1.4.
    bool isFixedSpeed = false;
    /// Subtracted from the blink phase's base.
    float blinkMutiplierSpeed = 0;
    bool switchSprite = false;
    std::int32_t sequence = 0;
    // waitTime and willBlink are hidden from editing in the authoring tool unless a source field
    // asks for them; that annotation has no run-time part.
    /// Seconds left in the current phase.
    float waitTime = 0;
    /// The next phase is a blink phase.
    bool willBlink = false;

    void onFirstFrame() override;
    void onFrame() override;
    /// Shows the next picture and starts the next phase.
    void Reset();
    void ChangeRandomSprite();
    void ChangeSequenceSprite();
    /// Puts `picture` on img (none clears it); for animation events of the content.
    void ChangeSprite(SpriteRef picture = nullptr);

private:
    void show(const SpriteRef& picture);
};

}  // namespace dv
