/*
 * Turns tagged label text into positioned runs of one colour each. stripTags() separates the text
 * into plain bytes and a colour per byte, layout() splits those bytes at newlines, wrapParagraph()
 * breaks each paragraph into byte ranges, and each range is then cut where the colour changes.
 * Positions are byte offsets into the stripped text, not into the tagged input. visibleText()
 * shares the stripping but needs no measuring.
 */
#include "platform/rich_text_layout.h"

#include <optional>

namespace dv {

namespace {

// The text without its tags, and the colour of each byte.
struct PlainText {
    std::string bytes;
    // Same length as bytes: stripTags() appends to both together, and the same index is used for
    // both.
    std::vector<Color> colors;
};

std::optional<Color> parseHexColor(const std::string& hex) {
    if (hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    // Six digits leave alpha at 1, eight set it from the last pair. "FF8000" gives red 1, green
    // 128/255 (about 0.502), blue 0 and alpha 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char c = hex[k];
            int digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return std::nullopt;
            value = value * 16 + digit;
        }
        channels[i / 2] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

PlainText stripTags(const std::string& text, Color base) {
    static const std::string open = "<color=#";
    static const std::string close = "</color>";
    PlainText out;
    // The base colour stays at the bottom: a closing tag is only recognised while a span is open,
    // so back() is valid throughout and a stray "</color>" is kept as text.
    std::vector<Color> stack{base};
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, open.size(), open) == 0) {
            const auto end = text.find('>', i);
            if (end != std::string::npos) {
                const auto hex = text.substr(i + open.size(), end - i - open.size());
                if (auto c = parseHexColor(hex)) {
                    // Scaled by the label's alpha, not by the enclosing span's, so nested spans do
                    // not fade each other. With a base alpha of 0.5, a tag ending in 80 gets about
                    // 0.25.
                    c->a *= base.a;
                    stack.push_back(*c);
                    i = end + 1;
                    continue;
                }
            }
        } else if (stack.size() > 1 && text.compare(i, close.size(), close) == 0) {
            stack.pop_back();
            i += close.size();
            continue;
        }
        // A malformed opening tag also falls through to here, and its characters come out one by
        // one as text.
        out.bytes += text[i];
        out.colors.push_back(stack.back());
        ++i;
    }
    return out;
}

// In UTF-8 the bytes after a character's first have the form 10xxxxxx; stepping over them keeps a
// break from splitting a character.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte ranges [begin, end) of the lines of one paragraph (no '\n' inside).
void wrapParagraph(const std::string& s, std::size_t begin, std::size_t end, float maxWidth,
                   const RichTextLayout::Measure& measure,
                   std::vector<std::pair<std::size_t, std::size_t>>& lines) {
    auto fits = [&](std::size_t from, std::size_t to) {
        return maxWidth <= 0 || measure(s.substr(from, to - from)) <= maxWidth;
    };
    std::size_t lineStart = begin;
    // Runs at least once, so an empty paragraph still gives one empty line. With 10 pixels per
    // character and a width of 50, "ab cd ef" becomes [0, 5) and [6, 8): "ab cd" measures 50 and
    // fits, adding " ef" makes 80, and the space at 5 is dropped.
    while (true) {
        std::size_t lineEnd = lineStart;
        std::size_t at = lineStart;
        // Whole words (with the spaces before them) while they fit.
        while (at < end) {
            std::size_t wordEnd = at;
            while (wordEnd < end && s[wordEnd] == ' ')
                ++wordEnd;
            while (wordEnd < end && s[wordEnd] != ' ')
                ++wordEnd;
            if (lineEnd > lineStart && !fits(lineStart, wordEnd))
                break;
            if (lineEnd == lineStart && !fits(lineStart, wordEnd)) {
                // A word too long for a line of its own: as many characters as fit, at least one.
                std::size_t cut = at + 1;
                while (cut < wordEnd && isContinuationByte(s[cut]))
                    ++cut;
                // The first character was taken without measuring, so each line advances even when
                // nothing fits; further characters are added whole while the line still fits.
                for (std::size_t next = cut; next < wordEnd;) {
                    std::size_t after = next + 1;
                    while (after < wordEnd && isContinuationByte(s[after]))
                        ++after;
                    if (!fits(lineStart, after))
                        break;
                    cut = next = after;
                }
                lineEnd = cut;
                at = cut;
                break;
            }
            lineEnd = at = wordEnd;
        }
        lines.emplace_back(lineStart, lineEnd);
        // The next line starts at its first word: spaces at a break are dropped.
        while (at < end && s[at] == ' ')
            ++at;
        // Spaces left over at the end of a paragraph do not open another line.
        if (at >= end)
            return;
        lineStart = at;
    }
}

}  // namespace

TextLayout RichTextLayout::layout(const std::string& text, Color base, float maxWidth,
                                  const Measure& measure) {
    const PlainText plain = stripTags(text, base);
    const std::string& s = plain.bytes;
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    for (std::size_t start = 0;;) {
        const auto newline = s.find('\n', start);
        const std::size_t end = newline == std::string::npos ? s.size() : newline;
        wrapParagraph(s, start, end, maxWidth, measure, lines);
        if (newline == std::string::npos)
            break;
        // Text ending in a newline gets one more pass with an empty range, so "a\n" has two lines.
        start = newline + 1;
    }
    TextLayout out;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        auto [begin, end] = lines[li];
        std::size_t visibleEnd = end;
        while (visibleEnd > begin && s[visibleEnd - 1] == ' ')
            --visibleEnd;
        // Added for empty lines too, which have no runs, so that a run's line number indexes
        // lineWidths.
        out.lineWidths.push_back(visibleEnd > begin ? measure(s.substr(begin, visibleEnd - begin))
                                                    : 0.0f);
        for (std::size_t runStart = begin; runStart < end;) {
            std::size_t runEnd = runStart + 1;
            while (runEnd < end && plain.colors[runEnd] == plain.colors[runStart])
                ++runEnd;
            // Measured over the whole text before the run, spaces included, instead of summing the
            // widths of earlier runs.
            const float x = runStart > begin ? measure(s.substr(begin, runStart - begin)) : 0.0f;
            out.runs.push_back({s.substr(runStart, runEnd - runStart), plain.colors[runStart],
                                static_cast<int>(li), x});
            runStart = runEnd;
        }
    }
    return out;
}

std::string RichTextLayout::visibleText(const std::string& text) {
    // With a base alpha of 1, only a span's own alpha decides whether its bytes are kept; an
    // opaque span inside a transparent one is visible.
    const PlainText plain = stripTags(text, Color{1, 1, 1, 1});
    std::string out;
    for (std::size_t i = 0; i < plain.bytes.size(); ++i) {
        if (plain.colors[i].a > 0)
            out += plain.bytes[i];
    }
    return out;
}

}  // namespace dv
