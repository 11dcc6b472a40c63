#pragma once

#include "platform/component_type.h"
#include "platform/engine_object.h"

namespace dv {

/// Music and sound effects; reached through `instance`, set by the first one created. Its
/// playback arrives with the audio.
class AudioManager : public Component {
public:
    static constexpr const char* typeName = "AudioManager";
    static void describe(TypeBuilder<AudioManager>&) {}

    static inline Ref<AudioManager> instance;

    void onCreate() override {
        if (!instance) instance = this;
    }
};

}  // namespace dv
