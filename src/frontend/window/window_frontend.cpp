#include "frontend/window/window_frontend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frontend/game_session.h"
#include "frontend/window/font_finder.h"
#include "frontend/window/frame_stats.h"
#include "frontend/window/sdl_audio_backend.h"
#include "frontend/window/sdl_input.h"
#include "frontend/window/sdl_renderer.h"

namespace dv {

namespace {

// A real-time frame never counts for more than this, so a stall (a dragged window, a debugger)
// does not make the game leap.
constexpr float longestFrame = 0.1f;
constexpr float shortestFrame = 1.0f / 120.0f;
constexpr const char* iconSprite = "sprites/logo_badge.png";
constexpr int windowWidth = 1280;
constexpr int windowHeight = 720;

float secondsSince(Uint64 counter) {
    return static_cast<float>(static_cast<double>(SDL_GetPerformanceCounter() - counter) /
                              static_cast<double>(SDL_GetPerformanceFrequency()));
}

int fail(const std::string& message) {
    std::fprintf(stderr, "dirivodiv: %s\n", message.c_str());
    return 2;
}

std::string noDisplay(const std::string& why) {
    return "no display (" + why +
           "): set DISPLAY, or run with --headless, or SDL_VIDEODRIVER=offscreen";
}

// SDL and its libraries, up for as long as this lives.
struct SdlLibraries {
    std::string error;
    bool video = false;
    bool image = false;
    bool ttf = false;

    SdlLibraries() {
        // Without a display SDL would fall back to a driver that shows nothing, and the game
        // would play unseen; say so instead, before a display library prints its own error.
        if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
            !std::getenv("WAYLAND_DISPLAY")) {
            error = noDisplay("DISPLAY and WAYLAND_DISPLAY are not set");
            return;
        }
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = noDisplay(SDL_GetError());
            return;
        }
        video = true;
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
            error = std::string("cannot read PNG pictures (") + IMG_GetError() +
                    "); install the Debian package libsdl2-image-2.0-0";
            return;
        }
        image = true;
        if (TTF_Init() != 0) {
            error = std::string("cannot draw text (") + TTF_GetError() +
                    "); install the Debian package libsdl2-ttf-2.0-0";
            return;
        }
        ttf = true;
    }
    ~SdlLibraries() {
        if (ttf)
            TTF_Quit();
        if (image)
            IMG_Quit();
        if (video)
            SDL_Quit();
    }
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
};

