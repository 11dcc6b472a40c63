/*
 * Checks which enter and leave hooks trigger areas call, and in what order, as read from the
 * journal the HookRecorder components write. Random layouts are compared step by step with a plain
 * model that tries every pair; small fixed scenes cover hooks that change the scene while contacts
 * are being reported, and areas that go away. A contact lasts from one fixed step to the next, so
 * what a step reports depends on the steps before it, and each call of contacts() runs exactly
 * one.
 */
#include "platform/trigger_contacts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>

#include "platform/canvas.h"
#include "platform/hook_recorder.h"
#include "platform/ui_geometry.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The contacts the engine must report, found the plain way: every pair of the active areas in
// the engine's order, leaves in the order of the ids of the contacts that ended, enters in the
// order of the pairs. Journal lines as a HookRecorder writes them.
class ReferenceContacts {
public:
    // Call it once for each fixed step, with the areas in the engine's order, because it reports
    // the difference from the call before. Gives the leaves first, then the enters, and remembers
    // the present contacts for the next call.
    std::vector<std::string> update(const std::vector<TriggerArea*>& all) {
        std::vector<TriggerArea*> areas;
        std::map<std::int32_t, SceneNode*> byId;
        for (TriggerArea* t : all) {
            // Inactive areas are left out of both the list and the map; the map is later used to
            // tell whether both sides of an old contact are still there.
            if (!t->isDestroyed() && t->isActiveAndEnabled()) {
                areas.push_back(t);
                byId[t->instanceId()] = &t->node();
            }
        }
        std::set<std::pair<std::int32_t, std::int32_t>> now;
        std::vector<std::string> enters;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            for (std::size_t k = i + 1; k < areas.size(); ++k) {
                SceneNode& a = areas[i]->node();
                SceneNode& b = areas[k]->node();
                // Two areas on one node share its rect, so they are passed over instead of being
                // reported as the node touching itself.
                if (&a == &b || !worldRect(a).overlaps(worldRect(b)))
                    continue;
                const std::int32_t first = areas[i]->instanceId();
                const std::int32_t second = areas[k]->instanceId();
                // The smaller id comes first, so a pair has one key whichever area is listed
                // first: ids 7 and 4 give {4, 7} both ways. The set sorted by this key also sets
                // the order of the leaves.
                const std::pair key{std::min(first, second), std::max(first, second)};
                now.insert(key);
                if (!contacts_.contains(key)) {
                    // Both sides hear the contact, the one listed earlier first. This follows the
                    // list and not the ids, unlike the leaves below.
                    enters.push_back(a.name + " enter " + b.name);
                    enters.push_back(b.name + " enter " + a.name);
                }
            }
        }
        std::vector<std::string> lines;
        for (const auto& [first, second] : contacts_) {
            // A contact is still on, or one of its areas is no longer active. In the second case
            // it ends without a leave, since it is missing from the new set as well.
            if (now.contains({first, second}) || !byId.contains(first) || !byId.contains(second))
                continue;
            lines.push_back(byId[first]->name + " leave " + byId[second]->name);
            lines.push_back(byId[second]->name + " leave " + byId[first]->name);
        }
        // Replaced only after the leaves are found, as they need the contacts of the step before.
        contacts_ = std::move(now);
        lines.insert(lines.end(), enters.begin(), enters.end());
        return lines;
    }

private:
    std::set<std::pair<std::int32_t, std::int32_t>> contacts_;
};

// Runs an action when its node hears a contact, after the recorder before it has noted it.
class ContactAction : public Component {
public:
    // Both may stay empty, and then the hook does nothing; a test can set or clear them between
    // steps.
    std::function<void(SceneNode& other)> whenEnter;
    std::function<void(SceneNode& other)> whenLeave;
    void onTriggerEnter(SceneNode& other) override {
        if (whenEnter)
            whenEnter(other);
    }
    void onTriggerLeave(SceneNode& other) override {
        if (whenLeave)
            whenLeave(other);
    }
};

