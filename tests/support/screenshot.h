/*
 * Starts the game binary through a command line and examines image files pixel by pixel. A test
 * loads an image into a Picture, confirms ok(), and then samples it through at(), on which both
 * count() and the free near() are built. Colours travel as Rgba values and are compared channel by
 * channel within a tolerance.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/headless_run.h"

namespace dv::test {

/// Runs the game binary in a window on SDL's offscreen driver, which needs no display.
inline CommandRun runWindow(const std::string& args,
                            const std::string& env = "SDL_VIDEODRIVER=offscreen") {
    return runCommand("env " + env + " SDL_AUDIODRIVER=dummy " + std::string(DV_BINARY) + " " +
                      args);
}

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;

    /// Within `tolerance` of `other` on each colour channel.
    [[nodiscard]] bool near(Rgba other, int tolerance = 24) const {
        // Alpha takes no part. With the default tolerance of 24, a red of 100 matches 76 to 124
        // inclusive.
        return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance &&
               std::abs(b - other.b) <= tolerance;
    }
};

/// A screenshot's pixels, top-left origin.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded)
            return;
        // RGBA32 fixes the byte order in memory as R, G, B, A whatever the machine's endianness,
        // which at() relies on. A failed load or conversion leaves surface_ null.
        surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
    }
    [[nodiscard]] bool ok() const { return surface_ != nullptr; }
    [[nodiscard]] int width() const { return surface_->w; }
    [[nodiscard]] int height() const { return surface_->h; }
    [[nodiscard]] Rgba at(int x, int y) const {
        // Rows may be padded, so they are pitch bytes apart, not width times 4. The caller keeps x
        // and y inside the picture.
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    /// How many pixels of the rect [x0, x1) × [y0, y1) pass `test`.
    template <class Test>
    [[nodiscard]] int count(int x0, int y0, int x1, int y1, Test test) const {
        // An empty rect gives 0.
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                n += test(at(x, y)) ? 1 : 0;
        }
        return n;
    }

private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Free> surface_;
};

inline ::testing::AssertionResult near(const Picture& pic, int x, int y, Rgba want,
                                       int tolerance = 24) {
    const Rgba got = pic.at(x, y);
    if (got.near(want, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << got.r << "," << got.g << "," << got.b
           << ", not near " << want.r << "," << want.g << "," << want.b;
}

}  // namespace dv::test
