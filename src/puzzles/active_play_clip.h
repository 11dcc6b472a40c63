#pragma once

#include <vector>

#include "platform/assets.h"
#include "puzzles/active.h"

namespace dv {

/// Plays a sound effect, or a list of them in turn.
class ActivePlayClip : public Active {
public:
    static constexpr const char* typeName = "ActivePlayClip";
    static void describe(TypeBuilder<ActivePlayClip>& t);

    /// Played when the list is empty.
    AudioClipRef audioClip;
    /// Stereo pan: -1 left, 0 centre, 1 right.
    int soundDir = 0;
    std::vector<AudioClipRef> audioClipMultiple;
    /// The next clip of the list.
    int audioInt = 0;

    void PlayAudio();
};

}  // namespace dv
