#include "platform/games_service_view.h"

#include <cstdio>

#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/graphic.h"
#include "platform/local_games_service.h"

namespace dv {

namespace {

constexpr std::size_t columns = 5;
constexpr float margin = 24;
constexpr float headerHeight = 120;
constexpr float footerHeight = 56;
constexpr float gap = 12;
constexpr float pictureSize = 88;

constexpr Color backdrop{0.09f, 0.11f, 0.16f, 1};
constexpr Color lockedCard{0.16f, 0.18f, 0.24f, 1};
constexpr Color unlockedCard{0.24f, 0.21f, 0.14f, 1};
constexpr Color lightText{0.96f, 0.94f, 0.88f, 1};
constexpr Color dimText{0.66f, 0.68f, 0.74f, 1};
constexpr Color gold{0.98f, 0.80f, 0.36f, 1};

// The view's own words, in the languages of the achievements' texts.
struct Words {
    const char* heading;
    const char* unlockedCount;
    const char* locked;
    const char* unlockedOn;
    const char* steps;
    const char* close;
};
constexpr Words english{"Achievements", "%d of %d unlocked", "Locked",
                        "Unlocked %s",  "%d of %d steps",    "Tap anywhere or press Back to close"};
constexpr Words chinese{"成就",    "已解鎖 %d / %d", "未解鎖",
                        "%s 解鎖", "進度 %d / %d",   "輕觸任一處或按返回鍵關閉"};

std::string format(const char* pattern, int a, int b) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

std::string format(const char* pattern, const std::string& s) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, s.c_str());
    return text;
}

std::string isoDate(DateTime d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return text;
}

SceneNode* box(Engine& engine, SceneNode* parent, const std::string& name, Vec2 position,
               Vec2 size) {
    SceneNode* node = engine.createNode(name, parent);
    node->localPosition = position;
    node->size = size;
    return node;
}

Image* panel(Engine& engine, SceneNode* parent, const std::string& name, Vec2 position, Vec2 size,
             Color color) {
    auto* image = box(engine, parent, name, position, size)->add<Image>();
    image->color = color;
    return image;
}

TextLabel* label(Engine& engine, SceneNode* parent, const std::string& name, Vec2 position,
                 Vec2 size, const std::string& text, int fontSize, Color color, TextAlign align,
                 const FontRef& font) {
    auto* l = box(engine, parent, name, position, size)->add<TextLabel>();
    l->text = text;
    l->fontSize = fontSize;
    l->color = color;
    l->align = align;
    l->font = font;
    return l;
}

}  // namespace

std::unique_ptr<GamesServiceView> GamesServiceView::achievements(const LocalGamesService& service,
                                                                 std::function<void()> onClosed) {
    return std::unique_ptr<GamesServiceView>(new GamesServiceView(service, std::move(onClosed)));
}

GamesServiceView::GamesServiceView(const LocalGamesService& service, std::function<void()> onClosed)
    : service_(service), onClosed_(std::move(onClosed)) {}

GamesServiceView::~GamesServiceView() = default;

void GamesServiceView::update(Engine& engine, const Input& input) {
    if (!built_) {
        build(engine);
        built_ = true;
        return;
    }
    if (input.keyPressed(Key::Escape))
        closed_ = true;
    // A tap: pressed and let go while the view is up, so the press that opened it does not
    // close it.
    if (input.pressed(0))
        pressed_ = true;
    if (input.released(0) && pressed_)
        closed_ = true;
}

void GamesServiceView::close(Engine& engine) {
    if (SceneNode* root = root_.get())
        engine.destroy(root);
    root_ = nullptr;
    if (onClosed_)
        onClosed_();
    onClosed_ = nullptr;
}

nlohmann::json GamesServiceView::describe() const {
    return shown_;
}

