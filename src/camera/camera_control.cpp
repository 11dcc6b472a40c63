/*
 * Moves the player's view one fixed step at a time. A step first moves the letterbox bars, then
 * either runs the forced zoom or reads the hold and the zoom input, and last eases the layers.
 * Input changes the view position; its negative, `mockPos`, times the sensitivity is where the
 * content layer eases to, while background and foreground ease to the pan times their own offsets.
 * Zoom, bar positions and exit state are static and outlast a component, so `onCreate` resets them
 * before the first step. `ExitScene` merely sets such state; the following steps carry it out.
 */
#include "camera/camera_control.h"

#include <cmath>
#include <limits>

#include "dialogue/dialogue_manager.h"
#include "flow/player_manager.h"
#include "menu/menu_manager.h"
#include "platform/engine.h"
#include "platform/ui_geometry.h"
#include "puzzles/pick_up.h"

namespace dv {

// The layers are required because the steps dereference them. `tapWaitTime` and `zoomFactor`
// change during play, so a value from the content just sets where they start.
void CameraControl::describe(TypeBuilder<CameraControl>& t) {
    t.field("cameraRt", &CameraControl::cameraRt)
        .required()
        .field("bgRt", &CameraControl::bgRt)
        .required()
        .field("bgoffset", &CameraControl::bgoffset)
        .field("fgRt", &CameraControl::fgRt)
        .required()
        .field("fgoffset", &CameraControl::fgoffset)
        .field("tapWaitTime", &CameraControl::tapWaitTime)
        .field("lerpTime", &CameraControl::lerpTime)
        .field("zoomFactor", &CameraControl::zoomFactor);
}
DV_REGISTER_COMPONENT(CameraControl);

namespace {

constexpr float zoomedOut = 1;
// Share of the remaining distance covered per second: a step of 0.02 s covers 0.08 of it.
constexpr float easeRate = 4;
// This and the two reveal factors are multiples of the canvas height.
constexpr float hiddenBarFactor = 2.5f;
constexpr float revealBarFactor = 0.8f;
constexpr float endRevealBarFactor = 0.9f;
// Scales both the reveal position and the speed of the bars while a scene exits.
constexpr float exitBarFactor = 0.15f;
/// The upper bar this close to its hidden place lets dialogue triggers run again.
constexpr float dialogueBarDistance = 800;

// The relative term is always smaller than a nonzero `v` itself, so in effect this is true for
// zero and a few denormals. It guards divisions; a small but real finger distance does not count
// as zero.
bool approximatelyZero(float v) {
    return std::fabs(v) <
           std::max(1e-6f * std::fabs(v), 8 * std::numeric_limits<float>::denorm_min());
}

// The clamp makes a long step land on the target instead of shooting past it. Below a fraction of
// 1 the remaining distance shrinks by the same share per step, so the motion slows toward the end.
Vec2 ease(Vec2 p, Vec2 target, float fraction) {
    return p + (target - p) * clamp01(fraction);
}

}  // namespace

// Works without a running engine or main camera too: the pan is then reported as zero and the rest
// comes from `statics`.
nlohmann::json CameraControl::describeState() {
    const Engine* engine = Engine::currentOrNull();
    const Camera* main = engine ? engine->mainCamera() : nullptr;
    const Vec2 pan = main ? main->node().localPosition : Vec2{};
    return {{"pan", {pan.x, pan.y}},
            {"zoom", statics.viewZoom},
            {"sensitivity", statics.maxMultiplier},
            {"moveMultiplier", statics.moveMultiplier},
            {"cineModeComplete", statics.cineModeComplete},
            {"exitScene", statics.exitScene},
            {"forcedZoom", statics.zoomNow}};
}

// The zoom threshold is 3 / 1.2 = 2.5, short of the full 3, because the eased zoom nears 3 ever
// more slowly.
bool CameraControl::IsZoomed() {
    return statics.viewZoom >= maxCamZoom.z / 1.2f && statics.cineModeComplete;
}

void CameraControl::SetMultiplier() {
    PreferenceStore& prefs = engine().preferences();
    statics.maxMultiplier = prefs.getFloat("Sensitivity", 1.0f);
    statics.moveMultiplier = statics.maxMultiplier;
}

// The wrap happens past 6, not at it: 5.5 + 1 = 6.5 becomes 1, while 5 + 1 stays 6.
// `moveMultiplier` keeps its old value until a later step copies this one into it.
void CameraControl::SetMultiplier(float f) {
    statics.maxMultiplier += f;
    if (statics.maxMultiplier > 6)
        statics.maxMultiplier = 1;
}

// Needs `cam`. The pan lives on the camera node and the zoom in `statics`, so both must be written
// through `setViewPosition` to stay in step.
Vec3 CameraControl::viewPosition() const {
    const Vec2 p = cam->node().localPosition;
    return {p.x, p.y, statics.viewZoom};
}

void CameraControl::setViewPosition(Vec3 p) {
    statics.viewZoom = p.z;
    // The content follows the pan position times the multiplier: keep the pan where the
    // content, at this zoom, still fills the view.
    if (cameraRt && statics.moveMultiplier > 0) {
        // The content sits at -pan * multiplier, so its reach divided by the negative multiplier
        // gives the pan's range. The sign swaps the ends: a reach of -200..200 at multiplier 2
        // gives lo = 100 and hi = -100, hence the min and max in the clamps. The reach uses the
        // scale `cameraRt` has now; callers set a new layer scale after this call.
        const Rect reach = layerReach(*cameraRt);
        const Vec2 lo = reach.min * (-1 / statics.moveMultiplier);
        const Vec2 hi = reach.max() * (-1 / statics.moveMultiplier);
        p.x = std::clamp(p.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
        p.y = std::clamp(p.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y));
    }
    cam->node().localPosition = p.xy();
}

Rect CameraControl::layerReach(const SceneNode& rt) const {
    // Visible layer-local points run from (-half - pos) / s to (half - pos) / s.
    const Vec2 half = engine().canvasSize() * 0.5f;
    // The layer covers the view while its scaled edges lie at or beyond the view's. With a half
    // width of 500 and a layer from -600 to 600, scale 1 allows positions -100..100 and scale 2
    // allows -700..700.
    const Rect r = rt.localRect();
    // The floor keeps a zero or negative scale from swapping the two edges.
    const float s = std::max(rt.localScale.x, 1e-6f);
    const float sy = std::max(rt.localScale.y, 1e-6f);
    Vec2 lo{half.x - s * r.max().x, half.y - sy * r.max().y};
    Vec2 hi{-half.x - s * r.min.x, -half.y - sy * r.min.y};
    // A layer smaller than the view stays centred on it.
    if (lo.x > hi.x)
        lo.x = hi.x = -s * (r.min.x + r.max().x) * 0.5f;
    // Collapsing both ends to one point also keeps min <= max, which the `std::clamp` calls on
    // this rect rely on.
    if (lo.y > hi.y)
        lo.y = hi.y = -sy * (r.min.y + r.max().y) * 0.5f;
    return {lo, hi - lo};
}

void CameraControl::keepLayerInView(SceneNode& rt) const {
    const Rect reach = layerReach(rt);
    rt.localPosition = {std::clamp(rt.localPosition.x, reach.min.x, reach.max().x),
                        std::clamp(rt.localPosition.y, reach.min.y, reach.max().y)};
}

// Dragging an item uses the same button, so without the second test the view would move along with
// the item.
bool CameraControl::panHeld() const {
    return engine().input().held(0) && !PickUp::IsAnyDragged();
}

float CameraControl::stepTime() const {
    return engine().fixedStepLength();
}

Vec2 CameraControl::screenPoint(const SceneNode& n) const {
    return screenTransform(n).apply({0, 0});
}

void CameraControl::setLayerScale(SceneNode& rt, float s) {
    rt.localScale = {s, s};
}

bool CameraControl::hasContent() const {
    return cam && cameraRt && bgRt && fgRt;
}

// `mockPos` jumps when the view changes; the content follows here with a lag, so its position can
// belong to an older zoom.
void CameraControl::easeContent() {
    cameraRt->localPosition =
        ease(cameraRt->localPosition, mockPos.xy() * statics.moveMultiplier, easeRate * stepTime());
    // A zoom out shrinks the content at once while its position is still easing.
    keepLayerInView(*cameraRt);
}

// The default offsets are negative like the content's motion and a little larger: at multiplier 1
// a pan of 100 sends the content to -100, the background to -103 and the foreground to -110, which
// gives the depth effect. The background is held to its reach; the foreground is not.
void CameraControl::easeParallax() {
    const Vec2 pan = viewPosition().xy();
    const float fraction = easeRate * stepTime();
    bgRt->localPosition =
        ease(bgRt->localPosition, pan * (bgoffset * statics.moveMultiplier), fraction);
    keepLayerInView(*bgRt);
    fgRt->localPosition =
        ease(fgRt->localPosition, pan * (fgoffset * statics.moveMultiplier), fraction);
}

// Order matters: the zoom is reset before `originPos` is read, since `viewPosition` takes its
// depth from `statics`, and `originPos` is taken before `DefaultPos` moves the pan, because a
// zoom-out returns there. The bars are set up before the layer check, so cinematic mode works even
// where the view stays still.
void CameraControl::onCreate() {
    SetMultiplier();
    cam = engine().mainCamera();
    statics.viewZoom = zoomedOut;
    if (cam)
        originPos = viewPosition();
    statics.cineMode = false;
    statics.cineModeComplete = false;
    statics.zoomNow = false;
    statics.isZoom = false;
    // Dialogue triggers wait until `CineModeLerp` has moved the bars far enough away.
    statics.canRunDialogue = false;
    PreferenceStore& prefs = engine().preferences();
    if (prefs.hasKey("PinchMode"))
        statics.pinchMode = prefs.getInt("PinchMode") != 0;
    // With no stored preference this gives 1.5 while `moveMultiplier` stays at the 1 from
    // `SetMultiplier`; the two meet when a step copies this value over.
    statics.maxMultiplier = prefs.getFloat("Sensitivity", 1.5f);
    statics.exitScene = false;
    statics.exitPause = false;
    statics.exitSceneMultiply = 1;
    statics.exitSceneWaitTime = 1;
    SetUpCineMode();
    if (!hasContent()) {
        logError("CameraControl on " + node().path() +
                 ": needs a main camera and the cameraRt, bgRt and fgRt layers; the view stays "
                 "still");
        return;
    }
    DefaultPos();
}

// Places view and layers at once, without easing, so the first step starts from rest. Needs `cam`
// and the three layers, which `onCreate` checks before the call.
void CameraControl::DefaultPos() {
    const Vec3 view = viewPosition();
    const Vec2 world = cam->screenToWorld(screenPoint(*cameraRt) - view.xy());
    camPos = {world.x, world.y, view.z};
    setViewPosition({camPos.x, camPos.y, view.z});
    // Read back rather than taken from `camPos`, because `setViewPosition` may have clamped the
    // pan.
    mockPos = -viewPosition();
    cameraRt->localPosition = mockPos.xy();
    const Vec2 pan = viewPosition().xy();
    bgRt->localPosition = pan * bgoffset;
    fgRt->localPosition = pan * fgoffset;
    for (SceneNode* rt : {cameraRt.get(), bgRt.get(), fgRt.get()})
        setLayerScale(*rt, statics.viewZoom);
}

void CameraControl::onFixedStep() {
    // `perc` rises from 0 to 1 over `lerpTime` seconds and then stays there; it slows the first
    // retreat of the bars. A `lerpTime` of 0 gives 1 at once and avoids the division.
    currentLerpTime = std::min(currentLerpTime + stepTime(), lerpTime);
    perc = lerpTime > 0 ? currentLerpTime / lerpTime : 1;
    // Must come before the returns below: the countdown that clears `exitScene` runs in here, so
    // behind the `exitScene` test a timed exit would not end.
    CineModeLerp();
    if (!hasContent() || MenuManager::IsInGameMenuOpened() || statics.exitScene)
        return;
    // Tested before the dialogue check, so the forced zoom goes on while a dialogue is open.
    if (statics.zoomNow) {
        ForceZoom();
        return;
    }
    if (DialogueManager::InDialogue())
        return;

    const Input& input = engine().input();
    // `tapWaitTime` counts fixed steps, not seconds: after a release it restarts at 0 and the next
    // hold is ignored for five steps. The layers still ease meanwhile, so a motion under way does
    // not freeze.
    const bool held = panHeld();
    // A short tap is meant for a scene object: only a hold that lasts moves the view.
    if (held && tapWaitTime < 5) {
        easeContent();
        easeParallax();
        tapWaitTime += 1;
        return;
    }
    if (!held)
        tapWaitTime = 0;

    // Runs without a hold as well, since zooming out and ending a zoom happen when the button is
    // up.
    Zoom();
    // During a pinch the first finger also counts as a hold; returning here keeps it from panning
    // the view.
    if (statics.pinchMode && statics.isZoom)
        return;

    if (held) {
        const Vec3 view = viewPosition();
        const Vec2 world = cam->screenToWorld(input.pointerPosition() - view.xy());
        camPos = {world.x, world.y, view.z};
        setViewPosition({camPos.x, camPos.y, view.z});
        // Uses the clamped pan, so the content stops at its edge even when the pointer asks for
        // more.
        mockPos = -viewPosition();
    } else if (!statics.isZoom) {
        statics.moveMultiplier = statics.maxMultiplier;
    }
    easeContent();
    easeParallax();
}

// The button mode: the primary button alone zooms in, the secondary one zooms out, also while the
// primary is held.
void CameraControl::Zoom() {
    if (statics.pinchMode) {
        Pinch();
        return;
    }
    const Input& input = engine().input();
    const float dt = stepTime();
    const bool held = panHeld();
    if (held && !input.held(1)) {
        Vec3 view = viewPosition();
        // Covers a share `dt` of the way to 3: from 1, a step of 0.02 s gives 1.04. The zoom-out
        // below uses four times that share.
        view.z += (maxCamZoom.z - view.z) * clamp01(dt);
        setViewPosition(view);
        setLayerScale(*bgRt, view.z * 1.03f);
        setLayerScale(*fgRt, view.z * 1.5f);
        statics.isZoom = true;
        statics.moveMultiplier = statics.maxMultiplier;
    } else if (!held && !input.held(1)) {
        statics.isZoom = false;
    }
    // Leaving the game zooms out as well, even during a hold, so `isZoom` is cleared after the
    // branch above may have set it. The pan goes to `originPos` at once, while depth and content
    // ease.
    if (input.held(1) || PlayerManager::IsExitGame()) {
        const float z = viewPosition().z;
        setViewPosition({originPos.x, originPos.y, z + (zoomedOut - z) * clamp01(easeRate * dt)});
        mockPos = -viewPosition();
        statics.isZoom = false;
    }
    const float z = viewPosition().z;
    if (z >= zoomedOut) {
        for (SceneNode* rt : {cameraRt.get(), bgRt.get(), fgRt.get()})
            setLayerScale(*rt, z);
    }
    // The move tutorial waits until the view is nearly zoomed out or a button is let go. The flag
    // is cleared even without a player manager, so the request is spent after one try.
    if (statics.startTut && (z <= 1.1f || input.released(0) || input.released(1))) {
        if (PlayerManager* player = PlayerManager::Instance())
            player->RunTutorial(PlayerManager::Tutorial::Move);
        statics.startTut = false;
    }
}

void CameraControl::onFrame() {
    // The pinch may miss the frame its touches begin in; note it so that its next step starts
    // from the fingers' distance then, not from an earlier pinch's.
    const long frame = engine().frameCount();
    // `Pinch` has already taken its starting distance in this frame, so a touch that began in it
    // is not unseen.
    if (pinchSeenFrame == frame)
        return;
    for (const Touch& t : engine().input().touches()) {
        if (t.phase == TouchPhase::Began)
            pinchBeganUnseen = true;
    }
}

// Turns the finger distance into a zoom speed. `zoomFactor` is the distance now over the distance
// at the start, and each step adds its excess over 1: fingers moved from 200 to 300 apart give
// 1.5, so at zoom 2, multiplier 1 and a 0.02 s step the zoom becomes 2 + (3 - 2) * 0.02 = 2.02.
// Fingers held still at that distance keep zooming.
void CameraControl::Pinch() {
    const auto& touches = engine().input().touches();
    if (touches.size() >= 2) {
        const Touch& t0 = touches[0];
        const Touch& t1 = touches[1];
        // Back to 1, so that a lifted finger leaves no zoom speed behind.
        if (t0.phase == TouchPhase::Ended || t1.phase == TouchPhase::Ended) {
            zoomFactor = 1;
            return;
        }
        if (t0.phase == TouchPhase::Began || t1.phase == TouchPhase::Began || pinchBeganUnseen) {
            initialDistance = (t0.position - t1.position).length();
            zoomFactor = 1;
            pinchBeganUnseen = false;
            pinchSeenFrame = engine().frameCount();
        } else {
            // Fingers that began on the same point give no ratio to divide by.
            if (approximatelyZero(initialDistance))
                return;
            const float d = (t0.position - t1.position).length();
            if (approximatelyZero(d))
                return;
            zoomFactor = d / initialDistance;
            statics.isZoom = true;
        }
    } else {
        statics.isZoom = false;
    }
    if (approximatelyZero(zoomFactor))
        return;

    Vec3 view = viewPosition();
    // The step below may pass a limit; the next one puts the zoom back here. A zoom of exactly 3
    // passes on, so it can shrink again.
    if (view.z > maxCamZoom.z) {
        setViewPosition({view.x, view.y, maxCamZoom.z});
        return;
    }
    if (view.z < zoomedOut) {
        setViewPosition({view.x, view.y, zoomedOut});
        return;
    }
    if (!statics.isZoom)
        return;
    const float z = view.z;
    setViewPosition({camPos.x, camPos.y,
                     z + (z * zoomFactor - z) * clamp01(stepTime() * statics.moveMultiplier)});
    mockPos = -viewPosition();
    statics.moveMultiplier = statics.maxMultiplier;
    // Clamped apart from the view's zoom, so a step past a limit does not show on the layers.
    const float scale = std::clamp(viewPosition().z, zoomedOut, maxCamZoom.z);
    for (SceneNode* rt : {cameraRt.get(), bgRt.get(), fgRt.get()})
        setLayerScale(*rt, scale);
}

void CameraControl::GetCineBars() {
    if (PlayerManager* player = PlayerManager::Instance()) {
        cinematicBarUp = player->cinematicBarUp;
        cinematicBarDown = player->cinematicBarDown;
    }
}

// Derives the bar positions from the canvas height: at 1000 the bars hide at 2500, reveal at 800
// and, for an end scene, at 900, up and down alike. The `Ori` copies keep the normal reveal
// places, since `ExitScene` can overwrite the ones in use.
void CameraControl::SetUpCineMode() {
    GetCineBars();
    const Vec2 pixels = engine().canvasSize();
    const float h = pixels.y;
    statics.cineHidePosUp = {0, hiddenBarFactor * h};
    statics.cineHidePosDown = {0, -hiddenBarFactor * h};
    statics.cineRevealPosUp = {0, revealBarFactor * h};
    statics.cineRevealPosDown = {0, -revealBarFactor * h};
    statics.cineRevealOriPosUp = statics.cineRevealPosUp;
    statics.cineRevealOriPosDown = statics.cineRevealPosDown;
    statics.cineRevealEndPosUp = {0, endRevealBarFactor * h};
    statics.cineRevealEndPosDown = {0, -endRevealBarFactor * h};
    if (cinematicBarUp && cinematicBarDown) {
        const Vec2 size{4 * pixels.x, 1.5f * h};
        cinematicBarUp->size = size;
        cinematicBarDown->size = size;
        // The bars start at half the reveal distance, 400 in that example, and open from there, as
        // cinematic mode is off.
        cinematicBarUp->localPosition = statics.cineRevealPosUp * 0.5f;
        cinematicBarDown->localPosition = statics.cineRevealPosDown * 0.5f;
    } else {
        logError("CameraControl on " + node().path() +
                 ": the player manager has no cinematicBarUp and cinematicBarDown; cinematic "
                 "mode shows no bars");
    }
    statics.cineMode = false;
}

void CameraControl::CineModeLerp() {
    SceneNode* up = cinematicBarUp.get();
    SceneNode* down = cinematicBarDown.get();
    const float dt = stepTime();
    if (statics.cineMode) {
        statics.canRunDialogue = false;
        if (up && down) {
            // `exitSceneMultiply` is 1 outside an exit. During one it is 0.15, so a bar revealed
            // at 800 heads for 120 and a 0.02 s step covers 0.012 of the way instead of 0.08.
            const float fraction = dt * statics.exitSceneMultiply * easeRate;
            up->localPosition = ease(up->localPosition,
                                     statics.cineRevealPosUp * statics.exitSceneMultiply, fraction);
            down->localPosition =
                ease(down->localPosition, statics.cineRevealPosDown * statics.exitSceneMultiply,
                     fraction);
            if ((up->localPosition - statics.cineRevealPosUp).length() <= 1)
                statics.cineModeComplete = true;
        }
        // The exit clock runs in cinematic mode alone. With `exitPause` set it stands still until
        // `StopExitScene` is called.
        if (statics.exitScene) {
            PlayerManager::Loading(true);
            if (!statics.exitPause) {
                statics.exitSceneWaitTime -= dt;
                if (statics.exitSceneWaitTime <= 0)
                    StopExitScene(false);
            }
        }
        return;
    }
    // With no bar whose distance could be measured, dialogue would otherwise stay blocked.
    if (!up || !down) {
        statics.canRunDialogue = true;
        return;
    }
    // At most 1% of the way per step: from 800 to a hidden place at 2500, the 1700 left shrink to
    // the 800 that allow dialogue in about 75 steps.
    up->localPosition = ease(up->localPosition, statics.cineHidePosUp, perc / 100);
    down->localPosition = ease(down->localPosition, statics.cineHidePosDown, perc / 100);
    if (!statics.canRunDialogue &&
        (up->localPosition - statics.cineHidePosUp).length() <= dialogueBarDistance)
        statics.canRunDialogue = true;
}

// Switches the bars' goal. `isExitMode` keeps the exit speed set by `ExitScene`; without it the
// speed returns to normal. Switching off ends a running exit. Completion is cleared either way, so
// `IsZoomed` waits for the bars again.
void CameraControl::CineMode(bool b, bool isExitMode) {
    if (!isExitMode)
        statics.exitSceneMultiply = 1;
    if (!b && statics.exitScene)
        StopExitScene(false);
    statics.cineModeComplete = false;
    statics.cineMode = b;
}

// The node is held by reference and looked up in each step, so it may go away during the zoom;
// `ForceZoom` handles that.
void CameraControl::ForceZoomNow(bool b, SceneNode* pos) {
    statics.zoomToPos = pos;
    statics.zoomNow = b;
    CineMode(b, false);
}

void CameraControl::ForceZoom() {
    // Comes before the node test, so the parallax layers settle even when the node is gone.
    easeParallax();
    SceneNode* target = statics.zoomToPos.get();
    if (!target) {
        logError("CameraControl: the forced zoom's node is gone; the view stays");
        return;
    }
    const Vec3 view = viewPosition();
    const Vec2 world = cam->screenToWorld(screenPoint(*target));
    camPos = {world.x, world.y, view.z};
    setViewPosition({camPos.x, camPos.y, view.z});
    mockPos = -viewPosition();
    easeContent();
    // At 0.02 s a step, going from 1 to the 2.5 that `IsZoomed` asks for takes about 69 steps, as
    // the remaining 2 must shrink to 0.5.
    const float z = view.z + (maxCamZoom.z - view.z) * clamp01(stepTime());
    setViewPosition({camPos.x, camPos.y, z});
    setLayerScale(*bgRt, z * 1.03f);
    setLayerScale(*fgRt, z * 1.5f);
    if (z < maxCamZoom.z) {
        for (SceneNode* rt : {cameraRt.get(), bgRt.get(), fgRt.get()})
            setLayerScale(*rt, z);
    }
}

// Needs cinematic mode to be on for the bars to move and the time to run. A later `CineMode(true)`
// without `isExitMode` would put the bars back to normal speed.
void CameraControl::ExitScene(float waitTime, bool isEndScene) {
    statics.exitSceneWaitTime = waitTime;
    if (waitTime == 0)
        statics.exitPause = true;
    statics.exitSceneMultiply = exitBarFactor;
    if (isEndScene) {
        statics.cineRevealPosUp = statics.cineRevealEndPosUp;
        statics.cineRevealPosDown = statics.cineRevealEndPosDown;
    }
    statics.exitScene = true;
}

// `setCineBarEndPos` restores the normal reveal places. The calls within this class pass false, so
// the places of an end scene stay in use until a caller passes true or the bars are set up anew.
void CameraControl::StopExitScene(bool setCineBarEndPos) {
    PlayerManager::Loading(false);
    statics.exitSceneMultiply = 1;
    if (setCineBarEndPos) {
        statics.cineRevealPosUp = statics.cineRevealOriPosUp;
        statics.cineRevealPosDown = statics.cineRevealOriPosDown;
    }
    statics.exitScene = false;
    statics.exitPause = false;
}

}  // namespace dv
