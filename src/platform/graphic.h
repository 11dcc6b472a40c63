#pragma once

#include <string>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/component_type.h"
#include "platform/math.h"

namespace dv {

/// Any drawable UI element. Its rect is its node's rect.
class Graphic : public Component {
public:
    static constexpr const char* typeName = "Graphic";

    /// Tint and opacity. Default opaque white.
    Color color;
    /// Whether taps and drags can land on this element.
    bool hitTest = true;

protected:
    template <class C>
    static void describeGraphic(TypeBuilder<C>& t) {
        t.field("color", &Graphic::color).field("hitTest", &Graphic::hitTest);
    }
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
DV_ENUM_NAMES(FillMethod, {"None", FillMethod::None}, {"Horizontal", FillMethod::Horizontal},
              {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360});

/// A UI image: a sprite (or a plain colour rect when it has none).
class Image : public Graphic {
public:
    static constexpr const char* typeName = "Image";
    static void describe(TypeBuilder<Image>& t);

    SpriteRef sprite;
    FillMethod fillMethod = FillMethod::None;
    /// Portion drawn, 0..1, along the fill method. Default 1.
    float fillAmount = 1;
    bool preserveAspect = false;

    /// Sets the node's size to the sprite's pixel size.
    void setNativeSize();
};

enum class TextAlign { Left, Center, Right };
DV_ENUM_NAMES(TextAlign, {"Left", TextAlign::Left}, {"Center", TextAlign::Center},
              {"Right", TextAlign::Right});

/// A UI text label. `text` may hold "<color=#RRGGBBAA>…</color>" spans.
class TextLabel : public Graphic {
public:
    static constexpr const char* typeName = "TextLabel";
    static void describe(TypeBuilder<TextLabel>& t);

    TextLabel() { hitTest = false; }

    std::string text;
    FontRef font;
    /// Pixels. Default 40.
    int fontSize = 40;
    /// Multiple of the font's line height. Default 1.
    float lineSpacing = 1;
    TextAlign align = TextAlign::Center;

    /// The text as the player reads it: tags removed, transparent spans left out.
    [[nodiscard]] std::string shownText() const;
};

}  // namespace dv
