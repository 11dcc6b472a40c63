#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/component_type.h"
#include "platform/scene_node.h"

namespace dv::test {

/// Writes every hook it receives into one journal as "<node name> <hook>", so a test can read
/// back the order of what happened. Optional actions run inside the hooks.
class HookRecorder : public Component {
public:
    static constexpr const char* typeName = "HookRecorder";
    static void describe(TypeBuilder<HookRecorder>& t);

    /// Shared by all recorders; tests clear it at the start.
    static std::vector<std::string>& journal();

    std::function<void(HookRecorder&)> whenFirstFrame;
    std::function<void(HookRecorder&)> whenFrame;

    void Ping() { note("ping"); }
    void Say(std::string word) { note("say " + word); }

    void onCreate() override { note("create"); }
    void onFirstFrame() override {
        note("first");
        run(whenFirstFrame);
    }
    void onFrame() override {
        note("frame");
        run(whenFrame);
    }
    void onFixedStep() override { note("fixed"); }
    void onTriggerEnter(SceneNode& other) override { note("enter " + other.name); }
    void onTriggerLeave(SceneNode& other) override { note("leave " + other.name); }
    void onPress(const PointerEvent&) override { note("press"); }
    void onTap(const PointerEvent&) override { note("tap"); }
    void onDragStart(const PointerEvent&) override { note("dragStart"); }
    void onDrag(const PointerEvent&) override { note("drag"); }
    void onDragEnd(const PointerEvent&) override { note("dragEnd"); }

    void note(const std::string& what) { journal().push_back(node().name + " " + what); }

private:
    // A copy, so an action may replace or clear itself while it runs.
    void run(const std::function<void(HookRecorder&)>& action) {
        if (auto copy = action)
            copy(*this);
    }
};

}  // namespace dv::test
