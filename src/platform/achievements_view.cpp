/*
 * Lays the service's achievements out as a grid of cards, five to a row, and words each card in
 * Chinese or English. build reads the list once, adds the panels and labels under the given root
 * and returns a JSON summary of the same texts. On the way it counts the unlocked and total
 * entries that headingNote prints, so that note is right only after build has run. Closing goes
 * through answer, which passes it on to the owner's callback.
 */
#include "platform/achievements_view.h"

#include <cstdio>

#include "platform/engine.h"
#include "platform/local_games_service.h"

namespace dv {

namespace {

constexpr std::size_t columns = 5;
constexpr float gap = 12;
constexpr float pictureSize = 88;
constexpr float pad = 10;

// The pattern must take exactly two ints; a result longer than 127 characters is cut off.
std::string format(const char* pattern, int a, int b) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

std::string isoDate(DateTime d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return text;
}

}  // namespace

AchievementsView::AchievementsView(const LocalGamesService& service, std::function<void()> onClosed)
    : GamesServiceView(service.settings()), service_(service), onClosed_(std::move(onClosed)) {}

std::string AchievementsView::heading() const {
    return chinese() ? "成就" : "Achievements";
}

std::string AchievementsView::headingNote() const {
    return format(chinese() ? "已解鎖 %d / %d" : "%d of %d unlocked", unlocked_, total_);
}

std::string AchievementsView::closeHint() const {
    return chinese() ? "輕觸任一處或按返回鍵關閉" : "Tap anywhere or press Back to close";
}

// The callback is dropped after its call, so a second answer does nothing.
void AchievementsView::answer(bool) {
    if (onClosed_)
        onClosed_();
    onClosed_ = nullptr;
}

nlohmann::json AchievementsView::build(Engine& engine, SceneNode& root) {
    const auto list = service_.achievements();
    const Vec2 canvas = engine.canvasSize();
    // Whole-number division rounded up, done before the cast: 11 entries give (11 + 4) / 5 = 3
    // rows.
    const auto rows = static_cast<float>((list.size() + columns - 1) / columns);
    const float gridTop = canvas.y / 2 - headerHeight;
    const float gridHeight = canvas.y - headerHeight - footerHeight;
    // The width left after the margins and the four gaps is split in five. The height is an equal
    // share of the grid, at most 190: in a grid 600 high, two rows would get 294 and are held to
    // 190, while four get (600 - 36) / 4 = 141. An empty list gets height 0 instead of a division
    // by zero.
    const Vec2 cell{(canvas.x - margin * 2 - gap * (columns - 1)) / static_cast<float>(columns),
                    rows > 0 ? std::min(190.0f, (gridHeight - gap * (rows - 1)) / rows) : 0};
    nlohmann::json shownList = nlohmann::json::array();
    unlocked_ = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& [info, state] = list[i];
        unlocked_ += state.unlocked ? 1 : 0;
        const auto col = static_cast<float>(i % columns);
        const auto row = static_cast<float>(i / columns);
        // Positions are measured from the middle of the canvas with y upwards, so columns start at
        // the negative half width and later rows subtract from the top.
        const Vec2 centre{-canvas.x / 2 + margin + cell.x / 2 + col * (cell.x + gap),
                          gridTop - cell.y / 2 - row * (cell.y + gap)};
        SceneNode* card = &panel(engine, &root, "Achievement" + std::to_string(i), centre, cell,
                                 state.unlocked ? warmCardColor : cardColor)
                               ->node();
        const Vec2 pictureAt{-cell.x / 2 + pad + pictureSize / 2,
                             cell.y / 2 - pad - pictureSize / 2};
        auto* picture =
            panel(engine, card, "Picture", pictureAt, {pictureSize, pictureSize}, {1, 1, 1, 1});
        picture->sprite = settings().picture ? settings().picture(info->picture) : nullptr;
        picture->preserveAspect = true;
        // A locked picture is shown faded, a silhouette of what is to come.
        if (!state.unlocked)
            picture->color = {0.55f, 0.57f, 0.62f, 0.45f};
        // The text column starts one pad right of the picture and ends one pad before the card's
        // edge. In a card 240 wide it runs from -12 to 110, so it is 122 wide and centred on 49.
        const float textLeft = -cell.x / 2 + pad * 2 + pictureSize;
        const float textWidth = cell.x / 2 - pad - textLeft;
        const float textX = textLeft + textWidth / 2;
        label(engine, card, "Title", {textX, cell.y / 2 - pad - 30}, {textWidth, 60},
              info->title(language()), 24, state.unlocked ? gold : lightText, TextAlign::Left);
        std::string standing;
        // Unlocked is tested first, so a finished incremental achievement shows its date and not
        // its steps.
        if (state.unlocked)
            standing = (chinese() ? "" : "Unlocked ") + isoDate(state.unlockedAt) +
                       (chinese() ? " 解鎖" : "");
        else if (info->incremental)
            standing = format(chinese() ? "進度 %d / %d" : "%d of %d steps", state.steps,
                              info->totalSteps);
        else
            standing = chinese() ? "未解鎖" : "Locked";
        label(engine, card, "Standing", {textX, cell.y / 2 - pad - 76}, {textWidth, 26}, standing,
              18, dimText, TextAlign::Left);
        // The description gets whatever height is left under the picture: in a card 190 high it
        // runs from -9 down to -85, which is 76.
        const float descTop = cell.y / 2 - pad - pictureSize - 6;
        const float descHeight = descTop - (-cell.y / 2 + pad);
        label(engine, card, "Description", {0, descTop - descHeight / 2},
              {cell.x - pad * 2, descHeight}, info->description(language()), 18, lightText,
              TextAlign::Left);
        shownList.push_back(
            {{"id", info->id}, {"title", info->title(language())}, {"standing", standing}});
    }
    total_ = static_cast<int>(list.size());
    return {{"kind", "achievements"}, {"language", language()}, {"achievements", shownList}};
}

}  // namespace dv
