#pragma once

#include "platform/component_type.h"

namespace dv {

/// The postcard's stamp display. Showing the collected stamps arrives with the achievements.
class PostcardAchievement : public Component {
public:
    static constexpr const char* typeName = "PostcardAchievement";
    static void describe(TypeBuilder<PostcardAchievement>&) {}

    /// Brings the postcard up to date with the stamps collected; arrives with the achievements.
    void CheckStamps() {}
};

}  // namespace dv