class TriggerContactsTest : public EngineTest {
protected:
    void SetUp() override { HookRecorder::journal().clear(); }
    // The trigger hooks heard during one frame of one fixed step.
    std::vector<std::string> contacts() {
        // Cleared first, so the result holds this step alone and nothing noted while the scene was
        // set up.
        HookRecorder::journal().clear();
        step(1, 0.02f);
        std::vector<std::string> out;
        for (const auto& line : HookRecorder::journal()) {
            // The journal also takes notes of other hooks. The spaces on both sides pick out lines
            // of the form "A enter B".
            if (line.find(" enter ") != std::string::npos ||
                line.find(" leave ") != std::string::npos)
                out.push_back(line);
        }
        return out;
    }
};

// A scene whose areas get their ids in an order of their own, unlike the order in which the
// engine lists them (the order of the tree).
class ShuffledIdScene final : public SceneSource {
public:
    // Keeps a reference to the test's generator, so one seed decides both the order of the ids and
    // the changes that follow. The generator must outlive the scene.
    explicit ShuffledIdScene(std::mt19937& random) : random_(random) {}
    std::string build(const std::string&, Engine& engine, Scene& staging) override {
        std::vector<SceneNode*> nodes;
        for (int i = 0; i < 24; ++i) {
            SceneNode* n = engine.createNode("s" + std::to_string(i), staging);
            n->add<HookRecorder>();
            nodes.push_back(n);
        }
        // The nodes exist already, so shuffling changes only the order in which areas are added.
        // With nodes 3 and 7 in twice, 24 nodes get 26 areas.
        std::vector<SceneNode*> order = nodes;
        order.push_back(nodes[3]);  // a node with two areas
        order.push_back(nodes[7]);
        std::shuffle(order.begin(), order.end(), random_);
        for (SceneNode* n : order)
            n->add<TriggerArea>();
        // Collected in a second pass over the nodes, because the first one added the areas in
        // shuffled order.
        for (SceneNode* n : nodes) {
            for (TriggerArea* t : n->getAll<TriggerArea>())
                areas.push_back(t);
        }
        return {};
    }
    std::vector<TriggerArea*> areas;  // in the order the engine lists them

private:
    std::mt19937& random_;
};

class TriggerContactsRandomTest : public TriggerContactsTest,
                                  public ::testing::WithParamInterface<unsigned> {};

