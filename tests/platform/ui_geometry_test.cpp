/*
 * Checks which graphic a screen point lands on, and the world bounds of a turned node. The fixture
 * builds canvases and images and turns the result of a hit test into a node name, so the tests
 * read as names at points. What is hit depends on the order of drawing, the switches on node and
 * graphic, the sort order of canvases and, for things in the world, the main camera; the tests
 * change these one after another on a live scene.
 */
#include "platform/ui_geometry.h"

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/graphic.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

// The screen point where a node at local position {0, 0} of an overlay canvas lies, so an offset
// from it reads like a local position.
constexpr Vec2 centre{960, 540};

class HitTest : public EngineTest {
protected:
    SceneNode* canvas(const std::string& name, CanvasMode mode, int sortOrder = 0) {
        SceneNode* n = engine.createNode(name);
        auto* c = n->add<Canvas>();
        c->mode = mode;
        c->sortOrder = sortOrder;
        return n;
    }
    // With the pivot in the middle, the default size reaches 50 units to each side of the
    // position.
    Image* image(const std::string& name, SceneNode* parent, Vec2 position = {},
                 Vec2 size = {100, 100}) {
        SceneNode* n = engine.createNode(name, parent);
        n->localPosition = position;
        n->size = size;
        return n->add<Image>();
    }
    [[nodiscard]] std::string hitAt(Vec2 screen) const {
        const Graphic* g = hitTest(engine, screen);
        return g ? g->node().name : "nothing";
    }
};

TEST_F(HitTest, TheTopmostImageWithHitTestOnWins) {
    SceneNode* ui = canvas("UI", CanvasMode::Overlay);
    Image* below = image("Below", ui);
    Image* above = image("Above", ui);
    EXPECT_EQ(hitAt(centre), "Above") << "later siblings draw on top";
    // Three switches are tried in turn, the first two put back afterwards, to show that each is
    // enough by itself to let the tap through to the image below.
    above->hitTest = false;
    EXPECT_EQ(hitAt(centre), "Below");
    above->hitTest = true;
    above->node().setActive(false);
    EXPECT_EQ(hitAt(centre), "Below");
    above->node().setActive(true);
    above->enabled = false;
    EXPECT_EQ(hitAt(centre), "Below");
    below->hitTest = false;
    EXPECT_EQ(hitAt(centre), "nothing");
    // Text labels are drawn but let taps through unless told otherwise.
    engine.createNode("Caption", ui)->add<TextLabel>();
    EXPECT_EQ(hitAt(centre), "nothing");
}

TEST_F(HitTest, OverlayCanvasesLieAboveTheWorldAndSortAmongThemselves) {
    engine.createNode("Camera")->add<Camera>();
    // Its sort order of 100 is above those of both overlays, yet it loses even to the one at -5:
    // the number counts only among overlays.
    image("World", canvas("WorldUI", CanvasMode::World, 100));
    EXPECT_EQ(hitAt(centre), "World");
    SceneNode* high = canvas("High", CanvasMode::Overlay, 5);
    SceneNode* low = canvas("Low", CanvasMode::Overlay, -5);
    image("InHigh", high);
    image("InLow", low);
    EXPECT_EQ(hitAt(centre), "InHigh") << "a higher sort order is on top, whatever the tree order";
    high->setActive(false);
    EXPECT_EQ(hitAt(centre), "InLow");
}

TEST_F(HitTest, ANestedCanvasSortsItsTreeButKeepsItsPlaceInTheOuterOne) {
    SceneNode* ui = canvas("UI", CanvasMode::Overlay);
    SceneNode* box = engine.createNode("Box", ui);
    box->localPosition = {0, -300};
    auto* nested = box->add<Canvas>();
    // Without this canvas the text would sort with UI at 0 and lie under the bars at 10; with 20
    // it comes out above them.
    nested->sortOrder = 20;
    image("Text", box);
    image("Bar", canvas("Bars", CanvasMode::Overlay, 10), {0, -300});
    EXPECT_EQ(hitAt(centre + Vec2{0, -300}), "Text") << "drawn above the bars, where it lies";
    // The text would be hit here if the nested canvas were laid out on the screen by itself
    // instead of at its node.
    EXPECT_EQ(hitAt(centre), "nothing");
}

