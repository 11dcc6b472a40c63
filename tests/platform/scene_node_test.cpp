/*
 * Checks the scene tree: how local placements combine through parents, what a change of parent
 * keeps, how children are ordered and found by name, and when a destroyed node really goes. Nodes
 * are made through the fixture's engine and belong to it, so the tests hold plain pointers.
 * Destroying takes a node out of the tree at once but frees it only when a frame ends, which is
 * why several tests look both before and after step().
 */
#include "platform/scene_node.h"

#include <gtest/gtest.h>

#include "platform/hook_recorder.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

// Compares the six numbers of the two transforms one by one, with a tolerance because turning and
// scaling back and forth rounds.
void expectSameTransform(const Affine2& a, const Affine2& b, const std::string& what) {
    for (const auto& [x, y] :
         {std::pair{a.a, b.a}, {a.b, b.b}, {a.c, b.c}, {a.d, b.d}, {a.tx, b.tx}, {a.ty, b.ty}}) {
        EXPECT_NEAR(x, y, 1e-3f) << what;
    }
}

class SceneNodeTest : public EngineTest {};

TEST_F(SceneNodeTest, ReparentingKeepsTheWorldPlacementWhenAsked) {
    SceneNode* parent = engine.createNode("Parent");
    parent->localPosition = {100, 50};
    parent->localScale = {2, 2};
    parent->localRotation = 90;
    SceneNode* mirror = engine.createNode("Mirror");
    mirror->localScale = {-1, 1};
    SceneNode* child = engine.createNode("Child");
    child->localPosition = {10, 20};
    child->localScale = {3, 1};
    child->localRotation = 30;

    // Each round starts from the placement the round before left, and null stands for the root.
    // The parents scale evenly or only mirror, so the child's world transform never needs a shear,
    // which a position, one angle and two scales could not express.
    for (SceneNode* to : {parent, mirror, static_cast<SceneNode*>(nullptr)}) {
        const Affine2 world = child->worldTransform();
        child->setParent(to);
        EXPECT_EQ(child->parent(), to);
        expectSameTransform(child->worldTransform(), world, to ? to->name : "root");
    }
    child->setParent(parent);
    // Worked by hand: the child lies at (10, 20) - (100, 50) = (-90, -30) from the parent. Turned
    // back by 90 degrees that is (-30, 90), and halved for the parent's scale (-15, 45). The scale
    // becomes 3 / 2 and the angle 30 - 90.
    EXPECT_NEAR(child->localPosition.x, -15, 1e-3f);
    EXPECT_NEAR(child->localPosition.y, 45, 1e-3f);
    EXPECT_NEAR(child->localScale.x, 1.5f, 1e-3f);
    EXPECT_NEAR(child->localRotation, -60, 1e-3f);

    const Vec2 local = child->localPosition;
    child->setParent(mirror, false);
    EXPECT_EQ(child->localPosition, local) << "without keeping, the local placement stays";
}

TEST_F(SceneNodeTest, WorldPositionsGoThroughEveryParent) {
    SceneNode* parent = engine.createNode("Parent");
    parent->localPosition = {100, 0};
    parent->localScale = {2, 2};
    SceneNode* child = engine.createNode("Child", parent);
    child->localPosition = {5, 5};
    // The parent's scale applies to the child's offset before its position is added: 100 + 2 * 5 =
    // 110 and 0 + 2 * 5 = 10.
    EXPECT_EQ(child->worldPosition(), (Vec2{110, 10}));
    EXPECT_EQ(child->worldScale(), (Vec2{2, 2}));
    child->setWorldPosition({0, 0});
    // The way back undoes both steps: (0 - 100) / 2 = -50.
    EXPECT_EQ(child->localPosition, (Vec2{-50, 0}));
}

TEST_F(SceneNodeTest, ANodeCannotBecomeItsOwnAncestor) {
    SceneNode* a = engine.createNode("A");
    SceneNode* b = engine.createNode("B", a);
    SceneNode* c = engine.createNode("C", b);
    // Both calls would close a loop in the tree, through a grandchild and directly. They are
    // ignored and the tree stays as it was.
    a->setParent(c);
    a->setParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->path(), "A/B/C");
    // path() begins with the root's own name, while find() starts below the node it is called on.
    EXPECT_EQ(a->find("B/C"), c);
}

