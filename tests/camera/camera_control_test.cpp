/*
 * Checks CameraControl: panning and zooming by held fingers, the two zoom modes, the forced zoom
 * on a node, the cinematic bars and the scene exit. Each test loads cameraScene, whose node paths
 * fill the component's fields, sets the input on the engine and advances with fixedSteps(), so
 * that results can be counted in steps. The pan is read from the main camera's node and the zoom
 * from a static call, and the three layers follow both. Static state outlives a scene, so a test
 * that loads in a loop calls ProgramStatics::reset() first.
 */
#include "camera/camera_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/dialogue_manager.h"
#include "flow/player_manager.h"
#include "flow/scene_manager.h"
#include "platform/ui_geometry.h"
#include "progress/save_fixture.h"
#include "progress/save_load_manager.h"
#include "puzzles/pick_up.h"
#include "support/game_layout.h"

namespace dv::test {
namespace {

// The game scene's layout as the content gives it: the camera, the three layers under an overlay
// canvas, the player manager's bars and loading indicator, and the camera controller.
const std::string cameraScene = std::string(R"({"nodes": [)") + cameraAndLayers + R"(,
  {"name": "Overlay", "size": [1920, 1080],
   "components": [
     {"type": "Canvas", "fields": {"mode": "Overlay", "sortOrder": 10}},
     {"type": "PlayerManager", "fields": {"cinematicBarUp": "@Overlay/BarUp",
       "cinematicBarDown": "@Overlay/BarDown", "loadGO": "@Overlay/Loading",
       "tutPos": "@Overlay/TutPos"}}],
   "children": [{"name": "BarUp"}, {"name": "BarDown"}, {"name": "Loading"},
                {"name": "TutPos"}]},
  {"name": "Director", "components": [
     {"type": "DialogueManager"}, {"type": "MenuManager"},
     {"type": "CameraControl", "fields": {"cameraRt": "@Canvas/Content", "bgRt": "@Canvas/Bg",
       "fgRt": "@Canvas/Fg"}}]}
]})";

// Seconds per frame. The expected rates below build on it: 0.02 of the remaining way per step for
// one finger, and four times that for two.
constexpr float stepLength = 0.02f;

class CameraControlTest : public SaveTest {
protected:
    // loadScene returns the error as text, which is empty on success.
    void load() { ASSERT_EQ(loadScene(cameraScene), ""); }

    /// Runs frames of one fixed step each.
    void fixedSteps(int n) { step(n, stepLength); }

    [[nodiscard]] Vec2 pan() const { return engine.mainCamera()->node().localPosition; }
    static float zoom() { return CameraControl::ZoomScale(); }

    /// Holds one finger at `screen` (canvas pixels, bottom left).
    void holdOne(Vec2 screen) {
        engine.input().movePointer(screen);
        engine.input().setButton(0, true);
    }
    // In two-finger mode button 0 means one finger and button 1 two. Both are let go, so a test
    // need not remember which it held.
    void release() {
        engine.input().setButton(0, false);
        engine.input().setButton(1, false);
    }
};

