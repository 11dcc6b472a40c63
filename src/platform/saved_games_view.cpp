/*
 * Lays saved games out as a column of cards and turns a tap into a choice. build records the nodes
 * it makes in rows_ and create_, tap tests the point against them and fills chosen_, and answer
 * passes that on to the callback. Deleting a game rebuilds the list, so the recorded nodes always
 * come from the latest build.
 */
#include "platform/saved_games_view.h"

#include <cstdio>

#include "platform/engine.h"
#include "platform/local_games_service.h"
#include "platform/ui_geometry.h"

namespace dv {

namespace {

constexpr float rowWidth = 1100;
constexpr float rowHeight = 150;
constexpr float rowGap = 20;
constexpr Color removeColor{0.62f, 0.25f, 0.22f, 1};
constexpr Color createColor{0.24f, 0.43f, 0.44f, 1};

// A four-digit year gives ten characters, as in 2024-03-07, which fit in the buffer with the
// terminator.
std::string isoDate(DateTime d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return text;
}

// An empty Ref is a miss, so tap can test create_ and row.remove even when the options left those
// buttons out.
bool hit(const Ref<SceneNode>& node, Vec2 point) {
    const SceneNode* n = node.get();
    return n && rectContainsScreenPoint(*n, point);
}

}  // namespace

SavedGamesView::SavedGamesView(LocalGamesService& service, Options options,
                               std::function<void(SelectStatus, SavedGame)> onClosed)
    : GamesServiceView(service.settings()),
      service_(service),
      options_(std::move(options)),
      onClosed_(std::move(onClosed)) {}

std::string SavedGamesView::closeHint() const {
    return chinese() ? "輕觸存檔以選擇；輕觸其他地方或按返回鍵關閉"
                     : "Tap a saved game to choose it; tap elsewhere or press Back to close";
}

nlohmann::json SavedGamesView::build(Engine& engine, SceneNode& root) {
    rows_.clear();
    create_ = nullptr;
    auto games = service_.savedGames();
    // Keeps the first games in the service's order. A negative maxShown converts to a huge size
    // and cuts nothing.
    if (games.size() > static_cast<std::size_t>(options_.maxShown))
        games.resize(static_cast<std::size_t>(options_.maxShown));
    // y is the centre of a row, hence the half row height; each card then moves it down by 170.
    float y = engine.canvasSize().y / 2 - headerHeight - rowHeight / 2;
    nlohmann::json shown = nlohmann::json::array();
    for (const SavedGame& game : games) {
        Row row;
        SceneNode* card =
            &panel(engine, &root, "SavedGame", {0, y}, {rowWidth, rowHeight}, cardColor)->node();
        row.card = card;
        row.game = game;
        // The text is 840 wide and centred at -550 + 24 + 420 = -106, so it spans -526 to 314. The
        // delete button spans 350 to 530, clear of it.
        const float textWidth = rowWidth - 260;
        const float textX = -rowWidth / 2 + 24 + textWidth / 2;
        label(engine, card, "Name", {textX, 40}, {textWidth, 50}, game.name, 34, gold,
              TextAlign::Left);
        label(engine, card, "Description", {textX, -2}, {textWidth, 36},
              game.description.empty() ? (chinese() ? "（沒有說明）" : "(no description)")
                                       : game.description,
              24, lightText, TextAlign::Left);
        label(engine, card, "Played", {textX, -44}, {textWidth, 32},
              (chinese() ? "遊玩時間 " : "Played ") + game.totalTimePlayed.toString() + " · " +
                  isoDate(game.lastModified),
              22, dimText, TextAlign::Left);
        if (options_.allowDelete) {
            SceneNode* remove =
                &panel(engine, card, "Delete", {rowWidth / 2 - 110, 0}, {180, 84}, removeColor)
                     ->node();
            label(engine, remove, "Label", {}, {180, 84}, chinese() ? "刪除" : "Delete", 28,
                  lightText, TextAlign::Center);
            row.remove = remove;
        }
        shown.push_back({{"name", game.name},
                         {"description", game.description},
                         {"played", game.totalTimePlayed.toString()}});
        rows_.push_back(std::move(row));
        y -= rowHeight + rowGap;
    }
    if (games.empty())
        label(engine, &root, "Empty", {0, y}, {rowWidth, rowHeight},
              chinese() ? "還沒有存檔" : "No saved games yet", 30, dimText, TextAlign::Center);
    if (options_.allowCreate) {
        // After the cards, y is already at the next free slot. With no games the "Empty" label
        // occupies y, so the button goes one row lower.
        SceneNode* create =
            &panel(engine, &root, "New", {0, y - (games.empty() ? rowHeight + rowGap : 0)},
                   {rowWidth, 100}, createColor)
                 ->node();
        label(engine, create, "Label", {}, {rowWidth, 100},
              chinese() ? "新增存檔" : "New saved game", 32, lightText, TextAlign::Center);
        create_ = create;
    }
    return {{"kind", "savedGames"},           {"title", options_.title},
            {"language", language()},         {"savedGames", shown},
            {"create", options_.allowCreate}, {"delete", options_.allowDelete}};
}

bool SavedGamesView::tap(Engine& engine, Vec2 point) {
    if (hit(create_, point)) {
        // An empty game still gives chosen_ a value, so answer reports a selection and not a
        // close.
        chosen_ = SavedGame{};
        return true;
    }
    for (const Row& row : rows_) {
        // Tested before the card, because the button lies inside it and the card would take the
        // tap.
        if (hit(row.remove, point)) {
            service_.deleteSavedGame(row.game.name);
            // build clears rows_, so row must not be used after this; returning at once also ends
            // the loop over them. False keeps the view open.
            rebuild(engine);
            return false;
        }
        if (hit(row.card, point)) {
            chosen_ = row.game;
            return true;
        }
    }
    return true;
}

// The flag is ignored: without a choice chosen_ is empty, however the view was closed.
void SavedGamesView::answer(bool) {
    if (onClosed_)
        onClosed_(chosen_ ? SelectStatus::SavedGameSelected : SelectStatus::UserClosedUI,
                  chosen_.value_or(SavedGame{}));
    // Dropped after the call, so a second answer reports nothing.
    onClosed_ = nullptr;
}

}  // namespace dv
