/*
 * Pins down the order in which the engine runs hooks, fixed steps, routines, destruction and scene
 * loads. The tests build nodes in code or from JSON, advance the engine by frames and compare the
 * journal that recorder components write. The journal is shared and grows until it is cleared, so
 * what a test sees depends on where that happens; frame() clears it before its step. Several tests
 * change nodes from inside a hook, through whenFrame, to see how a pass that is already running
 * reacts.
 */
#include "platform/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation_controller.h"
#include "platform/canvas.h"
#include "platform/graphic.h"
#include "platform/hook_recorder.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;
using ::testing::Pointwise;

class EngineLoopTest : public EngineTest {
protected:
    void SetUp() override {
        HookRecorder::journal().clear();
        // Fixed steps only where a test looks at them.
        engine.setFixedStepLength(0);
    }
    static std::vector<std::string>& journal() { return HookRecorder::journal(); }
    // The journal of one frame.
    std::vector<std::string> frame(float dt = 1.0f / 60.0f) {
        // Lines written since the last frame, such as those of creation, are dropped here. A test
        // that wants them reads journal() before it calls this. The result is a copy, as the next
        // call clears the journal again.
        journal().clear();
        step(1, dt);
        return journal();
    }
};

// A and its child B are active, while the root C starts hidden, so C's creation hook is still owed
// after the load.
constexpr const char* threeNodes = R"({"nodes": [
    {"name": "A", "components": [{"type": "HookRecorder"}],
     "children": [{"name": "B", "components": [{"type": "HookRecorder"}]}]},
    {"name": "C", "active": false, "components": [{"type": "HookRecorder"}]}]})";

TEST_F(EngineLoopTest, ALoadedSceneRunsEveryCreationHookBeforeAnyFirstFrameHook) {
    ASSERT_EQ(loadScene(threeNodes), "");
    // The hooks run pass by pass over the whole scene and not node by node, so a first-frame hook
    // can count on the scene's other active nodes having been created. The frame lines show that
    // the load helper also runs a frame.
    EXPECT_THAT(journal(),
                ElementsAre("A create", "B create", "A first", "B first", "A frame", "B frame"));
    // The inactive node is created at its first activation, at once, and starts next frame.
    SceneNode* c = engine.activeScene()->roots[1].get();
    journal().clear();
    c->setActive(true);
    EXPECT_THAT(journal(), ElementsAre("C create"));
    // C's first-frame hook comes before the frame hooks of the older nodes, because first-frame
    // hooks have a pass of their own.
    EXPECT_THAT(frame(), ElementsAre("C first", "A frame", "B frame", "C frame"));
    // Shown again later: no second creation or first-frame hook.
    c->setActive(false);
    EXPECT_THAT(frame(), ElementsAre("A frame", "B frame"));
    c->setActive(true);
    EXPECT_THAT(frame(), ElementsAre("A frame", "B frame", "C frame"));
}

TEST_F(EngineLoopTest, TheFirstFrameHookComesBeforeTheFirstFixedStepAndFrameHook) {
    engine.setFixedStepLength(0.02f);
    SceneNode* a = engine.createNode("A");
    a->add<HookRecorder>();
    // No frame has run yet: the creation hook is called while the component is being added.
    EXPECT_THAT(journal(), ElementsAre("A create"));
    EXPECT_THAT(frame(0.02f), ElementsAre("A first", "A fixed", "A frame"));
    EXPECT_THAT(frame(0.02f), ElementsAre("A fixed", "A frame"));
}

TEST_F(EngineLoopTest, InactiveNodesAndDisabledComponentsGetNoFrameOrFixedHooks) {
    engine.setFixedStepLength(0.02f);
    SceneNode* a = engine.createNode("A");
    auto* recorder = a->add<HookRecorder>();
    SceneNode* child = engine.createNode("Child", a);
    child->add<HookRecorder>();
    // Gets the creation and first-frame hooks out of the way, so that the frames below show only
    // the regular passes.
    step(1, 0.02f);

    a->setActive(false);
    EXPECT_THAT(frame(0.02f), IsEmpty()) << "a hidden parent hides its children";
    a->setActive(true);
    // Unlike hiding the node, this silences one component; the recorder on the child node goes on.
    recorder->enabled = false;
    EXPECT_THAT(frame(0.02f), ElementsAre("Child fixed", "Child frame"));

    // A component disabled before its first frame starts once it is enabled.
    auto* late = engine.createNode("Late")->add<HookRecorder>();
    late->enabled = false;
    EXPECT_THAT(frame(0.02f), ElementsAre("Child fixed", "Child frame"));
    late->enabled = true;
    // The first-frame hook was owed while Late was disabled and comes in the first frame after it
    // is enabled. In the other passes Late follows Child, in the order they were added.
    EXPECT_THAT(frame(0.02f), ElementsAre("Late first", "Child fixed", "Late fixed", "Child frame",
                                          "Late frame"));
}

