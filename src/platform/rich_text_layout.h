#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace dv {

/// A piece of one line of a laid-out label, in one colour.
struct PlacedRun {
    std::string text;
    Color color;
    /// Line index from the top, and pixels from the line's start.
    int line = 0;
    float x = 0;
};

/// A label's text broken into lines of coloured runs.
struct TextLayout {
    std::vector<PlacedRun> runs;
    /// Width of each line without its trailing spaces.
    std::vector<float> lineWidths;
};

/// Lays out label text with "<color=#RRGGBBAA>…</color>" spans (also "#RRGGBB"; spans nest).
/// Lines break at "\n" and, when `maxWidth` is above 0, between words that would run past it
/// (a word longer than a whole line breaks between characters). A span's colour replaces the
/// label's, its alpha multiplied by the label's so that fades reach every span. Anything that
/// is not a well-formed colour tag stays text.
class RichTextLayout {
public:
    /// Pixel width of a piece of text in the label's font.
    using Measure = std::function<float(const std::string&)>;

    [[nodiscard]] static TextLayout layout(const std::string& text, Color base, float maxWidth,
                                           const Measure& measure);
    /// The text without its colour tags and without what fully transparent spans hold: what a
    /// reader sees of it.
    [[nodiscard]] static std::string visibleText(const std::string& text);
};

}  // namespace dv