TEST_P(TriggerContactsRandomTest, LayoutsOverManyStepsHearWhatEveryPairComparedWouldHear) {
    std::mt19937 random(GetParam());
    ShuffledIdScene scene(random);
    engine.setSceneSource(&scene);
    engine.loadScene("Layout");
    step();  // no fixed step yet: 1/60 s
    std::vector<TriggerArea*> areas = scene.areas;
    std::vector<SceneNode*> nodes;
    // A node with two areas is listed twice here, so it is also picked twice as often.
    for (TriggerArea* t : areas)
        nodes.push_back(&t->node());
    ReferenceContacts reference;

    auto pick = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    // Positions on a coarse grid, so edges meet exactly as often as rects overlap.
    auto place = [&](SceneNode& n) {
        // Positions run from 0 to 575 and 0 to 375, sizes from 0 to 125, all in steps of 25. A
        // size of 0 is among them, so empty rects are tried too.
        n.localPosition = {25.0f * static_cast<float>(pick(24)),
                           25.0f * static_cast<float>(pick(16))};
        n.size = {25.0f * static_cast<float>(pick(6)), 25.0f * static_cast<float>(pick(6))};
    };
    for (SceneNode* n : nodes)
        place(*n);
    int made = 0;
    for (int s = 0; s < 80; ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        for (int change = 0; change < 4; ++change) {
            SceneNode& n = *nodes[pick(static_cast<int>(nodes.size()))];
            // Cases 0 to 4 have one chance in twelve each; the other seven numbers move and resize
            // the node.
            switch (pick(12)) {
                case 0:
                    // Neither this nor switching an area off moves anything in the lists: an area
                    // that comes back is expected at its old place in the order.
                    n.setActive(!n.activeSelf());
                    break;
                case 1:
                    if (auto* t = n.get<TriggerArea>())
                        t->enabled = !t->enabled;
                    break;
                case 2: {
                    // A new area, at the top or below a node that moves.
                    SceneNode* child =
                        engine.createNode("m" + std::to_string(made++), pick(2) ? &n : nullptr);
                    child->add<HookRecorder>();
                    // Put at the end even when the node is a child of an early one, so the
                    // comparison expects the engine to list areas added later after those it had.
                    areas.push_back(child->add<TriggerArea>());
                    nodes.push_back(child);
                    place(*child);
                    break;
                }
                case 3:
                    // pick needs a bound of at least 1, so nothing is destroyed when few entries
                    // are left. One destroy can take out more than one entry, such as both of a
                    // node with two areas.
                    if (nodes.size() > 4)
                        engine.destroy(&n);
                    break;
                case 4:
                    // Edges no rect can overlap, and a rect that reaches every other.
                    switch (pick(3)) {
                        case 0:
                            n.localPosition.x = std::numeric_limits<float>::quiet_NaN();
                            break;
                        case 1:
                            n.localPosition.y = std::numeric_limits<float>::infinity();
                            break;
                        default:
                            n.size.x = 1e30f;
                    }
                    break;
                default:
                    // Writes position and size anew, so a node given NaN, infinity or a huge width
                    // by case 4 comes back to the grid.
                    place(n);
            }
            // Done before the next step, because the frame's end frees destroyed objects and these
            // lists hold plain pointers.
            std::erase_if(areas, [](const TriggerArea* t) { return t->isDestroyed(); });
            std::erase_if(nodes, [](const SceneNode* m) { return m->isDestroyed(); });
        }
        const std::vector<std::string> expected = reference.update(areas);
        // Model and engine each advance by one step here, so they compare against the same past.
        // It stops at the first difference, since later steps build on it.
        ASSERT_EQ(contacts(), expected);
    }
    // The source is a local of this test while the engine belongs to the fixture, so the engine
    // must let go of it first.
    engine.setSceneSource(nullptr);
}

// Each seed is a run of its own with 80 steps of four changes.
INSTANTIATE_TEST_SUITE_P(Seeds, TriggerContactsRandomTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));

// The recorder is added before the action, so a contact is in the journal before the action can
// change the scene. The size stays the default, on which the tests below rely: nodes 60 apart
// overlap, nodes 200 apart do not.
SceneNode* area(Engine& engine, const std::string& name, Vec2 position) {
    SceneNode* n = engine.createNode(name);
    n->localPosition = position;
    n->add<TriggerArea>();
    n->add<HookRecorder>();
    n->add<ContactAction>();
    return n;
}