// Each axis is held to the tolerance on its own; the distance between the points may be a little
// larger.
void expectNear(Vec2 actual, Vec2 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// Zoom scale after `n` steps of a one-finger zoom-in from 1.
float zoomAfter(int n) {
    // The gap to 3 starts at 2 and keeps 0.98 of itself per step: one step gives 3 - 2 * 0.98 =
    // 1.04, fifty give about 2.27.
    return 3 - 2 * std::pow(1 - stepLength, static_cast<float>(n));
}

TEST_F(CameraControlTest, AHoldMovesTheViewOnlyFromItsFifthStepAfterCreationAndItsSixthLater) {
    struct Case {
        const char* name;
        bool releasedFirst;
        int stillSteps;
    };
    for (const Case c :
         {Case{"first hold after creation", false, 4}, Case{"hold after a release", true, 5}}) {
        SCOPED_TRACE(c.name);
        ProgramStatics::reset();
        load();
        // A step with no finger down restarts the count of the hold, after which a hold needs one
        // step more than it does straight after creation.
        if (c.releasedFirst)
            fixedSteps(1);
        holdOne({1500, 800});
        fixedSteps(c.stillSteps);
        EXPECT_FLOAT_EQ(zoom(), 1) << "a short tap zooms nothing";
        expectNear(pan(), {0, 0}, 1e-4f, "and pans nothing");
        fixedSteps(1);
        EXPECT_FLOAT_EQ(zoom(), zoomAfter(1));
        // (1500, 800) less the screen's centre, (960, 540), is (540, 260). The pan gets there in a
        // single step, while the zoom only starts on its way.
        expectNear(pan(), {540, 260}, 1e-3f, "the pan follows the point under the finger");
        release();
    }
}

TEST_F(CameraControlTest, TwoFingerModeZoomsInWithOneFingerAndOutWithTwo) {
    load();
    holdOne({1500, 800});
    // Four steps are swallowed as a possible tap; the other fifty zoom.
    fixedSteps(4 + 50);
    EXPECT_NEAR(zoom(), zoomAfter(50), 1e-4f);
    EXPECT_TRUE(CameraControl::IsZooming());
    // The layers take the zoom scale; the content eases toward the pan times the sensitivity.
    SceneNode& content = node("Canvas/Content");
    EXPECT_FLOAT_EQ(content.localScale.x, zoom());
    EXPECT_FLOAT_EQ(node("Canvas/Bg").localScale.x, zoom());
    EXPECT_FLOAT_EQ(node("Canvas/Fg").localScale.x, zoom());
    // The content moves against the pan: (540, 260) times the default sensitivity of 1.5 gives a
    // goal of (-810, -390), which the easing has not quite reached.
    expectNear(content.localPosition, Vec2{-540, -260} * 1.5f, 20, "content follows the pan");
    EXPECT_LT(node("Canvas/Bg").localPosition.x, 0);
    EXPECT_LT(node("Canvas/Fg").localPosition.x, node("Canvas/Bg").localPosition.x)
        << "the foreground moves further than the background";

    release();
    const float zoomed = zoom();
    fixedSteps(30);
    EXPECT_FLOAT_EQ(zoom(), zoomed) << "releasing keeps the scale";
    expectNear(pan(), {540, 260}, 1e-3f, "and the position");
    EXPECT_FALSE(CameraControl::IsZooming());

    // Two fingers: back toward scale 1 by 8 % of the way per step, at the starting position.
    engine.input().setButton(1, true);
    fixedSteps(1);
    EXPECT_NEAR(zoom(), zoomed + (1 - zoomed) * 4 * stepLength, 1e-4f);
    expectNear(pan(), {0, 0}, 1e-4f, "two fingers return to the starting view");
    fixedSteps(100);
    // Each step leaves 0.92 of the gap, so after about a hundred steps some 0.0002 of it remains.
    EXPECT_NEAR(zoom(), 1, 1e-3f);
    // Both fingers are still down, yet with the view back out this no longer counts as zooming.
    EXPECT_FALSE(CameraControl::IsZooming());
}

TEST_F(CameraControlTest, TheMoveTutorialFollowsTheZoomOutOnceTheViewIsOutOrTheFingersLift) {
    struct Case {
        const char* name;
        int twoFingerSteps;
        bool lift;
        bool expectTutorial;
    };
    const auto move = PlayerManager::Tutorial::Move;
    for (const Case c : {Case{"still zoomed in, fingers held", 3, false, false},
                         Case{"fingers lifted while zoomed in", 3, true, true},
                         Case{"zoomed out to 1.1", 40, false, true}}) {
        SCOPED_TRACE(c.name);
        // Saves still waiting are written out before the file is removed. Written afterwards, they
        // could bring back a tutorial seen in the case before, and it would not be shown again.
        SaveLoadManager::Flush();
        ProgramStatics::reset();
        std::filesystem::remove(savePath());
        load();
        // Held at the centre of the screen, so that the pan stays at zero and only the zoom
        // changes.
        holdOne({960, 540});
        fixedSteps(100);
        release();
        fixedSteps(1);
        CameraControl::StartTut();
        engine.input().setButton(1, true);
        // The hold above zoomed for 96 steps, to about 2.7. Three two-finger steps leave about
        // 2.3, still zoomed in; forty bring it to about 1.06, below the 1.1 at which the tutorial
        // may follow.
        fixedSteps(c.twoFingerSteps);
        if (c.lift) {
            engine.input().setButton(1, false);
            fixedSteps(1);
        }
        EXPECT_EQ(PlayerManager::Instance()->CheckTutorial(move), c.expectTutorial);
        EXPECT_EQ(DialogueManager::InDialogue(), c.expectTutorial);
        release();
        DialogueManager::SetTutorial(false);
    }
}

TEST_F(CameraControlTest, InputMovesNothingWhileADialogueRunsTheSceneExitsOrTheZoomIsForced) {
    struct Case {
        const char* name;
        void (*set)(SceneNode& spot);
    };
    const Case cases[] = {
        {"tutorial", [](SceneNode&) { DialogueManager::SetTutorial(true); }},
        {"scene exit", [](SceneNode&) { CameraControl::ExitScene(0); }},
        {"forced zoom", [](SceneNode& spot) { CameraControl::ForceZoomNow(true, &spot); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramStatics::reset();
        load();
        c.set(node("Canvas/Content/Spot"));
        holdOne({100, 100});
        fixedSteps(30);
        // The finger at (100, 100) asks for a pan of (-860, -440). The check is for distance from
        // that, not for zero, because the forced zoom pans to a node of its own.
        EXPECT_GT(std::fabs(pan().x + 860), 100) << "the view did not go where the finger is";
        // The forced zoom changes the scale itself, so the scale is checked only in the other
        // cases.
        if (std::string(c.name) != "forced zoom") {
            EXPECT_FLOAT_EQ(zoom(), 1);
        }
        release();
    }
}

TEST_F(CameraControlTest, TheForcedZoomCentresTheNodeAndZoomsInUntilTheBarsHaveArrived) {
    load();
    // Twelve seconds let the bars travel out toward their hidden places, so that the cinematic has
    // to bring them a long way back.
    fixedSteps(600);
    SceneNode& spot = node("Canvas/Content/Spot");
    CameraControl::ForceZoomNow(true, &spot);
    EXPECT_TRUE(CameraControl::isCineMode());
    // The zoom passes 2.5 before the bars have arrived: the view counts as zoomed only then.
    int zoomedStep = -1;
    int readyStep = -1;
    for (int i = 0; i < 400; ++i) {
        fixedSteps(1);
        if (zoomedStep < 0 && zoom() >= 2.5f)
            zoomedStep = i;
        if (readyStep < 0 && CameraControl::IsZoomed()) {
            readyStep = i;
            EXPECT_TRUE(CameraControl::IsCineModeComplete());
        }
    }
    ASSERT_GE(zoomedStep, 0);
    // A readyStep still at -1 fails this comparison as well, so it needs no assertion of its own.
    EXPECT_GT(readyStep, zoomedStep);
    EXPECT_GT(zoom(), 2.99f);
    expectNear(screenTransform(spot).apply({0, 0}), {960, 540}, 2,
               "the node sits in the middle of the view");

    // Switching the forced zoom off needs no node.
    CameraControl::ForceZoomNow(false, nullptr);
    EXPECT_FALSE(CameraControl::isCineMode());
    EXPECT_FALSE(CameraControl::IsZoomed());
}

TEST_F(CameraControlTest, PinchModeSpreadsToZoomInAndPinchesToZoomOutWithinOneToThree) {
    // Set before load(), because the zoom mode is read from the preferences when the scene is
    // created.
    engine.preferences().setInt("PinchMode", 1);
    load();
    Input& input = engine.input();
    input.beginTouch(0, {760, 540});
    input.beginTouch(1, {1160, 540});
    // This step takes the 400 pixels between the fingers as the reference. The move that follows
    // widens them to 600, and the scale keeps growing for as long as they stay wider than they
    // began.
    fixedSteps(1);
    EXPECT_FLOAT_EQ(zoom(), 1) << "a pinch that has just begun changes nothing";
    input.moveTouch(1, {1360, 540});
    float last = zoom();
    bool passedThree = false;
    for (int i = 0; i < 300; ++i) {
        fixedSteps(1);
        EXPECT_TRUE(CameraControl::IsZooming());
        EXPECT_GE(zoom(), last - 1e-4f) << "a held spread keeps enlarging";
        passedThree |= zoom() > 3;
        EXPECT_LE(node("Canvas/Content").localScale.x, 3.0f) << "the layers stay within 1..3";
        // A step may carry the scale past 3 and a later one set it back. Holding the remembered
        // value to 3 keeps that drop from failing the comparison in the next round.
        last = zoom() > 3 ? 3 : zoom();
    }
    EXPECT_TRUE(passedThree) << "the scale passes 3 in one step";
    fixedSteps(1);
    EXPECT_LE(zoom(), 3.0f);

    // The fingers are now 100 pixels apart, less than the 400 they began with, so the scale
    // shrinks.
    input.moveTouch(1, {860, 540});
    for (int i = 0; i < 300; ++i) {
        fixedSteps(1);
        EXPECT_GE(node("Canvas/Content").localScale.x, 1.0f);
    }
    // On the way out the scale may likewise dip just below 1 before it is set back, though the
    // layers do not show it.
    EXPECT_GE(zoom(), 1.0f - 0.05f);
    EXPECT_LE(zoom(), 1.0f + 1e-4f);
    input.endTouch(0);
    input.endTouch(1);
    fixedSteps(2);
    EXPECT_FALSE(CameraControl::IsZooming());
    EXPECT_GE(zoom(), 1.0f) << "set back to 1 at the next step that reaches the clamp";
}

TEST_F(CameraControlTest, PinchModePansWithOneFingerAndNotWhileThePinchMoves) {
    engine.preferences().setInt("PinchMode", 1);
    load();
    holdOne({1500, 800});
    fixedSteps(30);
    EXPECT_FLOAT_EQ(zoom(), 1) << "one finger pans without zooming";
    expectNear(pan(), {540, 260}, 1e-3f, "pan");

    // On a phone both fingers of a pinch also hold the primary button.
    engine.input().beginTouch(0, {1500, 800});
    engine.input().beginTouch(1, {1300, 800});
    // Lets the pinch take its starting distance of 200 pixels before the move below makes it 400.
    fixedSteps(1);
    engine.input().moveTouch(1, {1100, 800});
    // If the pan followed the pointer during the pinch, it would head for (-760, -340).
    engine.input().movePointer({200, 200});
    const Vec2 content = node("Canvas/Content").localPosition;
    fixedSteps(20);
    EXPECT_GT(zoom(), 1);
    expectNear(pan(), {540, 260}, 1e-3f, "a moving pinch does not pan");
    expectNear(node("Canvas/Content").localPosition, content, 1e-3f, "nor ease the content");
}

TEST_F(CameraControlTest, AHoldAtACornerPansAsFarAsTheWorldGoesAndNoFurtherAtEveryZoom) {
    struct Case {
        int pinchMode;
        float sensitivity;
    };
    // The content is 3840 by 2160 and the background 5760 by 3240 (cameraAndLayers); the screen
    // 1920 by 1080. Pinch mode pans at zoom 1; two fingers zoom in on the way, toward 3.
    for (const Case c : {Case{1, 1}, Case{1, 6}, Case{0, 1.5f}, Case{0, 6}}) {
        SCOPED_TRACE(std::to_string(c.pinchMode) + " at sensitivity " +
                     std::to_string(c.sensitivity));
        ProgramStatics::reset();
        // The order matters: the reset clears the static state, and load() then reads both
        // preferences afresh.
        engine.preferences().setInt("PinchMode", c.pinchMode);
        engine.preferences().setFloat("Sensitivity", c.sensitivity);
        load();
        for (const Vec2 corner : {Vec2{2, 2}, Vec2{1918, 2}, Vec2{1918, 1078}, Vec2{2, 1078}}) {
            holdOne(corner);
            fixedSteps(150);
            for (const char* layer : {"Canvas/Content", "Canvas/Bg"}) {
                const SceneNode& rt = node(layer);
                // How far a layer's centre can leave the screen's before its edge comes into view:
                // half its scaled size less half the screen. At zoom 1 that is 960 by 540 for the
                // content and 1920 by 1080 for the background.
                const Vec2 room = rt.size * 0.5f * rt.localScale.x - Vec2{960, 540};
                EXPECT_LE(std::abs(rt.localPosition.x), room.x + 0.01f) << layer;
                EXPECT_LE(std::abs(rt.localPosition.y), room.y + 0.01f) << layer;
            }
            if (c.pinchMode == 0)
                continue;  // still zooming in, and the content still easing after the room
            // At one zoom the content goes as far as the finger asks (its offset from the centre
            // times the sensitivity) or to the world's edge, whichever is nearer.
            const SceneNode& content = node("Canvas/Content");
            const Vec2 room = content.size * 0.5f * content.localScale.x - Vec2{960, 540};
            // The corners lie 958 by 538 from the centre. At sensitivity 1 the finger's 958 is the
            // nearer limit; at 6 it asks for 5748, so the room of 960 decides.
            const Vec2 reach{std::min(room.x, 958 * c.sensitivity),
                             std::min(room.y, 538 * c.sensitivity)};
            // The content goes the opposite way to the finger: a hold at the right moves it left,
            // and one at the top moves it down.
            expectNear(content.localPosition,
                       {corner.x > 960 ? -reach.x : reach.x, corner.y > 540 ? -reach.y : reach.y},
                       2, "toward the corner");
        }
        release();
        fixedSteps(1);
    }
}

TEST_F(CameraControlTest, AHoldThatDragsAnItemLeavesTheViewWhereItIs) {
    load();
    // In the game, with its tutorials seen, where an item can be picked up.
    for (const auto t : {PlayerManager::Tutorial::Move, PlayerManager::Tutorial::ZoomOut,
                         PlayerManager::Tutorial::Tap})
        SaveLoadManager::SavePlayer(PlayerData::DataType::Tutorial, static_cast<int>(t));
    engine.createNode("Director")->add<SceneManager>();
    fixedSteps(1);
    SceneManager::StartScene(SceneManager::SceneType::GameScene, 0);
    auto* item = engine.createNode("Item")->add<PickUp>();
    fixedSteps(1);
    item->IsDragged(true);
    // Asserted first, so that a pick-up that was refused is not mistaken for a fault of the
    // camera.
    ASSERT_TRUE(PickUp::IsAnyDragged());
    holdOne({1800, 1000});
    fixedSteps(60);
    EXPECT_FLOAT_EQ(zoom(), 1);
    expectNear(pan(), {0, 0}, 1e-4f, "the finger carries the item, not the view");
    item->IsDragged(false);
    // The finger was not lifted in between, so this also shows that the hold need not begin again
    // after the drop.
    fixedSteps(60);
    EXPECT_GT(zoom(), 1) << "once dropped, the same hold moves the view again";
    expectNear(pan(), {840, 460}, 1e-3f, "pan");
}

// Touches may begin in a step the hold filter stops (or a frame with no fixed step at all); the
// pinch still starts from the fingers' own distance, not 0 or an earlier pinch's.
TEST_F(CameraControlTest, APinchBegunDuringTheHoldFilterStartsFromItsOwnDistance) {
    engine.preferences().setInt("PinchMode", 1);
    load();
    Input& input = engine.input();
    // The first round ends with the fingers 600 pixels apart. Kept as the reference, that would
    // make the second round's 100 look like pinching in, and a reference of 0 would look like a
    // spread.
    for (float start : {400.0f, 100.0f}) {
        SCOPED_TRACE(start);
        holdOne({960, 540});
        input.beginTouch(0, {960 - start / 2, 540});
        input.beginTouch(1, {960 + start / 2, 540});
        // Three steps stay within the hold filter, so the touches begin while it is still holding
        // the input back.
        fixedSteps(3);
        // The second round starts from the scale the first one left, so the change is measured and
        // not the scale itself.
        const float before = zoom();
        fixedSteps(20);
        EXPECT_NEAR(zoom(), before, 1e-4f) << "fingers held still keep the scale";
        input.moveTouch(1, {960 + start, 540});
        fixedSteps(20);
        EXPECT_GT(zoom(), before + 0.1f) << "spreading zooms in";
        input.endTouch(0);
        input.endTouch(1);
        release();
        fixedSteps(2);
    }
}

TEST_F(CameraControlTest, TwoTouchesAtOneSpotChangeNothing) {
    engine.preferences().setInt("PinchMode", 1);
    load();
    engine.input().beginTouch(0, {900, 500});
    engine.input().beginTouch(1, {900, 500});
    // The starting distance is 0, which gives nothing to measure a spread against. The pinch stays
    // without effect even when the fingers are then 400 pixels apart.
    fixedSteps(1);
    engine.input().moveTouch(1, {1300, 500});
    fixedSteps(20);
    EXPECT_FLOAT_EQ(zoom(), 1);
}

TEST_F(CameraControlTest, SensitivityPressesCycleFromTheDefaultUpToSixAndBackToOne) {
    load();
    EXPECT_FLOAT_EQ(CameraControl::GetMultiplier(), 1.5f);
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
        // The argument is the amount to add, not the new value: 1.5 + 0.5 = 2. A press at 6 goes
        // back to 1 instead of on to 6.5.
        CameraControl::SetMultiplier(0.5f);
        seen.push_back(CameraControl::GetMultiplier());
    }
    EXPECT_EQ(seen, (std::vector<float>{2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 5.5f, 6, 1, 1.5f, 2}));
}

TEST_F(CameraControlTest, ReadsZoomModeAndSensitivityFromThePreferences) {
    struct Case {
        const char* name;
        bool before;
        int pinchPreference;  // -1: no key
        bool pinchMode;
    };
    for (const Case c : {Case{"no key keeps two-finger mode", false, -1, false},
                         Case{"no key keeps pinch mode", true, -1, true},
                         Case{"0 is two-finger mode", true, 0, false},
                         Case{"any other value is pinch mode", false, 7, true}}) {
        SCOPED_TRACE(c.name);
        ProgramStatics::reset();
        engine.preferences().deleteKey("PinchMode");
        if (c.pinchPreference >= 0)
            engine.preferences().setInt("PinchMode", c.pinchPreference);
        // Set after the reset, which would undo it, and before load(), so that the outcome shows
        // whether the preference replaced it.
        CameraControl::statics.pinchMode = c.before;
        load();
        EXPECT_EQ(CameraControl::statics.pinchMode, c.pinchMode);
    }
    engine.preferences().setFloat("Sensitivity", 3.5f);
    load();
    EXPECT_FLOAT_EQ(CameraControl::GetMultiplier(), 3.5f);
}

// Expected sizes and heights for one canvas height. The bar is 1.5 times that height, and the
// upper bar's y is 0.4 of it at the start, 0.8 at the reveal, 0.9 at the reveal of an end scene
// and 2.5 when hidden; for 1080 this gives 1620, 432, 864, 972 and 2700. The lower bar mirrors
// these with negative y.
struct BarGeometry {
    float canvasHeight;
    float barHeight, start, reveal, endReveal, hidden;
};

class CameraBarsTest : public CameraControlTest,
                       public ::testing::WithParamInterface<BarGeometry> {};

TEST_P(CameraBarsTest, BarsAreSizedAndPlacedFromTheCanvasHeight) {
    const BarGeometry g = GetParam();
    // Set before load(), since the bars are sized and placed when the scene is created. The width
    // follows from a 16 to 9 screen, and a bar is four times as wide as that.
    engine.setCanvasSize({g.canvasHeight * 16 / 9, g.canvasHeight});
    load();
    SceneNode& up = node("Overlay/BarUp");
    SceneNode& down = node("Overlay/BarDown");
    expectNear(up.size, {4 * g.canvasHeight * 16 / 9, g.barHeight}, 1e-2f, "bar size");
    EXPECT_FLOAT_EQ(down.size.y, g.barHeight);
    EXPECT_FLOAT_EQ(up.localPosition.y, g.start);
    EXPECT_FLOAT_EQ(down.localPosition.y, -g.start);

    // Off at creation: they leave for the hidden places, slowly in the first second.
    fixedSteps(1500);
    EXPECT_NEAR(up.localPosition.y, g.hidden, 1);
    EXPECT_NEAR(down.localPosition.y, -g.hidden, 1);

    CameraControl::CineMode(true);
    fixedSteps(300);
    EXPECT_NEAR(up.localPosition.y, g.reveal, 1);
    EXPECT_NEAR(down.localPosition.y, -g.reveal, 1);
    EXPECT_TRUE(CameraControl::IsCineModeComplete());

    // An end-scene exit keeps its wider reveal for later cinematics unless it is undone.
    CameraControl::ExitScene(1, true);
    // The argument decides whether the wider reveal is undone. After false the next cinematic
    // stops the bars at 0.9 of the canvas height; after true they stop at 0.8 again.
    CameraControl::StopExitScene(false);
    CameraControl::CineMode(true);
    fixedSteps(300);
    EXPECT_NEAR(up.localPosition.y, g.endReveal, 1);
    CameraControl::StopExitScene(true);
    CameraControl::CineMode(true);
    fixedSteps(300);
    EXPECT_NEAR(up.localPosition.y, g.reveal, 1);
    EXPECT_NEAR(down.localPosition.y, -g.reveal, 1);
}

INSTANTIATE_TEST_SUITE_P(Canvases, CameraBarsTest,
                         ::testing::Values(BarGeometry{1080, 1620, 432, 864, 972, 2700},
                                           BarGeometry{720, 1080, 288, 576, 648, 1800}));

TEST_F(CameraControlTest, AnExitWithNoTimeClosesTheBarsAndKeepsLoadingUntilStopped) {
    load();
    SceneNode& up = node("Overlay/BarUp");
    SceneNode& loading = node("Overlay/Loading");
    CameraControl::CineMode(true);
    fixedSteps(200);
    // A time of 0 sets no end: even after the 40 s run below, the exit lasts until
    // StopExitScene().
    CameraControl::ExitScene(0);
    fixedSteps(2000);
    EXPECT_NEAR(up.localPosition.y, 0.12f * 1080, 1) << "closed toward the middle";
    EXPECT_NEAR(node("Overlay/BarDown").localPosition.y, -0.12f * 1080, 1);
    EXPECT_TRUE(CameraControl::IsExitingScene());
    EXPECT_TRUE(loading.activeSelf());
    CameraControl::StopExitScene();
    EXPECT_FALSE(loading.activeSelf());
    fixedSteps(300);
    EXPECT_NEAR(up.localPosition.y, 864, 1) << "back at the reveal";
}

TEST_F(CameraControlTest, AnExitOfOneAndAHalfSecondsEndsAfterThatMuchCinematicTime) {
    load();
    SceneNode& up = node("Overlay/BarUp");
    SceneNode& loading = node("Overlay/Loading");
    CameraControl::CineMode(true);
    fixedSteps(200);
    CameraControl::ExitScene(1.5f);
    // 1.5 s makes 75 steps of 0.02 s. 74 stop one short of it and two more pass it, so rounding of
    // the summed time cannot tip either check.
    fixedSteps(74);
    EXPECT_TRUE(CameraControl::IsExitingScene());
    EXPECT_TRUE(loading.activeSelf());
    const float closing = up.localPosition.y;
    // The 200 steps before the exit had brought the bar close to its reveal at 864, so a value
    // below 860 means that it is moving inward.
    EXPECT_LT(closing, 860) << "the bars close at 0.15 times the pace";
    fixedSteps(2);
    EXPECT_FALSE(CameraControl::IsExitingScene());
    EXPECT_FALSE(loading.activeSelf());
    fixedSteps(300);
    EXPECT_NEAR(up.localPosition.y, 864, 1);
}

TEST_F(CameraControlTest, CinematicModeSwitchedOffEndsAnExitWhileOnWithExitModeKeepsIt) {
    load();
    SceneNode& up = node("Overlay/BarUp");
    CameraControl::CineMode(true);
    fixedSteps(200);
    CameraControl::ExitScene(0);
    // The second argument keeps the exit's bar position as the goal. Without it, as further down,
    // the bars return to the reveal although the exit remains set.
    CameraControl::CineMode(true, true);
    fixedSteps(1500);
    EXPECT_NEAR(up.localPosition.y, 0.12f * 1080, 1) << "the exit's factor was kept";
    CameraControl::CineMode(true, false);
    EXPECT_TRUE(CameraControl::IsExitingScene()) << "the exit stays set";
    fixedSteps(300);
    EXPECT_NEAR(up.localPosition.y, 864, 1) << "but the bars reveal at full pace";
    CameraControl::CineMode(false);
    EXPECT_FALSE(CameraControl::IsExitingScene());
    EXPECT_FALSE(node("Overlay/Loading").activeSelf());
}

TEST_F(CameraControlTest, DialogueTriggersWaitUntilTheUpperBarIsNearlyHidden) {
    load();
    // After loading the upper bar stands at 432, which is 2268 from its hidden place at 2700 and
    // so far outside the 800 within which dialogue may run.
    EXPECT_FALSE(CameraControl::IsCanRunDialogue());
    CameraControl::ForceZoomNow(true, &node("Canvas/Content/Spot"));
    fixedSteps(200);
    CameraControl::ForceZoomNow(false, nullptr);
    SceneNode& up = node("Overlay/BarUp");
    float before = up.localPosition.y;
    fixedSteps(1);
    EXPECT_NEAR(up.localPosition.y - before, (2700 - before) * 0.01f, 0.01f)
        << "1 % of the remaining way per step";
    int guard = 0;
    // From the reveal at 864 the way is 1836. At 1 % a step it falls below 800 after about 83
    // steps, so the guard is reached only if dialogue stays blocked.
    while (!CameraControl::IsCanRunDialogue() && ++guard < 2000) {
        before = up.localPosition.y;
        fixedSteps(1);
    }
    // `before` is the bar's position one step before dialogue was allowed, so the two checks pin
    // the limit of 800 to that single step.
    EXPECT_GT(2700 - before, 800) << "still blocked one step earlier";
    EXPECT_LE(2700 - up.localPosition.y, 800);
}

}  // namespace
}  // namespace dv::test
