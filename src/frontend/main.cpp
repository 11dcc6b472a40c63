#include <cstdio>

#include "frontend/headless.h"
#include "frontend/options.h"
#include "frontend/window/window_frontend.h"

int main(int argc, char** argv) {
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
    if (!options->headless)
        return dv::runWindow(*options);
    if (!options->screenshots.empty()) {
        std::fprintf(stderr,
                     "dirivodiv: --screenshot needs the window: drop --headless (with no display, "
                     "set SDL_VIDEODRIVER=offscreen)\n");
        return 2;
    }
    return dv::runHeadless(*options);
}
