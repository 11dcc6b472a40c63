#pragma once

#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/graphic.h"

namespace dv {

/// Gives the text label on its node the font of the current language, and for Chinese a size
/// an eighth smaller than the authored one.
class ChangeFontType : public Component {
public:
    static constexpr const char* typeName = "ChangeFontType";
    static void describe(TypeBuilder<ChangeFontType>&) {}

    Ref<TextLabel> text;
    bool initiated = false;
    /// The label's font size as authored, taken once so that switching never accumulates.
    int oriSize = 0;

    void onCreate() override { SetFont(); }

    /// Takes the label and its authored size, the first time only.
    void Initiate();
    void SetFont();
};

}  // namespace dv
