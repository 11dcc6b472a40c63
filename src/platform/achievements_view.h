#pragma once

#include <functional>

#include "platform/games_service_view.h"

namespace dv {

class LocalGamesService;

/// The service's achievements view: every achievement with its picture, title, description
/// and standing (locked, unlocked with the date, or its steps so far) in the language of the
/// service's settings. Any tap closes it.
class AchievementsView final : public GamesServiceView {
public:
    AchievementsView(const LocalGamesService& service, std::function<void()> onClosed);

private:
    nlohmann::json build(Engine& engine, SceneNode& root) override;
    [[nodiscard]] std::string heading() const override;
    [[nodiscard]] std::string headingNote() const override;
    [[nodiscard]] std::string closeHint() const override;
    bool tap(Engine&, Vec2) override { return true; }
    void answer(bool) override;

    const LocalGamesService& service_;
    std::function<void()> onClosed_;
    int unlocked_ = 0;
    int total_ = 0;
};

}  // namespace dv
