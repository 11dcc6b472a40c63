/*
 * Draws the frame shared by the service's full-screen views and turns the frame's input into a
 * close or a tap. The service calls `update` each frame until `closed` is true, then `close`,
 * which removes the nodes and calls `answer`. `buildFrame` lays out the root, the backdrop, the
 * derived view's content and the heading lines; `rebuild` repeats it when the content changes.
 */
#include "platform/games_service_view.h"

#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/local_games_service.h"

namespace dv {

// Keeps a reference, so the settings must outlive the view.
GamesServiceView::GamesServiceView(const LocalGamesServiceSettings& settings)
    : settings_(settings) {}

GamesServiceView::~GamesServiceView() = default;

void GamesServiceView::update(Engine& engine, const Input& input) {
    // The first frame only builds; its input is ignored.
    if (!built_) {
        buildFrame(engine);
        built_ = true;
        return;
    }
    // Back wins over a tap in the same frame, and `byBack_` carries the reason to `answer`.
    if (input.keyPressed(Key::Escape)) {
        closed_ = byBack_ = true;
        return;
    }
    // A tap: pressed and let go while the view is up, so the press that opened it does not
    // count.
    if (input.pressed(0))
        pressed_ = true;
    if (input.released(0) && pressed_) {
        pressed_ = false;
        closed_ = tap(engine, input.pointerPosition());
    }
}

void GamesServiceView::close(Engine& engine) {
    // The reference may be empty already, if the root was destroyed some other way.
    if (SceneNode* root = root_.get())
        engine.destroy(root);
    root_ = nullptr;
    answer(byBack_);
}

void GamesServiceView::rebuild(Engine& engine) {
    if (SceneNode* root = root_.get())
        engine.destroy(root);
    buildFrame(engine);
}

void GamesServiceView::buildFrame(Engine& engine) {
    // Read before `build` and the labels, which use both; a rebuild therefore picks up a changed
    // language.
    language_ = settings_.language ? settings_.language() : "en";
    font_ = settings_.font ? settings_.font(language_) : nullptr;
    const Vec2 canvas = engine.canvasSize();
    SceneNode* root = engine.createNode(rootName);
    engine.keepAcrossLoads(root);
    root_ = root;
    root->size = canvas;
    root->add<Canvas>()->sortOrder = sortOrder;
    // Opaque and hit-tested: the game neither shows through nor takes the taps.
    panel(engine, root, "Backdrop", {}, canvas, backdrop);
    shown_ = build(engine, *root);
    const float top = canvas.y / 2;
    // Heading and note each take one half: on a canvas 1080 wide both are 492 wide, centred 246
    // left and right of the middle.
    const Vec2 half{canvas.x / 2 - margin * 2, headerHeight};
    label(engine, root, "Heading", {-canvas.x / 4 + margin, top - headerHeight / 2}, half,
          heading(), 56, lightText, TextAlign::Left);
    label(engine, root, "Note", {canvas.x / 4 - margin, top - headerHeight / 2}, half,
          headingNote(), 34, gold, TextAlign::Right);
    label(engine, root, "Close", {0, -top + footerHeight / 2},
          {canvas.x - margin * 2, footerHeight}, closeHint(), 26, dimText, TextAlign::Center);
}

Image* GamesServiceView::panel(Engine& engine, SceneNode* parent, const std::string& name,
                               Vec2 position, Vec2 size, Color color) const {
    SceneNode* node = engine.createNode(name, parent);
    node->localPosition = position;
    node->size = size;
    auto* image = node->add<Image>();
    image->color = color;
    return image;
}

TextLabel* GamesServiceView::label(Engine& engine, SceneNode* parent, const std::string& name,
                                   Vec2 position, Vec2 size, const std::string& text, int fontSize,
                                   Color color, TextAlign align) const {
    SceneNode* node = engine.createNode(name, parent);
    node->localPosition = position;
    node->size = size;
    auto* l = node->add<TextLabel>();
    l->text = text;
    l->fontSize = fontSize;
    l->color = color;
    l->align = align;
    l->font = font_;
    return l;
}

}  // namespace dv
