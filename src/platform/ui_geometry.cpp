/*
 * Places node rects on the screen and puts graphics in drawing order. Both depend on the canvas
 * above a node: the nearest one decides the mode and sort order, the outermost one the placement.
 * hitTest walks the drawing order backwards and tests each rect through screenTransform, so
 * picking agrees with what is drawn on top.
 */
#include "platform/ui_geometry.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/graphic.h"
#include "platform/scene_node.h"

namespace dv {

namespace {

// The search starts at the node itself, so a canvas node counts as its own canvas.
const Canvas* canvasOf(const SceneNode& node) {
    for (const SceneNode* n = &node; n; n = n->parent()) {
        if (const auto* c = n->get<Canvas>())
            return c;
    }
    return nullptr;
}

// The outermost canvas above a node: a canvas nested in another only changes the draw order, so
// its children keep their place in the outer canvas.
const Canvas* outermostCanvasOf(const SceneNode& node) {
    const Canvas* found = nullptr;
    for (const SceneNode* n = &node; n; n = n->parent()) {
        if (const auto* c = n->get<Canvas>())
            found = c;
    }
    return found;
}

struct Drawn {
    int layer;
    int sortOrder;
    std::size_t sequence;
    Graphic* graphic;
};

void collect(const SceneNode& node, const Canvas* canvas, std::vector<Drawn>& out) {
    // Returning here drops the whole subtree, not just this node.
    if (!node.activeInHierarchy() || node.isDestroyed())
        return;
    // Replaces the inherited canvas for this node's graphics and everything below, so a nested
    // canvas's sort order stands alone and isn't added to the outer one's.
    if (const auto* own = node.get<Canvas>())
        canvas = own;
    const bool overlay = canvas && canvas->mode == CanvasMode::Overlay;
    for (auto* g : node.getAll<Graphic>()) {
        if (g->enabled)
            out.push_back({overlay ? 1 : 0, canvas ? canvas->sortOrder : 0, out.size(), g});
    }
    for (const auto& child : node.children())
        collect(*child, canvas, out);
}

}  // namespace

Affine2 screenTransform(const SceneNode& node) {
    const Canvas* canvas = canvasOf(node);
    if (canvas && canvas->mode == CanvasMode::Overlay) {
        const Vec2 half = node.engine().canvasSize() * 0.5f;
        // Undoing the outermost canvas's world transform cancels its own placement in the scene.
        // The shift by half then moves the origin from the canvas centre to its corner: on a 1920
        // by 1080 canvas, (100, -40) becomes (1060, 500).
        const Affine2 inCanvas =
            outermostCanvasOf(node)->node().worldTransform().inverse().then(node.worldTransform());
        return Affine2{1, 0, 0, 1, half.x, half.y}.then(inCanvas);
    }
    const Camera* camera = node.engine().mainCamera();
    const Affine2 view = camera ? camera->worldToScreenTransform() : Affine2{};
    return view.then(node.worldTransform());
}

std::vector<Graphic*> graphicsInDrawOrder(const Engine& engine) {
    std::vector<Drawn> drawn;
    for (const Scene* scene : engine.loadedScenes()) {
        for (const auto& root : scene->roots)
            collect(*root, nullptr, drawn);
    }
    // Layer outranks sortOrder, so an overlay graphic at -5 still draws over a non-overlay one at
    // 10. Ties must keep the order of collection, parents before children and earlier siblings
    // first, hence the stable sort.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        return a.sortOrder < b.sortOrder;
    });
    std::vector<Graphic*> out;
    out.reserve(drawn.size());
    for (const auto& d : drawn)
        out.push_back(d.graphic);
    return out;
}

bool rectContainsScreenPoint(const SceneNode& node, Vec2 screen) {
    const Affine2 toScreen = screenTransform(node);
    // A rect scaled to nothing on an axis covers no point; it has no inverse to test against.
    if (toScreen.a * toScreen.d - toScreen.b * toScreen.c == 0)
        return false;
    return node.localRect().contains(toScreen.inverse().apply(screen));
}

Graphic* hitTest(const Engine& engine, Vec2 screen) {
    const auto graphics = graphicsInDrawOrder(engine);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        // A graphic with hitTest off lets the point through to those beneath it.
        if ((*it)->hitTest && rectContainsScreenPoint((*it)->node(), screen))
            return *it;
    }
    return nullptr;
}

// The upright box around the transformed rect. All four corners are needed because rotation can
// make any of them the extreme: a 100 by 100 rect turned 45 degrees gives a box about 141 wide.
// Taking minimum and maximum also keeps the size from going negative under a mirrored scale.
Rect worldRect(const SceneNode& node) {
    const Affine2 world = node.worldTransform();
    const Rect local = node.localRect();
    const Vec2 corners[4] = {world.apply(local.min), world.apply({local.max().x, local.min.y}),
                             world.apply(local.max()), world.apply({local.min.x, local.max().y})};
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo, hi - lo};
}

}  // namespace dv