TEST_F(EngineLoopTest, AComponentAddedDuringAFrameStartsInTheNextFrame) {
    SceneNode* a = engine.createNode("A");
    auto* recorder = a->add<HookRecorder>();
    step();
    // Creates a node in the middle of the frame pass. Its creation hook runs there and then, but
    // the first-frame pass of this frame is over, so its remaining hooks wait for the next frame.
    recorder->whenFrame = [](HookRecorder& self) {
        self.whenFrame = nullptr;
        self.engine().createNode("Added")->add<HookRecorder>();
    };
    EXPECT_THAT(frame(), ElementsAre("A frame", "Added create"));
    EXPECT_THAT(frame(), ElementsAre("Added first", "A frame", "Added frame"));
}

TEST_F(EngineLoopTest, WhoRunsInAPassFollowsWhatEarlierHooksOfThatPassChanged) {
    // First is added before the others, so its hook can change each of them before their turn in
    // the same pass comes.
    auto* first = engine.createNode("First")->add<HookRecorder>();
    SceneNode* hidden = engine.createNode("Hidden");
    hidden->add<HookRecorder>();
    SceneNode* parent = engine.createNode("Parent");
    engine.createNode("Child", parent)->add<HookRecorder>();
    SceneNode* mover = engine.createNode("Mover");
    mover->add<HookRecorder>();
    auto* flipped = engine.createNode("Flipped")->add<HookRecorder>();
    auto* enabled = engine.createNode("Enabled")->add<HookRecorder>();
    auto* disabled = engine.createNode("Disabled")->add<HookRecorder>();
    // A hidden node to move Mover under, which hides Mover without changing its own active flag.
    SceneNode* shelf = engine.createNode("Shelf");
    shelf->setActive(false);
    step();
    // Disabled only after the step above, so its first-frame hook is done and enabling it again
    // can bring it straight into a running pass.
    enabled->enabled = false;

    first->whenFrame = [&](HookRecorder& self) {
        self.whenFrame = nullptr;
        hidden->setActive(false);
        parent->setActive(false);
        mover->setParent(shelf);
        // Only the state at the component's turn counts: switched off and on again, Flipped still
        // runs, and runs once.
        flipped->enabled = false;
        flipped->enabled = true;
        enabled->enabled = true;
        disabled->enabled = false;
    };
    // Hidden, Child, Mover and Disabled drop out of the pass under way, and Enabled joins it.
    EXPECT_THAT(frame(), ElementsAre("First frame", "Flipped frame", "Enabled frame"));

    first->whenFrame = [&](HookRecorder& self) {
        self.whenFrame = nullptr;
        hidden->setActive(true);
        parent->setActive(true);
        mover->setParent(nullptr);
    };
    // The nodes come back within the same pass and at their old places, so neither hiding nor
    // moving a node costs its components their position. Disabled is still off.
    EXPECT_THAT(frame(), ElementsAre("First frame", "Hidden frame", "Child frame", "Mover frame",
                                     "Flipped frame", "Enabled frame"));
}

TEST_F(EngineLoopTest, AComponentAddedToAHiddenNodeStartsOnceTheNodeIsShown) {
    SceneNode* hidden = engine.createNode("Hidden");
    hidden->setActive(false);
    hidden->add<HookRecorder>();
    // A second recorder on the same hidden node. It is destroyed before the node is shown, so a
    // single creation line must follow.
    auto* gone = hidden->add<HookRecorder>();
    EXPECT_THAT(frame(), IsEmpty());
    engine.destroy(gone);  // never started
    EXPECT_THAT(frame(), IsEmpty());
    hidden->setActive(true);
    EXPECT_THAT(journal(), ElementsAre("Hidden create"));
    EXPECT_THAT(frame(), ElementsAre("Hidden first", "Hidden frame"));
}