TEST_F(TriggerContactsTest, WhatAHookDoesToANodeIsSeenByTheCallsThatFollow) {
    // A, B and C overlap; in the engine's order, the pairs are AB, AC, BC.
    struct Case {
        const char* what;
        std::function<void(SceneNode& a, SceneNode& b, SceneNode& c)> act;
        std::vector<std::string> heard;
    };
    // The action runs inside A's first enter, after "A enter B" is noted and before B hears of the
    // same pair. When A destroys B there, "B enter A" and the whole pair BC drop out, while AC is
    // told to both. When A destroys itself, "B enter A" drops out too, although B is still there
    // to hear it.
    const std::vector<Case> cases = {
        {"A destroys B",
         [this](SceneNode&, SceneNode& b, SceneNode&) { engine.destroy(&b); },
         {"A enter B", "A enter C", "C enter A"}},
        {"A destroys C",
         [this](SceneNode&, SceneNode&, SceneNode& c) { engine.destroy(&c); },
         {"A enter B", "B enter A"}},
        {"A destroys itself",
         [this](SceneNode& a, SceneNode&, SceneNode&) { engine.destroy(&a); },
         {"A enter B", "B enter C", "C enter B"}},
        // Only a destroyed node is skipped: an inactive one is still named to the other side.
        {"A hides itself",
         [](SceneNode& a, SceneNode&, SceneNode&) { a.setActive(false); },
         {"A enter B", "B enter A", "C enter A", "B enter C", "C enter B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneNode* a = area(engine, "A", {0, 0});
        SceneNode* b = area(engine, "B", {30, 0});
        SceneNode* cc = area(engine, "C", {60, 0});
        bool once = true;
        a->get<ContactAction>()->whenEnter = [&](SceneNode&) {
            // A can hear a second enter in the same step, from C, and must not act again.
            if (std::exchange(once, false))
                c.act(*a, *b, *cc);
        };
        // What the case destroyed is gone by now: only the nodes still there are cleared away.
        const Ref<SceneNode> all[] = {a, b, cc};
        EXPECT_EQ(contacts(), c.heard);
        // A Ref tests false once its node is destroyed, whereas a, b and cc would point to freed
        // memory after the step.
        for (const Ref<SceneNode>& n : all) {
            if (n)
                engine.destroy(n.get());
        }
        // Ends a frame so that the old nodes are gone before the next case makes its own A, B and
        // C.
        step();
    }
}

TEST_F(TriggerContactsTest, ALeaveHookThatDestroysTheOtherNodeEndsTheCallsToIt) {
    SceneNode* a = area(engine, "A", {0, 0});
    SceneNode* b = area(engine, "B", {30, 0});
    area(engine, "C", {500, 0});
    SceneNode* d = area(engine, "D", {530, 0});
    EXPECT_THAT(contacts(), ElementsAre("A enter B", "B enter A", "C enter D", "D enter C"));
    a->get<ContactAction>()->whenLeave = [&](SceneNode& other) { engine.destroy(&other); };
    b->localPosition = {300, 0};
    d->localPosition = {40, 0};  // leaves C, enters A and B
    // The contact AB is handled first. A hears it and destroys B, so "B leave A" is never called,
    // while the leaves of C and D and the new contact of A and D go on as usual.
    EXPECT_THAT(contacts(),
                ElementsAre("A leave B", "C leave D", "D leave C", "A enter D", "D enter A"));
    a->get<ContactAction>()->whenLeave = nullptr;
    EXPECT_THAT(contacts(), IsEmpty()) << "the contact A-D went on; B is gone";
}

TEST_F(TriggerContactsTest, AContactWhoseAreaGoesOrStopsEndsWithoutALeaveAndMayBeginAgain) {
    struct Case {
        const char* what;
        std::function<void(SceneNode& b)> take;
        std::function<void(SceneNode& b)> giveBack;
    };
    // Each case pairs a way to take the area of B out with the way to bring it back. A destroyed
    // area cannot return, so there a new one is added.
    const std::vector<Case> cases = {
        {"area disabled", [](SceneNode& b) { b.get<TriggerArea>()->enabled = false; },
         [](SceneNode& b) { b.get<TriggerArea>()->enabled = true; }},
        {"node hidden", [](SceneNode& b) { b.setActive(false); },
         [](SceneNode& b) { b.setActive(true); }},
        {"area destroyed", [this](SceneNode& b) { engine.destroy(b.get<TriggerArea>()); },
         [](SceneNode& b) { b.add<TriggerArea>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneNode* a = area(engine, "A", {0, 0});
        SceneNode* b = area(engine, "B", {30, 0});
        EXPECT_THAT(contacts(), ElementsAre("A enter B", "B enter A"));
        c.take(*b);
        // This step drops the contact without a word, so the overlap found in the next one counts
        // as new and both sides hear an enter again.
        EXPECT_THAT(contacts(), IsEmpty());
        c.giveBack(*b);
        EXPECT_THAT(contacts(), ElementsAre("A enter B", "B enter A"));
        engine.destroy(b);
        EXPECT_THAT(contacts(), IsEmpty()) << "a destroyed node hears nothing and says nothing";
        engine.destroy(a);
        step();
    }
}

}  // namespace
}  // namespace dv::test
