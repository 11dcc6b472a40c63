#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets.h"
#include "platform/engine_object.h"
#include "platform/graphic.h"
#include "platform/math.h"

namespace dv {

class Engine;
class Input;
class SceneNode;
struct LocalGamesServiceSettings;

/// A view the games service draws over the game: a canvas of its own above every other, kept
/// across scene loads, with a heading and a closing hint; the Back key closes it, and a tap
/// does what the view makes of it.
class GamesServiceView {
public:
    virtual ~GamesServiceView();
    GamesServiceView(const GamesServiceView&) = delete;
    GamesServiceView& operator=(const GamesServiceView&) = delete;

    /// Builds the view on its first frame, then watches the frame's input.
    void update(Engine& engine, const Input& input);
    [[nodiscard]] bool closed() const { return closed_; }
    /// Takes the view off the screen and tells its opener.
    void close(Engine& engine);
    /// Its kind and what it shows, for the headless dump.
    [[nodiscard]] const nlohmann::json& describe() const { return shown_; }

    /// The root node's name, and the sort order that puts it above the game's canvases.
    static constexpr const char* rootName = "GamesServiceView";
    static constexpr int sortOrder = 30000;

protected:
    explicit GamesServiceView(const LocalGamesServiceSettings& settings);

    /// Fills the view under `root`, below the heading; returns what it shows.
    virtual nlohmann::json build(Engine& engine, SceneNode& root) = 0;
    /// The heading's text, and the text at its right.
    [[nodiscard]] virtual std::string heading() const = 0;
    [[nodiscard]] virtual std::string headingNote() const { return {}; }
    /// The line at the foot that says how to close it.
    [[nodiscard]] virtual std::string closeHint() const = 0;
    /// A tap at `point` (canvas pixels); true closes the view.
    virtual bool tap(Engine& engine, Vec2 point) = 0;
    /// Tells the opener the view closed; `byBack` when the Back key closed it.
    virtual void answer(bool byBack) = 0;
    /// Builds the view again, after what it shows has changed.
    void rebuild(Engine& engine);

    [[nodiscard]] const std::string& language() const { return language_; }
    [[nodiscard]] bool chinese() const { return language_ == "zh-Hant"; }
    [[nodiscard]] const LocalGamesServiceSettings& settings() const { return settings_; }
    Image* panel(Engine& engine, SceneNode* parent, const std::string& name, Vec2 position,
                 Vec2 size, Color color) const;
    TextLabel* label(Engine& engine, SceneNode* parent, const std::string& name, Vec2 position,
                     Vec2 size, const std::string& text, int fontSize, Color color,
                     TextAlign align) const;

    static constexpr float margin = 24;
    static constexpr float headerHeight = 120;
    static constexpr float footerHeight = 56;
    static constexpr Color backdrop{0.09f, 0.11f, 0.16f, 1};
    static constexpr Color cardColor{0.16f, 0.18f, 0.24f, 1};
    static constexpr Color warmCardColor{0.24f, 0.21f, 0.14f, 1};
    static constexpr Color lightText{0.96f, 0.94f, 0.88f, 1};
    static constexpr Color dimText{0.66f, 0.68f, 0.74f, 1};
    static constexpr Color gold{0.98f, 0.80f, 0.36f, 1};

private:
    void buildFrame(Engine& engine);

    const LocalGamesServiceSettings& settings_;
    std::string language_;
    FontRef font_;
    Ref<SceneNode> root_;
    nlohmann::json shown_;
    bool built_ = false;
    bool pressed_ = false;
    bool closed_ = false;
    bool byBack_ = false;
};

}  // namespace dv