TEST_F(EngineLoopTest, DestroyingMostComponentsKeepsTheRestInTheirOrder) {
    std::vector<HookRecorder*> recorders;
    for (int i = 0; i < 8; ++i)
        recorders.push_back(engine.createNode("N" + std::to_string(i))->add<HookRecorder>());
    step();
    // Three components go on their own and two more with their nodes, which leaves 1, 4 and 7 with
    // gaps before and between them.
    for (int i : {0, 2, 5})
        engine.destroy(recorders[i]);
    for (int i : {3, 6})
        engine.destroy(&recorders[i]->node());
    EXPECT_THAT(frame(), ElementsAre("N1 frame", "N4 frame", "N7 frame"));
    engine.createNode("N8")->add<HookRecorder>();
    // The newcomer runs last in the frame pass and does not take over a place that was freed.
    EXPECT_THAT(frame(), ElementsAre("N8 first", "N1 frame", "N4 frame", "N7 frame", "N8 frame"));
    engine.destroy(recorders[4]);
    EXPECT_THAT(frame(), ElementsAre("N1 frame", "N7 frame", "N8 frame"));
}

TEST_F(EngineLoopTest, DestroyMarksHandlesMissingAtOnceAndFreesAtTheEndOfTheFrame) {
    auto* survivor = engine.createNode("Survivor")->add<HookRecorder>();
    SceneNode* parent = engine.createNode("Parent");
    SceneNode* child = engine.createNode("Child", parent);
    auto* component = child->add<HookRecorder>();
    const Ref<SceneNode> parentRef(parent);
    const Ref<SceneNode> childRef(child);
    const Ref<HookRecorder> componentRef(component);
    // The handles above turn empty as soon as their object is destroyed. This weak pointer follows
    // the memory itself, so the test can tell the two moments apart.
    const std::weak_ptr<EngineObject> childMemory = child->weak_from_this();
    step();

    bool stillInMemoryDuringTheFrame = false;
    survivor->whenFrame = [&](HookRecorder& self) {
        self.whenFrame = nullptr;
        self.engine().destroy(parent);
        stillInMemoryDuringTheFrame = !childMemory.expired();
        EXPECT_FALSE(parentRef);
        EXPECT_FALSE(childRef) << "children go with their parent";
        EXPECT_EQ(componentRef.get(), nullptr);
        // The raw pointer can still be read here because the memory stays until the frame ends.
        EXPECT_TRUE(child->isDestroyed());
        EXPECT_EQ(engine.findComponent<HookRecorder>(), survivor);
    };
    // The child's component comes after the survivor's, so its frame hook is skipped.
    EXPECT_THAT(frame(), ElementsAre("Survivor frame"));
    EXPECT_TRUE(stillInMemoryDuringTheFrame);
    EXPECT_TRUE(childMemory.expired());
    // Survivor is the one root left, so the parent has also gone from the scene's list.
    EXPECT_EQ(engine.activeScene()->roots.size(), 1u);
    EXPECT_THAT(frame(), ElementsAre("Survivor frame"));
}

TEST_F(EngineLoopTest, DestroyingOneComponentKeepsItsNodeAndTheOthers) {
    SceneNode* a = engine.createNode("A");
    auto* first = a->add<HookRecorder>();
    auto* second = a->add<HookRecorder>();
    step();
    const Ref<HookRecorder> firstRef(first);
    engine.destroy(first);
    EXPECT_FALSE(firstRef);
    // The lookup passes over the destroyed component at once; the node's own list is checked
    // further down, after a frame has run.
    EXPECT_EQ(a->get<HookRecorder>(), second);
    EXPECT_THAT(frame(), ElementsAre("A frame"));
    EXPECT_EQ(a->components().size(), 1u);
}

TEST_F(EngineLoopTest, OneFrameRunsItsPhasesInOrder) {
    engine.setFixedStepLength(0.02f);
    auto data = std::make_shared<AnimationControllerData>();
    AnimState& idle = data->states.emplace_back();
    idle.name = "Idle";
    idle.loop = true;
    // At 0.03 s the event lies beyond the first 0.02 s frame and inside the second, which reaches
    // 0.04 s.
    idle.events.push_back({0.03f, "Say", "animation"});

    SceneNode* canvas = engine.createNode("Canvas");
    canvas->add<Canvas>();
    SceneNode* button = engine.createNode("Button", canvas);
    button->add<Image>();
    auto* recorder = button->add<HookRecorder>();
    button->add<AnimationController>()->controller = data;
    recorder->whenFirstFrame = [](HookRecorder& self) {
        // The lambda captures nothing and gets the recorder as a parameter. A coroutine keeps its
        // parameters in its own frame, whereas captures would be gone with the temporary lambda
        // once this statement ends.
        [[maybe_unused]] auto handle = self.startRoutine([](HookRecorder& h) -> Routine {
            for (;;) {
                // Waits before it writes, so the routine adds no line in the frame that starts it.
                co_await NextFrame{};
                h.note("routine");
            }
        }(self));
        // Asked for in the first frame and due 0.01 s later, so the call comes in the second
        // frame.
        self.invokeLater("Ping", 0.01f);
    };
    EXPECT_THAT(frame(0.02f), ElementsAre("Button first", "Button fixed", "Button frame"));

    engine.input().movePointer({960, 540});
    engine.input().setButton(0, true);
    // This frame has work for each phase the test looks at: fixed step, pointer input, frame hook,
    // routine, delayed call and animation event, in that order.
    EXPECT_THAT(frame(0.02f), ElementsAre("Button fixed", "Button press", "Button frame",
                                          "Button routine", "Button ping", "Button say animation"));
}

