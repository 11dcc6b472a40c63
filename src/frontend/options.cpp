/*
 * Turns argv into an Options value, or into one error text at the first argument it cannot accept.
 * Values are checked one by one as they are read; whether options go together is left to the
 * caller. A single-value option given twice keeps the last value, while screenshots add up.
 */
#include "frontend/options.h"

#include <charconv>
#include <cmath>

#include "platform/games_faults.h"

namespace dv {

// The defaults named in this text are plain words, so they have to be changed together with the
// code that sets them, such as the 1/60 in Options::dt.
std::string usage() {
    return "Usage: dirivodiv [options]   (opens a window; --headless runs without one)\n"
           "\n"
           "  --headless          run without a window, at a fixed frame time, logging to stdout\n"
           "  --content DIR       the game's content folder (default: the bundled content)\n"
           "  --data-dir DIR      where saves and preferences live\n"
           "                      (default: $XDG_DATA_HOME/dirivodiv or ~/.local/share/dirivodiv)\n"
           "  --script FILE       feed input from a script of timed events (see README)\n"
           "  --frames N          stop after N frames\n"
           "  --dt S              seconds per frame (default 1/60)\n"
           "  --dump-state FILE   write the game's state as JSON at exit\n"
           "  --games-service DIR the games service's folder (default: games-service in the\n"
           "                      data folder); two installs on one folder are two devices\n"
           "  --games-faults LIST make games-service requests fail, e.g.\n"
           "                      sign-in=cancelled,report=timeout (see README)\n"
           "  --screenshot N:FILE write a PNG of the canvas after frame N (window only;\n"
           "                      repeatable; SDL_VIDEODRIVER=offscreen needs no display)\n"
           "  --stats             at exit, print the count and the p50, p99 and max time\n"
           "                      of the drawn frames (window only; offscreen it draws every\n"
           "                      frame): from the start of a frame's work to the next's,\n"
           "                      less the wait that keeps a scripted run's pace\n"
           "  --check-content [DIR]  load every scene, controller, picture, sound and font of the\n"
           "                      content (DIR, --content or the bundled one) as the game would,\n"
           "                      print every fault or \"content ok\", exit 1 on any fault\n"
           "  --help              show this text\n";
}

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. It is taken whatever it looks like: "--script --stats" names a script file
        // called "--stats".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a bad option later on the line still fails instead
            // of showing the help.
            o.help = true;
        } else if (arg == "--stats") {
            o.stats = true;
        } else if (arg == "--check-content") {
            o.checkContent = true;
            // The folder is optional, so the next argument is taken only if it does not start with
            // a dash. "--check-content data --stats" takes data, while "--check-content --stats"
            // leaves contentDir as it was.
            if (i + 1 < argc && !std::string(argv[i + 1]).starts_with("-"))
                o.contentDir = argv[++i];
        } else if (arg == "--content") {
            if (!value(o.contentDir))
                return std::nullopt;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir))
                return std::nullopt;
        } else if (arg == "--script") {
            if (!value(o.scriptFile))
                return std::nullopt;
        } else if (arg == "--dump-state") {
            if (!value(o.dumpStateFile))
                return std::nullopt;
        } else if (arg == "--games-service") {
            if (!value(o.gamesServiceDir))
                return std::nullopt;
        } else if (arg == "--games-faults") {
            if (!value(o.gamesFaults))
                return std::nullopt;
            std::string problem;
            // Parsed here only to refuse a bad list early; the text itself is kept in the options,
            // and the session parses it again when it sets up the games service.
            if (!GamesFaults::parse(o.gamesFaults, problem)) {
                error = "--games-faults: " + problem;
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            if (!value(text))
                return std::nullopt;
            long n = 0;
            // from_chars stops at the first character that does not fit, so end must reach the end
            // of the text: "10x" reads 10 but is refused. Empty text and numbers too large for a
            // long come back as an error code.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size() || n < 0) {
                error = "--frames needs a whole number of frames, not \"" + text + "\"";
                return std::nullopt;
            }
            // Zero is a real limit, which lets no frame run, and differs from an empty optional,
            // which means no limit.
            o.frames = n;
        } else if (arg == "--dt") {
            if (!value(text))
                return std::nullopt;
            float dt = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), dt);
            // Written as !(dt > 0) so that NaN, for which every comparison is false, is refused
            // too. Infinity fails the upper bound. Later code divides by this value, so it must
            // not be zero.
            if (ec != std::errc() || end != text.data() + text.size() || !(dt > 0) || dt > 1) {
                error = "--dt needs seconds per frame above 0 and at most 1, not \"" + text + "\"";
                return std::nullopt;
            }
            o.dt = dt;
            o.dtGiven = true;
        } else if (arg == "--screenshot") {
            if (!value(text))
                return std::nullopt;
            const auto colon = text.find(':');
            long n = 0;
            // The number must fill everything before the first colon. "12:a:b.png" gives frame 12
            // and the file "a:b.png", as later colons belong to the name. Without a colon the end
            // is that of the whole text, which keeps the pointer valid until the check below
            // refuses it.
            const char* end = text.data() + (colon == std::string::npos ? text.size() : colon);
            auto [stop, ec] = std::from_chars(text.data(), end, n);
            // Frame 0 is refused because frames count from 1, and the last test refuses "12:",
            // which has no file name.
            if (colon == std::string::npos || ec != std::errc() || stop != end || n < 1 ||
                colon + 1 == text.size()) {
                error =
                    "--screenshot needs FRAME:FILE with a frame from 1 on and a file name, "
                    "not \"" +
                    text + "\"";
                return std::nullopt;
            }
            o.screenshots.push_back({n, text.substr(colon + 1)});
        } else {
            error = "unknown option \"" + arg + "\" (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace dv
