#pragma once

#include "camera/vec3.h"
#include "platform/canvas.h"
#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/scene_node.h"

namespace dv {

/// The player's view of the game scene: hold to pan, zoom with two fingers or a pinch, and
/// the parallax layers that follow; also the letterbox bars of cinematic mode, the forced zoom
/// onto a node and the scene-exit motion. The view state is the main camera node's position
/// (x, y the pan) with the zoom scale as its depth (1 zoomed out, 3 zoomed in).
class CameraControl : public Component {
public:
    static constexpr const char* typeName = "CameraControl";
    static void describe(TypeBuilder<CameraControl>& t);

    /// What lives for the whole program, with its values at program start; `statics = {}`
    /// starts it over.
    struct Statics {
        /// Pinch zoom instead of two-finger zoom. False until the camera reads the preference.
        bool pinchMode = false;

    private:
        friend class CameraControl;
        friend struct ProgramStatics;
        float moveMultiplier = 2;
        float maxMultiplier = 6;
        bool isZoom = false;
        bool startTut = false;
        /// The camera node's depth: the zoom scale.
        float viewZoom = 1;
        bool zoomNow = false;
        Ref<SceneNode> zoomToPos;
        bool cineMode = false;
        bool cineModeComplete = false;
        bool canRunDialogue = true;
        Vec2 cineHidePosUp;
        Vec2 cineHidePosDown;
        Vec2 cineRevealPosUp;
        Vec2 cineRevealPosDown;
        Vec2 cineRevealEndPosUp;
        Vec2 cineRevealEndPosDown;
        Vec2 cineRevealOriPosUp;
        Vec2 cineRevealOriPosDown;
        bool exitScene = false;
        float exitSceneMultiply = 1;
        float exitSceneWaitTime = 1;
        bool exitPause = false;
    };
    static Statics statics;

    // Pan and zoom.
    Ref<Camera> cam;
    Ref<SceneNode> cameraRt;
    Ref<SceneNode> bgRt;
    float bgoffset = -1.03f;
    Ref<SceneNode> fgRt;
    float fgoffset = -1.1f;
    Vec3 originPos;
    Vec3 mockPos;
    static constexpr Vec3 maxCamZoom{0, 0, 3};
    Vec3 camPos;
    float tapWaitTime = 1;
    float currentLerpTime = 0;
    float lerpTime = 1;
    float perc = 0;

    float initialDistance = 0;
    float zoomFactor = 1;

    // Cinematic mode. The bars are sized from the canvas's pixel size.
    Ref<SceneNode> cinematicBarUp;
    Ref<SceneNode> cinematicBarDown;

    [[nodiscard]] static bool isCineMode() { return statics.cineMode; }
    [[nodiscard]] static bool IsZooming() { return statics.isZoom; }
    [[nodiscard]] static bool IsCanRunDialogue() { return statics.canRunDialogue; }
    /// Zoomed in far enough and the bars have arrived: a forced-zoom dialogue may type.
    [[nodiscard]] static bool IsZoomed();
    /// The zoom scale: the main camera node's depth.
    [[nodiscard]] static float ZoomScale() { return statics.viewZoom; }
    [[nodiscard]] static bool IsCineModeComplete() { return statics.cineModeComplete; }
    [[nodiscard]] static bool IsExitingScene() { return statics.exitScene; }
    /// The view for the headless dump: pan, zoom scale, sensitivity and the cinematic state.
    [[nodiscard]] static nlohmann::json describeState();

    /// Sensitivity from the preference "Sensitivity" (1 without it), taken into use at once.
    void SetMultiplier();
    /// The settings menu's sensitivity press: up by `f`, back to 1 past 6.
    static void SetMultiplier(float f);
    [[nodiscard]] static float GetMultiplier() { return statics.maxMultiplier; }
    /// The zoom-out tutorial has been answered; the move tutorial follows the zoom-out.
    static void StartTut() { statics.startTut = true; }

    static void CineMode(bool b, bool isExitMode = false);
    /// Zooms onto `pos` in cinematic mode with player input off, or releases the view.
    static void ForceZoomNow(bool b, SceneNode* pos);
    /// Closes the bars toward the middle with the loading indicator shown, for `waitTime`
    /// seconds of cinematic mode, or until stopped when `waitTime` is 0.
    static void ExitScene(float waitTime, bool isEndScene = false);
    static void StopExitScene(bool setCineBarEndPos = false);

    void DefaultPos();
    void Zoom();
    void Pinch();
    void GetCineBars();
    void SetUpCineMode();
    void CineModeLerp();
    void ForceZoom();

    void onCreate() override;
    void onFixedStep() override;
    void onFrame() override;

private:
    [[nodiscard]] Vec3 viewPosition() const;
    void setViewPosition(Vec3 p);
    [[nodiscard]] float stepTime() const;
    /// Where the node is on the screen, in canvas pixels from the bottom left.
    [[nodiscard]] Vec2 screenPoint(const SceneNode& n) const;
    void easeContent();
    void easeParallax();
    /// The anchored positions a layer may take at its scale without the view passing its rect.
    [[nodiscard]] Rect layerReach(const SceneNode& rt) const;
    /// Moves a layer back inside its reach, as little as it can.
    void keepLayerInView(SceneNode& rt) const;
    /// A hold that pans and zooms: the primary button held, unless it drags an item.
    [[nodiscard]] bool panHeld() const;
    static void setLayerScale(SceneNode& rt, float s);
    [[nodiscard]] bool hasContent() const;

    /// A touch began in a frame whose fixed steps did not reach the pinch (the hold filter or
    /// no step at all): the next pinch step takes its starting distance afresh.
    bool pinchBeganUnseen = false;
    long pinchSeenFrame = -1;
};

inline CameraControl::Statics CameraControl::statics;

}  // namespace dv
