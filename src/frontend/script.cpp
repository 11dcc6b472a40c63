/*
 * Turns the text of an input script into a list of events, one for each line that holds a command.
 * A line loses its comment, is split at white space, and its first word picks the event kind and
 * the checks on the rest. The first bad line ends the parse with an error giving file and line,
 * and no events are returned. Positions stay as written; they are converted when the events are
 * played.
 */
#include "frontend/script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

namespace dv {

namespace {

// Bounds that keep frame arithmetic far from overflow, whatever the frame time.
constexpr double maxWaitSeconds = 86'400;
// For comparison, a wait of a whole day at 1/60 second a frame comes to 5,184,000 frames.
constexpr long maxWaitFrames = 10'000'000;

// The whole word has to be a number, so "1.5s" fails. The isfinite test is needed because
// from_chars also accepts "inf" and "nan".
bool number(const std::string& s, double& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// "1.5" is refused, because reading stops at the point and not at the end of the word.
bool whole(const std::string& s, long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// `text` as it can be shown on a terminal: control bytes and bytes that are not UTF-8 are
// written as \xNN.
std::string printable(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte tells how long the UTF-8 sequence is. Zero marks bytes that cannot start
        // one: continuation bytes, 0xC0 and 0xC1, and 0xF5 and above.
        const std::size_t length = byte < 0x80                   ? 1
                                   : byte >= 0xC2 && byte < 0xE0 ? 2
                                   : byte >= 0xE0 && byte < 0xF0 ? 3
                                   : byte >= 0xF0 && byte < 0xF5 ? 4
                                                                 : 0;
        // The length is tested first, so a sequence cut off at the end of the text is never read
        // past it. Each following byte must then have the form 10xxxxxx.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid && (byte >= 0x20 && byte != 0x7F)) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        static constexpr char digits[] = "0123456789ABCDEF";
        // Only one byte is written out and passed over, so the next one is judged afresh. An
        // escape byte, 0x1B, becomes the four characters \x1B.
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
        ++i;
    }
    return out;
}

}  // namespace

std::optional<std::vector<ScriptEvent>> parseScript(const std::string& text,
                                                    const std::string& file, std::string& error) {
    std::vector<ScriptEvent> events;
    // A byte-order mark that some editors put at the start of a UTF-8 file.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would stick to the first word and make it an unknown command.
    std::istringstream lines(text.starts_with(byteOrderMark) ? text.substr(byteOrderMark.size())
                                                             : text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so that the number matches the line
        // in an editor.
        ++lineNumber;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        // Splitting at white space also drops the carriage return that a file with Windows line
        // ends leaves on each line.
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        // Script text quoted in the reason may hold any bytes, hence printable. The nullopt
        // returned converts to parseScript's own result, so callers can return fail(...) directly.
        auto fail = [&](const std::string& why) {
            error = file + ":" + std::to_string(lineNumber) + ": " + printable(why);
            return std::nullopt;
        };
        ScriptEvent e;
        e.line = lineNumber;
        // Reads X and Y from the words at `at` and `at + 1`, which must be the last on the line.
        // The size is compared first, so the indexing stays in range: "down 10 20" has 3 words,
        // which fits at = 1.
        auto point = [&](std::size_t at) {
            double x = 0, y = 0;
            if (w.size() != at + 2 || !number(w[at], x) || !number(w[at + 1], y))
                return false;
            e.position = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        };
        const std::string& cmd = w[0];
        if (cmd == "wait") {
            e.kind = ScriptEvent::Kind::Wait;
            if (w.size() != 2 || !number(w[1], e.seconds) || e.seconds < 0 ||
                e.seconds > maxWaitSeconds)
                return fail("\"wait\" takes seconds up to a day, e.g. \"wait 1.5\"");
        } else if (cmd == "frames") {
            e.kind = ScriptEvent::Kind::WaitFrames;
            if (w.size() != 2 || !whole(w[1], e.frames) || e.frames < 0 || e.frames > maxWaitFrames)
                return fail("\"frames\" takes a whole number up to 10000000, e.g. \"frames 10\"");
        } else if (cmd == "down" || cmd == "move" || cmd == "up") {
            e.kind = cmd == "down"   ? ScriptEvent::Kind::Down
                     : cmd == "move" ? ScriptEvent::Kind::Move
                                     : ScriptEvent::Kind::Up;
            if (!point(1))
                return fail("\"" + cmd + "\" takes a position X Y in canvas pixels");
        } else if (cmd == "down2" || cmd == "up2") {
            e.kind = cmd == "down2" ? ScriptEvent::Kind::SecondDown : ScriptEvent::Kind::SecondUp;
            if (w.size() != 1)
                return fail("\"" + cmd + "\" takes nothing");
        } else if (cmd == "touch") {
            long id = 0;
            // The shortest valid form, "touch end 3", has three words, so this test also guards
            // the reads of w[1] below.
            if (w.size() < 3 || !whole(w[2], id))
                return fail("\"touch\" takes begin|move|end, an id and (for begin and move) X Y");
            e.touchId = static_cast<int>(id);
            if (w[1] == "begin" || w[1] == "move") {
                e.kind =
                    w[1] == "begin" ? ScriptEvent::Kind::TouchBegin : ScriptEvent::Kind::TouchMove;
                if (!point(3))
                    return fail("\"touch " + w[1] + "\" takes an id and a position X Y");
            } else if (w[1] == "end") {
                e.kind = ScriptEvent::Kind::TouchEnd;
                if (w.size() != 3)
                    return fail("\"touch end\" takes only an id");
            } else {
                return fail("\"touch\" takes begin, move or end, not \"" + w[1] + "\"");
            }
        } else if (cmd == "key") {
            e.kind = ScriptEvent::Kind::Key;
            if (w.size() != 2)
                return fail("\"key\" takes a key name: Escape, Enter or Space");
            if (w[1] == "Escape" || w[1] == "Back")
                e.key = Key::Escape;
            else if (w[1] == "Enter")
                e.key = Key::Enter;
            else if (w[1] == "Space")
                e.key = Key::Space;
            else
                return fail("unknown key \"" + w[1] + "\" (known: Escape, Back, Enter, Space)");
        } else {
            return fail("unknown command \"" + cmd +
                        "\" (known: wait, frames, down, move, up, down2, up2, touch, key)");
        }
        events.push_back(e);
    }
    // A script of blank lines and comments gives an empty list, which is a success and not an
    // error.
    return events;
}

}  // namespace dv
