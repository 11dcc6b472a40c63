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
constexpr float easeRate = 4;
constexpr float hiddenBarFactor = 2.5f;
constexpr float revealBarFactor = 0.8f;
constexpr float endRevealBarFactor = 0.9f;
constexpr float exitBarFactor = 0.15f;
/// The upper bar this close to its hidden place lets dialogue triggers run again.
constexpr float dialogueBarDistance = 800;

bool approximatelyZero(float v) {
    return std::fabs(v) <
           std::max(1e-6f * std::fabs(v), 8 * std::numeric_limits<float>::denorm_min());
}

Vec2 ease(Vec2 p, Vec2 target, float fraction) {
    return p + (target - p) * clamp01(fraction);
}

}  // namespace

nlohmann::json CameraControl::describeState() {
    const Engine* engine = Engine::currentOrNull();
    const Camera* main = engine ? engine->mainCamera() : nullptr;
    const Vec2 pan = main ? main->node().localPosition : Vec2{};
    return {{"pan", {pan.x, pan.y}},
            {"zoom", viewZoom},
            {"sensitivity", maxMultiplier},
            {"moveMultiplier", moveMultiplier},
            {"cineModeComplete", cineModeComplete},
            {"exitScene", exitScene},
            {"forcedZoom", zoomNow}};
}

bool CameraControl::IsZoomed() {
    return viewZoom >= maxCamZoom.z / 1.2f && cineModeComplete;
}

void CameraControl::SetMultiplier() {
    PreferenceStore& prefs = engine().preferences();
    maxMultiplier = prefs.getFloat("Sensitivity", 1.0f);
    moveMultiplier = maxMultiplier;
}

void CameraControl::SetMultiplier(float f) {
    maxMultiplier += f;
    if (maxMultiplier > 6)
        maxMultiplier = 1;
}

Vec3 CameraControl::viewPosition() const {
    const Vec2 p = cam->node().localPosition;
    return {p.x, p.y, viewZoom};
}

void CameraControl::setViewPosition(Vec3 p) {
    viewZoom = p.z;
    // The content follows the pan position times the multiplier: keep the pan where the
    // content, at this zoom, still fills the view.
    if (cameraRt && moveMultiplier > 0) {
        const Rect reach = layerReach(*cameraRt);
        const Vec2 lo = reach.min * (-1 / moveMultiplier);
        const Vec2 hi = reach.max() * (-1 / moveMultiplier);
        p.x = std::clamp(p.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
        p.y = std::clamp(p.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y));
    }
    cam->node().localPosition = p.xy();
}

Rect CameraControl::layerReach(const SceneNode& rt) const {
    // Visible layer-local points run from (-half - pos) / s to (half - pos) / s.
    const Vec2 half = engine().canvasSize() * 0.5f;
    const Rect r = rt.localRect();
    const float s = std::max(rt.localScale.x, 1e-6f);
    const float sy = std::max(rt.localScale.y, 1e-6f);
    Vec2 lo{half.x - s * r.max().x, half.y - sy * r.max().y};
    Vec2 hi{-half.x - s * r.min.x, -half.y - sy * r.min.y};
    // A layer smaller than the view stays centred on it.
    if (lo.x > hi.x)
        lo.x = hi.x = -s * (r.min.x + r.max().x) * 0.5f;
    if (lo.y > hi.y)
        lo.y = hi.y = -sy * (r.min.y + r.max().y) * 0.5f;
    return {lo, hi - lo};
}

void CameraControl::keepLayerInView(SceneNode& rt) const {
    const Rect reach = layerReach(rt);
    rt.localPosition = {std::clamp(rt.localPosition.x, reach.min.x, reach.max().x),
                        std::clamp(rt.localPosition.y, reach.min.y, reach.max().y)};
}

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

void CameraControl::easeContent() {
    cameraRt->localPosition =
        ease(cameraRt->localPosition, mockPos.xy() * moveMultiplier, easeRate * stepTime());
    // A zoom out shrinks the content at once while its position is still easing.
    keepLayerInView(*cameraRt);
}

void CameraControl::easeParallax() {
    const Vec2 pan = viewPosition().xy();
    const float fraction = easeRate * stepTime();
    bgRt->localPosition = ease(bgRt->localPosition, pan * (bgoffset * moveMultiplier), fraction);
    keepLayerInView(*bgRt);
    fgRt->localPosition = ease(fgRt->localPosition, pan * (fgoffset * moveMultiplier), fraction);
}

