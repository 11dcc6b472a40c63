#include "flow/start_scene.h"

#include "platform/engine.h"
#include "platform/float_text.h"

namespace dv {

DV_REGISTER_COMPONENT(StartScene);

namespace {
// The logo is still in a transition or has not played its current state through.
bool stillPlaying(const Ref<AnimationController>& anim) {
    const AnimationController* a = anim.get();
    return a && (a->inTransition() || a->normalizedTime() <= 1.0f);
}
}  // namespace

Routine StartScene::LoadYourAsyncScene() {
    std::shared_ptr<SceneLoad> asyncLoad = engine().loadSceneAsync("Compile");
    asyncLoad->allowActivation = false;
    while (stillPlaying(logoAnim))
        co_await NextFrame{};
    logInfo(floatText(asyncLoad->progress()));
    co_await NextFrame{};
    if (AnimationController* a = logoAnim.get())
        a->play("LogoAnimOut");
    co_await Seconds{0.1f};
    while (stillPlaying(logoAnim))
        co_await NextFrame{};
    asyncLoad->allowActivation = true;
}

}  // namespace dv
