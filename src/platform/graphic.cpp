/*
 * Registers the image and text label components and names their fields, the ones shared through
 * `Graphic` first.
 */
#include "platform/graphic.h"

#include "platform/rich_text_layout.h"
#include "platform/scene_node.h"

namespace dv {

void Image::describe(TypeBuilder<Image>& t) {
    describeGraphic(t);
    t.field("sprite", &Image::sprite)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("preserveAspect", &Image::preserveAspect);
}
DV_REGISTER_COMPONENT(Image);

// Without a sprite the node keeps its size.
void Image::setNativeSize() {
    if (sprite)
        node().size = sprite->pixelSize;
}

void TextLabel::describe(TypeBuilder<TextLabel>& t) {
    describeGraphic(t);
    t.field("text", &TextLabel::text)
        .field("font", &TextLabel::font)
        .field("fontSize", &TextLabel::fontSize)
        .field("lineSpacing", &TextLabel::lineSpacing)
        .field("align", &TextLabel::align);
}
DV_REGISTER_COMPONENT(TextLabel);

// Worked out from the markup at each call, so it follows every change of `text`.
std::string TextLabel::shownText() const {
    return RichTextLayout::visibleText(text);
}

}  // namespace dv