struct FixedStepCase {
    float dt;
    // The fixed steps expected in each successive frame of length dt. The number of entries also
    // sets how many frames the test runs.
    std::vector<int> steps;
};

class FixedStepTest : public EngineLoopTest, public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedStepTest, FixedStepsFollowTheAccumulatedFrameTime) {
    engine.setFixedStepLength(0.02f);
    engine.createNode("A")->add<HookRecorder>();
    step(1, 0);  // past the first-frame hook, no time yet
    std::vector<int> steps;
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const auto one = frame(GetParam().dt);
        steps.push_back(static_cast<int>(std::count(one.begin(), one.end(), "A fixed")));
    }
    EXPECT_EQ(steps, GetParam().steps);
}

// Time left over from one frame counts in the next. With 0.02 s steps, a 0.05 s frame runs two and
// leaves 0.01 s, so the next has 0.06 s and runs three. A 1 s frame is cut to a third of a second,
// which holds 16 whole steps. The second long frame runs 16 as well, not 17, so the 0.013 s left
// over does not come on top of that limit.
INSTANTIATE_TEST_SUITE_P(
    FrameTimes, FixedStepTest,
    ::testing::Values(FixedStepCase{0.05f, {2, 3, 2, 3, 2, 3}}, FixedStepCase{0.01f, {0, 1, 0, 1}},
                      FixedStepCase{0.02f, {1, 1, 1}}, FixedStepCase{0.1f, {5, 5}},
                      // A long frame runs at most a third of a second of fixed steps.
                      FixedStepCase{1.0f, {16, 16}}));

// ---- Scene loading ------------------------------------------------------------------------

constexpr const char* nextScene =
    R"({"nodes": [{"name": "N", "components": [{"type": "HookRecorder"}]}]})";

