/*
 * Runs a deterministic session to its end, with log lines on stdout and failures on stderr. The
 * exit code is 2 when set-up, the run or the state dump fails, and 0 otherwise.
 */
#include "frontend/headless.h"

#include <cstdio>
#include <string>

#include "frontend/game_session.h"

namespace dv {

namespace {
// One log line per line of output, whatever the text holds.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}
}  // namespace

int runHeadless(const Options& options) {
    GameSession session(options, true, [](long frame, LogLevel level, const std::string& text) {
        std::printf("frame %ld %s: %s\n", frame, logLevelName(level), oneLine(text).c_str());
    });
    if (!session.error().empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "dirivodiv: %s\n", session.error().c_str());
        return 2;
    }
    while (session.runFrame()) {
    }
    // Flushed before anything goes to stderr, so that buffered log lines come ahead of the error
    // when both streams share one terminal.
    std::fflush(stdout);
    int code = 0;
    if (!session.error().empty()) {
        std::fprintf(stderr, "dirivodiv: %s\n", session.error().c_str());
        code = 2;
    }
    // The dump is tried even when the run ended in an error.
    if (const std::string problem = session.writeDump(); !problem.empty()) {
        std::fprintf(stderr, "dirivodiv: %s\n", problem.c_str());
        code = 2;
    }
    return code;
}

}  // namespace dv