void CameraControl::onCreate() {
    SetMultiplier();
    cam = engine().mainCamera();
    viewZoom = zoomedOut;
    if (cam)
        originPos = viewPosition();
    cineMode = false;
    cineModeComplete = false;
    zoomNow = false;
    isZoom = false;
    canRunDialogue = false;
    PreferenceStore& prefs = engine().preferences();
    if (prefs.hasKey("PinchMode"))
        pinchMode = prefs.getInt("PinchMode") != 0;
    maxMultiplier = prefs.getFloat("Sensitivity", 1.5f);
    exitScene = false;
    exitPause = false;
    exitSceneMultiply = 1;
    exitSceneWaitTime = 1;
    SetUpCineMode();
    if (!hasContent()) {
        logError("CameraControl on " + node().path() +
                 ": needs a main camera and the cameraRt, bgRt and fgRt layers; the view stays "
                 "still");
        return;
    }
    DefaultPos();
}

void CameraControl::DefaultPos() {
    const Vec3 view = viewPosition();
    const Vec2 world = cam->screenToWorld(screenPoint(*cameraRt) - view.xy());
    camPos = {world.x, world.y, view.z};
    setViewPosition({camPos.x, camPos.y, view.z});
    mockPos = -viewPosition();
    cameraRt->localPosition = mockPos.xy();
    const Vec2 pan = viewPosition().xy();
    bgRt->localPosition = pan * bgoffset;
    fgRt->localPosition = pan * fgoffset;
    for (SceneNode* rt : {cameraRt.get(), bgRt.get(), fgRt.get()})
        setLayerScale(*rt, viewZoom);
}

void CameraControl::onFixedStep() {
    currentLerpTime = std::min(currentLerpTime + stepTime(), lerpTime);
    perc = lerpTime > 0 ? currentLerpTime / lerpTime : 1;
    CineModeLerp();
    if (!hasContent() || MenuManager::IsInGameMenuOpened() || exitScene)
        return;
    if (zoomNow) {
        ForceZoom();
        return;
    }
    if (DialogueManager::InDialogue())
        return;

    const Input& input = engine().input();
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

    Zoom();
    if (pinchMode && isZoom)
        return;

    if (held) {
        const Vec3 view = viewPosition();
        const Vec2 world = cam->screenToWorld(input.pointerPosition() - view.xy());
        camPos = {world.x, world.y, view.z};
        setViewPosition({camPos.x, camPos.y, view.z});
        mockPos = -viewPosition();
    } else if (!isZoom) {
        moveMultiplier = maxMultiplier;
    }
    easeContent();
    easeParallax();
}

void CameraControl::Zoom() {
    if (pinchMode) {
        Pinch();
        return;
    }
    const Input& input = engine().input();
    const float dt = stepTime();
    const bool held = panHeld();
    if (held && !input.held(1)) {
        Vec3 view = viewPosition();
        view.z += (maxCamZoom.z - view.z) * clamp01(dt);
        setViewPosition(view);
        setLayerScale(*bgRt, view.z * 1.03f);
        setLayerScale(*fgRt, view.z * 1.5f);
        isZoom = true;
        moveMultiplier = maxMultiplier;
    } else if (!held && !input.held(1)) {
        isZoom = false;
    }
    if (input.held(1) || PlayerManager::IsExitGame()) {
        const float z = viewPosition().z;
        setViewPosition({originPos.x, originPos.y, z + (zoomedOut - z) * clamp01(easeRate * dt)});
        mockPos = -viewPosition();
        isZoom = false;
    }
    const float z = viewPosition().z;
    if (z >= zoomedOut) {
        for (SceneNode* rt : {cameraRt.get(), bgRt.get(), fgRt.get()})
            setLayerScale(*rt, z);
    }
    if (startTut && (z <= 1.1f || input.released(0) || input.released(1))) {
        if (PlayerManager* player = PlayerManager::Instance())
            player->RunTutorial(PlayerManager::Tutorial::Move);
        startTut = false;
    }
}

void CameraControl::onFrame() {
    // The pinch may miss the frame its touches begin in; note it so that its next step starts
    // from the fingers' distance then, not from an earlier pinch's.
    const long frame = engine().frameCount();
    if (pinchSeenFrame == frame)
        return;
    for (const Touch& t : engine().input().touches()) {
        if (t.phase == TouchPhase::Began)
            pinchBeganUnseen = true;
    }
}

void CameraControl::Pinch() {
    const auto& touches = engine().input().touches();
    if (touches.size() >= 2) {
        const Touch& t0 = touches[0];
        const Touch& t1 = touches[1];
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
            if (approximatelyZero(initialDistance))
                return;
            const float d = (t0.position - t1.position).length();
            if (approximatelyZero(d))
                return;
            zoomFactor = d / initialDistance;
            isZoom = true;
        }
    } else {
        isZoom = false;
    }
    if (approximatelyZero(zoomFactor))
        return;

    Vec3 view = viewPosition();
    if (view.z > maxCamZoom.z) {
        setViewPosition({view.x, view.y, maxCamZoom.z});
        return;
    }
    if (view.z < zoomedOut) {
        setViewPosition({view.x, view.y, zoomedOut});
        return;
    }
    if (!isZoom)
        return;
    const float z = view.z;
    setViewPosition(
        {camPos.x, camPos.y, z + (z * zoomFactor - z) * clamp01(stepTime() * moveMultiplier)});
    mockPos = -viewPosition();
    moveMultiplier = maxMultiplier;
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