TEST_F(EngineLoopTest, AnAsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_EQ(loadScene(threeNodes, "First"), "");
    defineScene("Next", nextScene);
    // The first 0.9 of the progress is spread over these three frames, 0.3 each; the last tenth
    // comes with activation.
    engine.setLoadFrames(3);
    auto load = engine.loadSceneAsync("Next");
    load->allowActivation = false;
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        step();
        progress.push_back(load->progress());
    }
    EXPECT_THAT(progress, Pointwise(FloatNear(1e-6f), {0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine.activeScene()->name, "First");
    // step() leaves the journal as it is, so this count covers all six frames of the wait.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "N create"), 0)
        << "a loaded scene stays hidden, hooks and all, behind the gate";

    load->allowActivation = true;
    const Ref<SceneNode> old(engine.activeScene()->roots[0].get());
    // Opening the gate takes effect in the next frame, which swaps the scenes and still gives the
    // new nodes their creation, first-frame and frame hooks.
    EXPECT_THAT(frame(), ElementsAre("N create", "N first", "N frame"));
    EXPECT_EQ(engine.activeScene()->name, "Next");
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_FALSE(old) << "the loaded scene replaces the old one";
}

TEST_F(EngineLoopTest, AnAllowedLoadActivatesOnceItHasLoaded) {
    defineScene("Next", nextScene);
    engine.setLoadFrames(3);
    auto load = engine.loadSceneAsync("Next");
    step(2);
    // Two of the three load frames have passed, so the nameless scene from before the load is
    // still active.
    EXPECT_EQ(engine.activeScene()->name, "");
    step();
    EXPECT_EQ(engine.activeScene()->name, "Next");
    EXPECT_TRUE(load->isDone());
}

TEST_F(EngineLoopTest, ReloadingTheActiveSceneReplacesItsNodesAndRerunsTheirCreation) {
    ASSERT_EQ(loadScene(nextScene), "");
    const Ref<SceneNode> before(engine.activeScene()->roots[0].get());
    // "Test" is the name the scene got from the load helper above, which was given none.
    engine.loadScene("Test");
    EXPECT_TRUE(before) << "the reload happens at the start of the next frame";
    EXPECT_THAT(frame(), ElementsAre("N create", "N first", "N frame"));
    EXPECT_FALSE(before);
    // One root, not two: the new nodes replace the old ones and are not added to them.
    ASSERT_EQ(engine.activeScene()->roots.size(), 1u);
    EXPECT_EQ(engine.activeScene()->roots[0]->name, "N");
}

TEST_F(EngineLoopTest, NodesKeptAcrossLoadsSurviveWithoutNewCreation) {
    ASSERT_EQ(loadScene(threeNodes), "");
    SceneNode* a = engine.activeScene()->roots[0].get();
    const Ref<SceneNode> kept(a);
    engine.keepAcrossLoads(a);
    engine.keepAcrossLoads(a->find("B"));  // only whole trees from the root are kept
    defineScene("Next", nextScene);
    engine.loadScene("Next");
    // A and B write no creation or first-frame line, and they keep their place ahead of N in the
    // frame pass.
    EXPECT_THAT(frame(), ElementsAre("N create", "N first", "A frame", "B frame", "N frame"));
    ASSERT_TRUE(kept);
    // Kept nodes live in a scene of their own, the first of the loaded ones, which is why the
    // active scene below counts only N.
    EXPECT_EQ(kept->scene(), engine.loadedScenes()[0]);
    EXPECT_EQ(engine.activeScene()->roots.size(), 1u);
}

TEST_F(EngineLoopTest, KeptNodesRunOnThroughALoadThatReplacesMostComponents) {
    // K has two recorders and O four, so the load takes away four of the six while K's must run on
    // undisturbed.
    ASSERT_EQ(loadScene(R"({"nodes": [
        {"name": "K", "components": [{"type": "HookRecorder"}, {"type": "HookRecorder"}]},
        {"name": "O", "components": [{"type": "HookRecorder"}, {"type": "HookRecorder"},
                                     {"type": "HookRecorder"}, {"type": "HookRecorder"}]}]})"),
              "");
    SceneNode* kept = engine.activeScene()->roots[0].get();
    engine.keepAcrossLoads(kept);
    defineScene("Next", nextScene);
    engine.loadScene("Next");
    EXPECT_THAT(frame(), ElementsAre("N create", "N first", "K frame", "K frame", "N frame"));
    // Hiding, showing and thinning out K after the load checks that its two recorders still
    // respond to such changes.
    kept->setActive(false);
    EXPECT_THAT(frame(), ElementsAre("N frame"));
    kept->setActive(true);
    engine.destroy(kept->components()[0].get());
    EXPECT_THAT(frame(), ElementsAre("K frame", "N frame"));
}

TEST_F(EngineLoopTest, FindComponentSkipsInactiveDisabledAndDestroyedOnes) {
    SceneNode* hidden = engine.createNode("Hidden");
    hidden->setActive(false);
    hidden->add<HookRecorder>();
    auto* disabled = engine.createNode("Disabled")->add<HookRecorder>();
    disabled->enabled = false;
    auto* destroyed = engine.createNode("Destroyed")->add<HookRecorder>();
    auto* found = engine.createNode("Found")->add<HookRecorder>();
    engine.destroy(&destroyed->node());
    // The three recorders to be skipped were added before Found, so a search that ignored their
    // state would return one of them. The destroyed one is skipped although no frame has run
    // since.
    EXPECT_EQ(engine.findComponent<HookRecorder>(), found);
    EXPECT_EQ(engine.findComponent<Canvas>(), nullptr);
    disabled->enabled = true;
    // With two candidates, the one added earlier is returned.
    EXPECT_EQ(engine.findComponent<HookRecorder>(), disabled);
}

TEST_F(EngineLoopTest, AnUnbuildableSceneIsReportedAndTheOldSceneStays) {
    ASSERT_EQ(loadScene(nextScene, "Good"), "");
    defineScene("Bad", R"({"nodes": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    // Only requests the load; the scene is built, and fails, in the step that follows.
    engine.loadScene("Bad");
    step();
    EXPECT_EQ(engine.fatalError(), "Bad.json: node X: unknown component \"Nope\"");
    EXPECT_TRUE(log().contains(engine.fatalError()));
    // A failed build leaves the running scene in place, so the game keeps a scene to show beside
    // the error.
    EXPECT_EQ(engine.activeScene()->name, "Good");
}

}  // namespace
}  // namespace dv::test
