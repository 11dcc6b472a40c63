#pragma once

#include "platform/animation_controller.h"
#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/routine.h"

namespace dv {

/// The boot scene's one component: plays the logo while "Compile" loads behind it, and lets
/// the loaded scene in once the logo has played its intro and its exit.
class StartScene : public Component {
public:
    static constexpr const char* typeName = "StartScene";
    static void describe(TypeBuilder<StartScene>& t) {
        t.field("logoAnim", &StartScene::logoAnim).required();
    }

    Ref<AnimationController> logoAnim;

    void onFirstFrame() override { startRoutine(LoadYourAsyncScene()); }
    Routine LoadYourAsyncScene();
};

}  // namespace dv
