/*
 * Turns the command line into one action (help, content check, window or headless run) and its
 * outcome into the exit code. Help wins over the content check, and both win over a run. Bad
 * options and stray exceptions give 2.
 */
#include <cstdio>
#include <exception>

#include "frontend/content_check.h"
#include "frontend/game_session.h"
#include "frontend/headless.h"
#include "frontend/options.h"
#include "frontend/window/window_frontend.h"

namespace {

int run(int argc, char** argv) {
    std::string error;
    auto options = dv::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "dirivodiv: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(dv::usage().c_str(), stdout);
        return 0;
    }
    if (options->checkContent) {
        const auto faults = dv::ContentCheck::run(
            options->contentDir.empty() ? dv::defaultContentDir() : options->contentDir);
        // Faults are the result of this mode, so they go to stdout, and finding some gives 1 to
        // tell it from the 2 of a bad command line.
        for (const std::string& fault : faults)
            std::printf("%s\n", fault.c_str());
        if (faults.empty())
            std::printf("content ok\n");
        return faults.empty() ? 0 : 1;
    }
    if (!options->headless)
        return dv::runWindow(*options);
    // The window has already returned above, so these options can only meet --headless here;
    // refusing them beats silently ignoring them.
    if (!options->screenshots.empty() || options->stats) {
        std::fprintf(stderr,
                     "dirivodiv: %s needs the window: drop --headless (with no display, set "
                     "SDL_VIDEODRIVER=offscreen)\n",
                     options->stats ? "--stats" : "--screenshot");
        return 2;
    }
    return dv::runHeadless(*options);
}

}  // namespace

int main(int argc, char** argv) {
    // The game reports what goes wrong where it happens; this is the net under it, so that no
    // failure ends the program without saying what it was.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dirivodiv: stopped: %s\n", e.what());
        return 2;
    }
}
