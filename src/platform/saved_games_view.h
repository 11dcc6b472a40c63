#pragma once

#include <functional>
#include <vector>

#include "platform/games_service.h"
#include "platform/games_service_view.h"

namespace dv {

class LocalGamesService;

/// The service's saved-game selection view: at most `maxShown` saved games, newest first, with
/// description, play time and date; a tap on one chooses it, "new" chooses a saved game not yet
/// made (an empty name), "delete" removes one at once, and a tap elsewhere or Back closes the
/// view without a choice.
class SavedGamesView final : public GamesServiceView {
public:
    struct Options {
        std::string title;
        int maxShown = 3;
        bool allowCreate = false;
        bool allowDelete = false;
    };
    SavedGamesView(LocalGamesService& service, Options options,
                   std::function<void(SelectStatus, SavedGame)> onClosed);

private:
    struct Row {
        Ref<SceneNode> card;
        Ref<SceneNode> remove;
        SavedGame game;
    };
    nlohmann::json build(Engine& engine, SceneNode& root) override;
    [[nodiscard]] std::string heading() const override { return options_.title; }
    [[nodiscard]] std::string closeHint() const override;
    bool tap(Engine& engine, Vec2 point) override;
    void answer(bool byBack) override;

    LocalGamesService& service_;
    Options options_;
    std::function<void(SelectStatus, SavedGame)> onClosed_;
    std::vector<Row> rows_;
    Ref<SceneNode> create_;
    std::optional<SavedGame> chosen_;
};

}  // namespace dv
