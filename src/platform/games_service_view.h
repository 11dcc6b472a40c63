#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine_object.h"

namespace dv {

class Engine;
class Input;
class LocalGamesService;
class SceneNode;

/// A view the games service draws over the game: a canvas of its own above every other, kept
/// across scene loads, closed by a tap anywhere or the Back key.
class GamesServiceView {
public:
    /// Every achievement with its picture, title, description and standing, in the language
    /// of the service's settings.
    [[nodiscard]] static std::unique_ptr<GamesServiceView> achievements(
        const LocalGamesService& service, std::function<void()> onClosed);
    ~GamesServiceView();
    GamesServiceView(const GamesServiceView&) = delete;
    GamesServiceView& operator=(const GamesServiceView&) = delete;

    /// Builds the view on its first frame, then watches the frame's input for a tap or Back.
    void update(Engine& engine, const Input& input);
    [[nodiscard]] bool closed() const { return closed_; }
    /// Takes the view off the screen and tells its opener.
    void close(Engine& engine);
    /// Its kind and what it shows, for the headless dump.
    [[nodiscard]] nlohmann::json describe() const;

    /// The root node's name, and the sort order that puts it above the game's canvases.
    static constexpr const char* rootName = "GamesServiceView";
    static constexpr int sortOrder = 30000;

private:
    GamesServiceView(const LocalGamesService& service, std::function<void()> onClosed);
    void build(Engine& engine);

    const LocalGamesService& service_;
    std::function<void()> onClosed_;
    Ref<SceneNode> root_;
    nlohmann::json shown_;
    bool built_ = false;
    bool pressed_ = false;
    bool closed_ = false;
};

}  // namespace dv
