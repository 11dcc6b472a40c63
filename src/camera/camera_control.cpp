#include "camera/camera_control.h"

namespace dv {

DV_REGISTER_COMPONENT(CameraControl);

void CameraControl::onCreate() {
    cineMode = false;
    isZoom = false;
    canRunDialogue = false;
}

void CameraControl::CineMode(bool on, bool /*instant*/) { cineMode = on; }

void CameraControl::ExitScene(float /*waitTime*/, bool /*isEndScene*/) {}

void CameraControl::StopExitScene(bool /*instant*/) {}

}  // namespace dv