struct WindowDestroy {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDestroy {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

bool drawsToNothing() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy";
}

// Warnings and errors of the game's log go to standard error; the window is for playing.
void showProblem(long frame, LogLevel level, const std::string& text) {
    if (level != LogLevel::Info)
        std::fprintf(stderr, "dirivodiv: frame %ld %s: %s\n", frame, logLevelName(level),
                     text.c_str());
}

// The window and what draws into it.
struct Display {
    std::unique_ptr<SDL_Window, WindowDestroy> window;
    std::unique_ptr<SDL_Renderer, RendererDestroy> renderer;
    /// Nobody sees the frames: SDL draws to its offscreen or dummy driver.
    bool offscreen = false;
};

// Opens the window and its renderer; the reason when it cannot.
std::string openDisplay(Display& display) {
    display.offscreen = drawsToNothing();
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (display.offscreen) {
        // Nothing is shown, so draw on the CPU: the same pixels on every machine, and no GL
        // stack loaded for a window nobody sees.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    display.window.reset(SDL_CreateWindow("Dirivodiv", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!display.window)
        return std::string("cannot open a window (") + SDL_GetError() +
               "): set DISPLAY, or run with --headless, or SDL_VIDEODRIVER=offscreen";
    if (display.offscreen && !std::getenv("SDL_VIDEODRIVER"))
        return noDisplay(std::string("SDL found only its ") + SDL_GetCurrentVideoDriver() +
                         " driver");
    SDL_SetWindowMinimumSize(display.window.get(), 320, 180);
    const Uint32 vsync = display.offscreen ? 0 : SDL_RENDERER_PRESENTVSYNC;
    display.renderer.reset(SDL_CreateRenderer(
        display.window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync));
    if (!display.renderer)
        display.renderer.reset(SDL_CreateRenderer(
            display.window.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    if (!display.renderer)
        return std::string("cannot draw in the window: ") + SDL_GetError();
    return {};
}

// Plays the sound through SDL when a device opens, and warns and plays silently otherwise.
SdlAudioBackend* attachSound(Engine& engine) {
    std::string error;
    auto backend = SdlAudioBackend::open(error);
    if (!backend) {
        std::fprintf(stderr, "dirivodiv: warning: %s; playing without sound\n", error.c_str());
        return nullptr;
    }
    SdlAudioBackend* audio = backend.get();
    engine.setAudio(std::move(backend));
    return audio;
}

// Hands this frame's events to the input, with the window's size; false once it is closed.
bool takeEvents(const Display& display, SdlInput& input, Engine& engine) {
    int pw = 0;
    int ph = 0;
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(display.window.get(), &ww, &wh);
    SDL_GetRendererOutputSize(display.renderer.get(), &pw, &ph);
    input.setWindow({static_cast<float>(ww), static_cast<float>(wh)},
                    {static_cast<float>(pw), static_cast<float>(ph)});
    bool open = true;
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT)
            open = false;
        input.handle(event, engine.input());
    }
    return open;
}

// Seconds the next frame lasts: the fixed time, or the real time since `last` within bounds.
// On a screen a frame lasts at least its fixed time (a scripted run plays at a pace to be
// watched) or, in real time, a short moment even where there is no vertical sync. Offscreen
// runs go as fast as they can, unless their sound is listened to: then the game keeps pace with
// what is heard. `worked` is set to the seconds since `last` before that wait: what the frame
// since then took.
float nextFrameTime(const Options& options, bool fixedStep, bool paced, Uint64& last,
                    double& worked) {
    const float shortest = fixedStep ? options.dt : shortestFrame;
    float measured = secondsSince(last);
    worked = measured;
    if (paced && measured < shortest) {
        SDL_Delay(static_cast<Uint32>((shortest - measured) * 1000.0f));
        measured = secondsSince(last);
    }
    last = SDL_GetPerformanceCounter();
    return fixedStep ? options.dt : std::clamp(measured, 0.001f, longestFrame);
}

bool screenshotAt(const std::vector<ScreenshotRequest>& screenshots, long frame) {
    return std::any_of(screenshots.begin(), screenshots.end(),
                       [frame](const auto& s) { return s.frame == frame; });
}

// Whether this frame is drawn: on a screen every one; offscreen, where nobody sees them, only
// those a screenshot asks for, or all of them when --stats measures them.
bool drawsFrame(const Display& display, const Options& options, const Engine& engine,
                const std::vector<ScreenshotRequest>& screenshots) {
    return !display.offscreen || options.stats || screenshotAt(screenshots, engine.frameCount());
}

// Draws the frame and writes this frame's screenshots; false when one could not be written.
// On a screen the frame is drawn straight into the window, unless a screenshot needs the
// canvas.
bool showFrame(const Display& display, SdlRenderer& drawer, Engine& engine,
               std::vector<ScreenshotRequest>& screenshots) {
    const long frame = engine.frameCount();
    if (!display.offscreen && !screenshotAt(screenshots, frame)) {
        drawer.drawToWindow(engine);
        return true;
    }
    drawer.drawCanvas(engine);
    bool written = true;
    for (auto it = screenshots.begin(); it != screenshots.end();) {
        if (it->frame != frame) {
            ++it;
            continue;
        }
        if (const std::string problem = drawer.writePng(it->file); !problem.empty()) {
            std::fprintf(stderr, "dirivodiv: %s\n", problem.c_str());
            written = false;
        }
        it = screenshots.erase(it);
    }
    if (!display.offscreen)
        drawer.present();
    return written;
}

}  // namespace

int runWindow(const Options& options) {
    SdlLibraries sdl;
    if (!sdl.error.empty())
        return fail(sdl.error);
    // A script, a fixed frame time or screenshots ask for a run that is the same every time.
    const bool fixedStep =
        options.dtGiven || !options.scriptFile.empty() || !options.screenshots.empty();
    Display display;
    if (const std::string error = openDisplay(display); !error.empty())
        return fail(error);

    GameSession session(options, fixedStep, showProblem);
    if (!session.error().empty())
        return fail(session.error());
    Engine& engine = session.engine();
    SdlAudioBackend* audio = attachSound(engine);

    const std::string content =
        options.contentDir.empty() ? defaultContentDir() : options.contentDir;
    // The logo's badge as the window's icon, where the content has one.
    if (SDL_Surface* icon = IMG_Load((content + "/" + iconSprite).c_str())) {
        SDL_SetWindowIcon(display.window.get(), icon);
        SDL_FreeSurface(icon);
    }
    FontFinder fonts(content);
    SdlRenderer drawer(display.renderer.get(), fonts, engine.canvasSize());
    if (!drawer.error().empty())
        return fail(drawer.error());
    SdlInput input(engine.canvasSize());

    auto screenshots = options.screenshots;
    int code = 0;
    FrameStats stats;
    bool drewLast = false;
    Uint64 last = SDL_GetPerformanceCounter();
    while (takeEvents(display, input, engine)) {
        const bool paced = !display.offscreen || (audio && audio->listened());
        double worked = 0;
        const float dt = nextFrameTime(options, fixedStep, paced, last, worked);
        if (drewLast)
            stats.add(worked);
        input.beforeFrame(engine.input(), dt);
        if (!session.runFrame(dt))
            break;
        if (audio)
            audio->refresh();
        drewLast = drawsFrame(display, options, engine, screenshots);
        if (drewLast && !showFrame(display, drawer, engine, screenshots))
            code = 2;
    }
    if (options.stats)
        std::printf("%s\n", stats.summary().c_str());
    if (!session.error().empty())
        code = fail(session.error());
    for (const auto& missed : screenshots) {
        code = fail("no screenshot " + missed.file + ": the run ended at frame " +
                    std::to_string(engine.frameCount()) + ", before frame " +
                    std::to_string(missed.frame));
    }
    if (const std::string problem = session.writeDump(); !problem.empty())
        code = fail(problem);
    return code;
}

}  // namespace dv
