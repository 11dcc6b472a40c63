#include <cstdio>

#include "frontend/headless.h"
#include "frontend/options.h"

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
    if (!options->headless) {
        std::fprintf(stderr, "dirivodiv: there is no window frontend yet; running headless\n");
    }
    return dv::runHeadless(*options);
}
