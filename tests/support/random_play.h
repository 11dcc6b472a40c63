#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/game_session.h"
#include "frontend/script.h"
#include "frontend/script_player.h"

namespace dv::test {

/// A restless player: seeded random gestures anywhere on the screen, written as a headless
/// script. The same seed gives the same gestures.
class RandomGestures {
public:
    explicit RandomGestures(std::uint32_t seed) : random_(seed) {}

    /// `count` gestures, each a tap, a hold, a drag, a two-finger hold, a pinch or a Back press.
    [[nodiscard]] std::string script(int count) {
        std::ostringstream out;
        for (int i = 0; i < count; ++i) {
            const int kind = whole(0, 99);
            if (kind < 40)
                tap(out);
            else if (kind < 55)
                hold(out);
            else if (kind < 70)
                drag(out);
            else if (kind < 80)
                twoFingerHold(out);
            else if (kind < 90)
                pinch(out);
            else
                out << "key Back\n";
            out << "wait " << seconds(0.05, 0.6) << "\n";
        }
        return out.str();
    }

private:
    struct Point {
        int x;
        int y;
    };

    void tap(std::ostream& out) {
        const Point p = anywhere();
        out << "down " << p.x << " " << p.y << "\nframes " << whole(1, 4) << "\nup " << p.x << " "
            << p.y << "\n";
    }
    void hold(std::ostream& out) {
        const Point p = anywhere();
        out << "down " << p.x << " " << p.y << "\nwait " << seconds(0.4, 2.0) << "\nup " << p.x
            << " " << p.y << "\n";
    }
    void drag(std::ostream& out) {
        Point p = anywhere();
        out << "down " << p.x << " " << p.y << "\n";
        for (int step = whole(2, 12); step > 0; --step) {
            p = near(p, 200);
            out << "frames " << whole(1, 3) << "\nmove " << p.x << " " << p.y << "\n";
        }
        out << "up " << p.x << " " << p.y << "\n";
    }
    void twoFingerHold(std::ostream& out) {
        const Point p = anywhere();
        out << "move " << p.x << " " << p.y << "\ndown2\nwait " << seconds(0.3, 1.5) << "\nup2\n";
    }
    void pinch(std::ostream& out) {
        Point a = anywhere();
        Point b = near(a, 400);
        out << "touch begin 0 " << a.x << " " << a.y << "\ntouch begin 1 " << b.x << " " << b.y
            << "\n";
        for (int step = whole(2, 10); step > 0; --step) {
            a = near(a, 80);
            b = near(b, 80);
            out << "frames " << whole(1, 3) << "\ntouch move 0 " << a.x << " " << a.y
                << "\ntouch move 1 " << b.x << " " << b.y << "\n";
        }
        out << "touch end 0\ntouch end 1\n";
    }

    int whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double seconds(double low, double high) {
        return std::round(std::uniform_real_distribution<double>(low, high)(random_) * 100) / 100;
    }
    Point anywhere() { return {whole(0, 1919), whole(0, 1079)}; }
    Point near(Point p, int reach) {
        return {std::clamp(p.x + whole(-reach, reach), 0, 1919),
                std::clamp(p.y + whole(-reach, reach), 0, 1079)};
    }

    std::mt19937 random_;
};

/// Plays a script in this process as a player would over several runs of the game: when the
/// game quits, it starts again on the same data folder and the script goes on. Every warning
/// and error of the log is kept.
class RandomPlay {
public:
    struct Line {
        int run;
        long frame;
        LogLevel level;
        std::string text;
    };

    RandomPlay(std::string script, std::filesystem::path dataDir)
        : script_(std::move(script)), dataDir_(std::move(dataDir)) {}

    /// Plays the script to its end; false, with `stop()` saying why, when a run of the game stops
    /// with an error.
    bool play() {
        std::string error;
        auto events = parseScript(script_, "random play", error);
        if (!events) {
            stop_ = error;
            return false;
        }
        ScriptPlayer player(std::move(*events));
        start();
        for (long frame = 1; !player.finished(frame); ++frame) {
            Engine& engine = session_->engine();
            player.feed(engine.input(), frame, dt, engine.canvasSize());
            if (session_->runFrame(dt))
                continue;
            if (!session_->error().empty()) {
                stop_ = session_->error();
                return false;
            }
            start();
        }
        return true;
    }

    [[nodiscard]] GameSession& session() { return *session_; }
    /// Warnings and errors, each with the run and the frame it was logged in.
    [[nodiscard]] const std::vector<Line>& problems() const { return problems_; }
    [[nodiscard]] const std::string& stop() const { return stop_; }
    /// How often the game was started: once, and once more after each quit.
    [[nodiscard]] int starts() const { return starts_; }

    static constexpr float dt = 1.0f / 60.0f;

private:
    void start() {
        session_.reset();
        Options options;
        options.headless = true;
        options.dataDir = dataDir_.string();
        ++starts_;
        session_ = std::make_unique<GameSession>(
            options, true, [this](long frame, LogLevel level, const std::string& text) {
                if (level != LogLevel::Info)
                    problems_.push_back({starts_, frame, level, text});
            });
    }

    std::string script_;
    std::filesystem::path dataDir_;
    std::unique_ptr<GameSession> session_;
    std::vector<Line> problems_;
    std::string stop_;
    int starts_ = 0;
};

}  // namespace dv::test
