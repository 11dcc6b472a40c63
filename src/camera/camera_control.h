#pragma once

#include "platform/component_type.h"
#include "platform/engine_object.h"

namespace dv {

class SceneNode;

/// The player's camera. It owns the facts "cinematic mode", "the player is zooming" and "a
/// dialogue may start"; panning, zooming, the letterbox bars and the scene-exit motion arrive
/// with the camera itself.
class CameraControl : public Component {
public:
    static constexpr const char* typeName = "CameraControl";
    static void describe(TypeBuilder<CameraControl>&) {}

    /// Pinch zoom instead of two-finger zoom. False until the camera reads the preference.
    static inline bool pinchMode = false;

    [[nodiscard]] static bool isCineMode() { return cineMode; }
    [[nodiscard]] static bool IsZooming() { return isZoom; }
    [[nodiscard]] static bool IsCanRunDialogue() { return canRunDialogue; }

    /// Switches cinematic mode; the bars that show it arrive with the camera.
    static void CineMode(bool on, bool instant);
    /// The scene-exit motion; no motion until the camera's movement exists.
    static void ExitScene(float waitTime, bool isEndScene);
    static void StopExitScene(bool instant);

    void onCreate() override;

private:
    friend struct ProgramStatics;
    static inline bool cineMode = false;
    static inline bool isZoom = false;
    static inline bool canRunDialogue = true;
};

}  // namespace dv
