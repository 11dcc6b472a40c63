#pragma once

#include <vector>

#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/graphic.h"

namespace dv {

/// The postcard's stamp display: each slot shows its collected stamp once the progress record
/// holds it, and is never switched back.
class PostcardAchievement : public Component {
public:
    static constexpr const char* typeName = "PostcardAchievement";
    static void describe(TypeBuilder<PostcardAchievement>& t);

    /// The stamp slots, in stamp-number order from 0; at most 20 (the collected stamps).
    std::vector<Ref<Image>> stamps;
    /// For each slot, the picture of its collected stamp; at least as many as `stamps`.
    std::vector<SpriteRef> unlockedStamps;

    /// Reports slots that cannot be shown.
    void onCreate() override;
    void onFirstFrame() override { CheckStamps(); }
    /// Brings the postcard up to date with the stamps collected.
    void CheckStamps();
};

}  // namespace dv