TEST_F(HitTest, WorldImagesAreSeenThroughTheMainCamera) {
    SceneNode* cameraNode = engine.createNode("Camera");
    auto* camera = cameraNode->add<Camera>();
    // No parent and so no canvas: the image stands in the world, where at first one unit covers
    // one pixel.
    image("Sign", nullptr, {500, 0});
    EXPECT_EQ(hitAt(centre + Vec2{500, 0}), "Sign");
    EXPECT_EQ(hitAt(centre), "nothing");
    cameraNode->localPosition = {500, 0};
    EXPECT_EQ(hitAt(centre), "Sign");
    // Twice the view height: the 100-unit sign covers 50 pixels.
    camera->orthographicSize = 1080;
    // One pixel is now two units, so 24 pixels are 48 units from the middle, inside the sign's 50,
    // and 30 pixels are 60, outside.
    EXPECT_EQ(hitAt(centre + Vec2{24, 0}), "Sign");
    EXPECT_EQ(hitAt(centre + Vec2{30, 0}), "nothing");
    // The camera stands at 500, so 30 pixels to the right is 500 + 30 * 2 = 560; the way back is
    // 960 + 60 / 2 = 990.
    EXPECT_FLOAT_EQ(camera->screenToWorld(centre + Vec2{30, 0}).x, 560);
    EXPECT_FLOAT_EQ(camera->worldToScreen({560, 0}).x, 990);
}

TEST_F(HitTest, RectsFollowPivotRotationAndScale) {
    SceneNode* ui = canvas("UI", CanvasMode::Overlay);
    Image* bar = image("Bar", ui, {}, {200, 20});
    EXPECT_EQ(hitAt(centre + Vec2{100, 0}), "Bar") << "edges belong to the rect";
    EXPECT_EQ(hitAt(centre + Vec2{0, 15}), "nothing");
    bar->node().localRotation = 90;
    // Turned by 90 degrees, the bar reaches 100 up and down but only 10 to the sides.
    EXPECT_EQ(hitAt(centre + Vec2{0, 80}), "Bar");
    EXPECT_EQ(hitAt(centre + Vec2{80, 0}), "nothing");
    bar->node().localRotation = 0;
    // The position is now the corner with the smallest coordinates, so the bar covers 0 to 200
    // across and 0 to 20 in height.
    bar->node().pivot = {0, 0};
    EXPECT_EQ(hitAt(centre + Vec2{150, 10}), "Bar");
    EXPECT_EQ(hitAt(centre + Vec2{-50, 10}), "nothing");
    ui->localScale = {2, 2};
    // If the canvas node's own scale counted, the bar would cover 400 by 40 and this point would
    // be inside.
    EXPECT_EQ(hitAt(centre + Vec2{350, 30}), "nothing") << "a canvas lays out in its own pixels";
}

TEST_F(HitTest, AnImageScaledToNothingCatchesNoTaps) {
    SceneNode* ui = canvas("UI", CanvasMode::Overlay);
    Image* hidden = image("Hidden", ui);
    hidden->node().localScale = {0, 0};
    // A scale of zero squeezes the rect into one point, and its transform has no inverse with
    // which to take a screen point back into the rect.
    for (const Vec2 p : {centre, Vec2{0, 0}, Vec2{20, 20}, Vec2{-20, -20}}) {
        EXPECT_EQ(hitAt(p), "nothing") << p.x << "," << p.y;
    }
    // One zero axis is enough to lose the inverse, although the rect still is a line through the
    // centre.
    hidden->node().localScale = {1, 0};
    EXPECT_EQ(hitAt(centre), "nothing");
}

TEST_F(HitTest, WorldRectsAreTheBoundsOfTheTurnedCorners) {
    SceneNode* n = engine.createNode("N");
    n->localPosition = {10, 20};
    n->size = {40, 20};
    n->localRotation = 90;
    // The corners lie 20 and 10 from the middle; turned they lie 10 and 20 from it. Around (10,
    // 20) that gives 0 to 20 across and 0 to 40 in height.
    const Rect r = worldRect(*n);
    EXPECT_NEAR(r.min.x, 0, 1e-4);
    EXPECT_NEAR(r.min.y, 0, 1e-4);
    EXPECT_NEAR(r.size.x, 20, 1e-4);
    EXPECT_NEAR(r.size.y, 40, 1e-4);
}

}  // namespace
}  // namespace dv::test