void CameraControl::SetUpCineMode() {
    GetCineBars();
    const Vec2 pixels = engine().canvasSize();
    const float h = pixels.y;
    cineHidePosUp = {0, hiddenBarFactor * h};
    cineHidePosDown = {0, -hiddenBarFactor * h};
    cineRevealPosUp = {0, revealBarFactor * h};
    cineRevealPosDown = {0, -revealBarFactor * h};
    cineRevealOriPosUp = cineRevealPosUp;
    cineRevealOriPosDown = cineRevealPosDown;
    cineRevealEndPosUp = {0, endRevealBarFactor * h};
    cineRevealEndPosDown = {0, -endRevealBarFactor * h};
    if (cinematicBarUp && cinematicBarDown) {
        const Vec2 size{4 * pixels.x, 1.5f * h};
        cinematicBarUp->size = size;
        cinematicBarDown->size = size;
        cinematicBarUp->localPosition = cineRevealPosUp * 0.5f;
        cinematicBarDown->localPosition = cineRevealPosDown * 0.5f;
    } else {
        logError("CameraControl on " + node().path() +
                 ": the player manager has no cinematicBarUp and cinematicBarDown; cinematic "
                 "mode shows no bars");
    }
    cineMode = false;
}

void CameraControl::CineModeLerp() {
    SceneNode* up = cinematicBarUp.get();
    SceneNode* down = cinematicBarDown.get();
    const float dt = stepTime();
    if (cineMode) {
        canRunDialogue = false;
        if (up && down) {
            const float fraction = dt * exitSceneMultiply * easeRate;
            up->localPosition =
                ease(up->localPosition, cineRevealPosUp * exitSceneMultiply, fraction);
            down->localPosition =
                ease(down->localPosition, cineRevealPosDown * exitSceneMultiply, fraction);
            if ((up->localPosition - cineRevealPosUp).length() <= 1)
                cineModeComplete = true;
        }
        if (exitScene) {
            PlayerManager::Loading(true);
            if (!exitPause) {
                exitSceneWaitTime -= dt;
                if (exitSceneWaitTime <= 0)
                    StopExitScene(false);
            }
        }
        return;
    }
    if (!up || !down) {
        canRunDialogue = true;
        return;
    }
    up->localPosition = ease(up->localPosition, cineHidePosUp, perc / 100);
    down->localPosition = ease(down->localPosition, cineHidePosDown, perc / 100);
    if (!canRunDialogue && (up->localPosition - cineHidePosUp).length() <= dialogueBarDistance)
        canRunDialogue = true;
}

void CameraControl::CineMode(bool b, bool isExitMode) {
    if (!isExitMode)
        exitSceneMultiply = 1;
    if (!b && exitScene)
        StopExitScene(false);
    cineModeComplete = false;
    cineMode = b;
}

void CameraControl::ForceZoomNow(bool b, SceneNode* pos) {
    zoomToPos = pos;
    zoomNow = b;
    CineMode(b, false);
}

void CameraControl::ForceZoom() {
    easeParallax();
    SceneNode* target = zoomToPos.get();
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
    const float z = view.z + (maxCamZoom.z - view.z) * clamp01(stepTime());
    setViewPosition({camPos.x, camPos.y, z});
    setLayerScale(*bgRt, z * 1.03f);
    setLayerScale(*fgRt, z * 1.5f);
    if (z < maxCamZoom.z) {
        for (SceneNode* rt : {cameraRt.get(), bgRt.get(), fgRt.get()})
            setLayerScale(*rt, z);
    }
}

void CameraControl::ExitScene(float waitTime, bool isEndScene) {
    exitSceneWaitTime = waitTime;
    if (waitTime == 0)
        exitPause = true;
    exitSceneMultiply = exitBarFactor;
    if (isEndScene) {
        cineRevealPosUp = cineRevealEndPosUp;
        cineRevealPosDown = cineRevealEndPosDown;
    }
    exitScene = true;
}

void CameraControl::StopExitScene(bool setCineBarEndPos) {
    PlayerManager::Loading(false);
    exitSceneMultiply = 1;
    if (setCineBarEndPos) {
        cineRevealPosUp = cineRevealOriPosUp;
        cineRevealPosDown = cineRevealOriPosDown;
    }
    exitScene = false;
    exitPause = false;
}

}  // namespace dv