TEST_F(SceneNodeTest, MovingUnderAHiddenParentHidesTheNodeAndStopsItsRoutines) {
    HookRecorder::journal().clear();
    SceneNode* hidden = engine.createNode("Hidden");
    hidden->setActive(false);
    SceneNode* mover = engine.createNode("Mover");
    auto* recorder = mover->add<HookRecorder>();
    // The recorder comes in as a parameter, not as a capture: the lambda is a temporary that is
    // gone after this statement, and a coroutine resumed later would read its captures from a dead
    // object.
    [[maybe_unused]] auto h = recorder->startRoutine([](HookRecorder& r) -> Routine {
        for (;;) {
            co_await NextFrame{};
            r.note("tick");
        }
    }(*recorder));
    step();
    mover->setParent(hidden);
    // The node's own flag is untouched by the move; only the answer that takes the parents into
    // account changes.
    EXPECT_TRUE(mover->activeSelf());
    EXPECT_FALSE(mover->activeInHierarchy());
    step(2);
    hidden->setActive(true);
    step();
    // The single tick is from the step before the move. Showing the parent again does not bring
    // the routine back.
    EXPECT_EQ(
        std::count(HookRecorder::journal().begin(), HookRecorder::journal().end(), "Mover tick"),
        1);
}

TEST_F(SceneNodeTest, FindWalksChildNamesAndSkipsDestroyedOnes) {
    SceneNode* root = engine.createNode("Root");
    SceneNode* menu = engine.createNode("Menu", root);
    SceneNode* first = engine.createNode("Button", menu);
    SceneNode* second = engine.createNode("Button", menu);
    EXPECT_EQ(root->find("Menu/Button"), first) << "the first of equal names";
    engine.destroy(first);
    EXPECT_EQ(root->find("Menu/Button"), second);
    // An unknown name at the first and at the second level, a step below a leaf, and an empty part
    // at the end, alone and at the start.
    for (const char* missing : {"Nope", "Menu/Nope", "Menu/Button/Deeper", "Menu/", "", "/Menu"}) {
        EXPECT_EQ(root->find(missing), nullptr) << missing;
    }
}

TEST_F(SceneNodeTest, DestroyedSiblingsLeaveTheListAtOnceAndMemoryAtTheEndOfTheFrame) {
    SceneNode* parent = engine.createNode("Parent");
    std::vector<SceneNode*> children;
    for (const char* name : {"A", "B", "C", "D", "E"})
        children.push_back(engine.createNode(name, parent));
    // A weak pointer sees when the memory goes without keeping the node alive, which a plain
    // pointer could not tell.
    const std::weak_ptr<EngineObject> b = children[1]->weak_from_this();
    SceneNode* root = engine.createNode("Root");
    engine.destroy(children[1]);
    engine.destroy(children[3]);
    engine.destroy(root);
    auto names = [&] {
        std::string out;
        for (const auto& child : parent->children())
            out += child->name;
        return out;
    };
    EXPECT_EQ(names(), "ACE");
    // E was at index 4 and moves up two places, one for each destroyed sibling before it.
    EXPECT_EQ(children[4]->siblingIndex(), 2);
    EXPECT_EQ(findInScene(*engine.activeScene(), "Parent/D"), nullptr);
    EXPECT_EQ(engine.activeScene()->roots.size(), 1u);
    // The list changes again while B and D still wait to be freed, so the end of the frame must
    // remove just the dead and leave the newcomer F alone.
    engine.destroy(children[0]);
    engine.createNode("F", parent);
    EXPECT_FALSE(b.expired()) << "until the end of the frame";
    step();
    EXPECT_TRUE(b.expired());
    EXPECT_EQ(names(), "CEF");
}

TEST_F(SceneNodeTest, SiblingIndicesAreClampedToTheList) {
    SceneNode* parent = engine.createNode("Parent");
    SceneNode* a = engine.createNode("A", parent);
    SceneNode* b = engine.createNode("B", parent);
    SceneNode* c = engine.createNode("C", parent);
    // The list goes from A B C to C A B, then with 99 taken as the last place to C B A. The -5
    // below is taken as 0 and gives B C A.
    c->setSiblingIndex(0);
    a->setSiblingIndex(99);
    EXPECT_EQ(c->siblingIndex(), 0);
    EXPECT_EQ(b->siblingIndex(), 1);
    EXPECT_EQ(a->siblingIndex(), 2);
    b->setSiblingIndex(-5);
    EXPECT_EQ(b->siblingIndex(), 0);
}

TEST_F(SceneNodeTest, ADestroyedNodeStaysWhereItWas) {
    SceneNode* a = engine.createNode("A");
    SceneNode* b = engine.createNode("B");
    engine.destroy(b);
    // The pointer may still be used because no frame has ended since the destroy. Both calls are
    // without effect.
    b->setParent(a);
    b->setSiblingIndex(0);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_TRUE(a->children().empty());
    step();
    EXPECT_EQ(engine.activeScene()->roots.size(), 1u);
}

}  // namespace
}  // namespace dv::test