void GamesServiceView::build(Engine& engine) {
    const auto& settings = service_.settings();
    const std::string language = settings.language ? settings.language() : "en";
    const Words& words = language == "zh-Hant" ? chinese : english;
    const FontRef font = settings.font ? settings.font(language) : nullptr;
    const Vec2 canvas = engine.canvasSize();

    SceneNode* root = engine.createNode(rootName);
    engine.keepAcrossLoads(root);
    root_ = root;
    root->size = canvas;
    root->add<Canvas>()->sortOrder = sortOrder;
    // Opaque and hit-tested: the game neither shows through nor takes the taps.
    panel(engine, root, "Backdrop", {}, canvas, backdrop);

    const auto list = service_.achievements();
    int unlocked = 0;
    for (const auto& [info, state] : list)
        unlocked += state.unlocked ? 1 : 0;
    const float top = canvas.y / 2;
    label(engine, root, "Heading", {-canvas.x / 4 + margin, top - headerHeight / 2},
          {canvas.x / 2 - margin * 2, headerHeight}, words.heading, 56, lightText, TextAlign::Left,
          font);
    label(engine, root, "Count", {canvas.x / 4 - margin, top - headerHeight / 2},
          {canvas.x / 2 - margin * 2, headerHeight},
          format(words.unlockedCount, unlocked, static_cast<int>(list.size())), 34, gold,
          TextAlign::Right, font);
    label(engine, root, "Close", {0, -top + footerHeight / 2},
          {canvas.x - margin * 2, footerHeight}, words.close, 26, dimText, TextAlign::Center, font);

    const float rows = static_cast<float>((list.size() + columns - 1) / columns);
    const float gridTop = top - headerHeight;
    const float gridHeight = canvas.y - headerHeight - footerHeight;
    const Vec2 cell{(canvas.x - margin * 2 - gap * (columns - 1)) / static_cast<float>(columns),
                    rows > 0 ? std::min(190.0f, (gridHeight - gap * (rows - 1)) / rows) : 0};
    nlohmann::json shownList = nlohmann::json::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& [info, state] = list[i];
        const auto col = static_cast<float>(i % columns);
        const auto row = static_cast<float>(i / columns);
        const Vec2 centre{-canvas.x / 2 + margin + cell.x / 2 + col * (cell.x + gap),
                          gridTop - cell.y / 2 - row * (cell.y + gap)};
        SceneNode* card = &panel(engine, root, "Achievement" + std::to_string(i), centre, cell,
                                 state.unlocked ? unlockedCard : lockedCard)
                               ->node();
        const float pad = 10;
        const Vec2 pictureAt{-cell.x / 2 + pad + pictureSize / 2,
                             cell.y / 2 - pad - pictureSize / 2};
        auto* picture =
            panel(engine, card, "Picture", pictureAt, {pictureSize, pictureSize}, {1, 1, 1, 1});
        picture->sprite = settings.picture ? settings.picture(info->picture) : nullptr;
        picture->preserveAspect = true;
        // A locked picture is shown faded, as a silhouette of what is to come.
        if (!state.unlocked)
            picture->color = {0.55f, 0.57f, 0.62f, 0.45f};
        const float textLeft = -cell.x / 2 + pad * 2 + pictureSize;
        const float textWidth = cell.x / 2 - pad - textLeft;
        const float textX = textLeft + textWidth / 2;
        label(engine, card, "Title", {textX, cell.y / 2 - pad - 30}, {textWidth, 60},
              info->title(language), 24, state.unlocked ? gold : lightText, TextAlign::Left, font);
        std::string standing;
        if (state.unlocked)
            standing = format(words.unlockedOn, isoDate(state.unlockedAt));
        else if (info->incremental)
            standing = format(words.steps, state.steps, info->totalSteps);
        else
            standing = words.locked;
        label(engine, card, "Standing", {textX, cell.y / 2 - pad - 76}, {textWidth, 26}, standing,
              18, dimText, TextAlign::Left, font);
        const float descTop = cell.y / 2 - pad - pictureSize - 6;
        const float descHeight = descTop - (-cell.y / 2 + pad);
        label(engine, card, "Description", {0, descTop - descHeight / 2},
              {cell.x - pad * 2, descHeight}, info->description(language), 18, lightText,
              TextAlign::Left, font);
        shownList.push_back(
            {{"id", info->id}, {"title", info->title(language)}, {"standing", standing}});
    }
    shown_ = {{"kind", "achievements"}, {"language", language}, {"achievements", shownList}};
}

}  // namespace dv
