/*
 * Scene descriptions written as JSON text go through a SceneLoader, and the tests check either the
 * message it returns or the node tree it builds. Small probe components stand in for game
 * components: their described fields and entry points give the loader something of each kind to
 * set, to bind or to refuse. Faulty scenes are built into a throwaway Scene and judged by their
 * message alone, where an empty string means success. Good scenes are mostly loaded into the
 * running engine, so that references, shared assets and bound taps can be checked on live nodes.
 * Both ways read their asset files from the test data folder.
 */
#include "content/scene_loader.h"

#include <gtest/gtest.h>

#include "platform/animation_controller.h"
#include "platform/canvas.h"
#include "platform/graphic.h"
#include "platform/ui_geometry.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

// The macro is a string literal that the compiler joins to the path after it. Messages about files
// carry this full path, so the expected texts are built from it too.
const std::string dataDir = DV_SOURCE_DIR "/tests/content/data";

// A line of a list field made of records.
struct Cue {
    // A record may leave fields out and they keep these initial values: the cue {"text": "two"}
    // ends up with `at` 0.
    std::string text;
    float at = 0;
    // The strings are the keys a record may have in the JSON. Another key, such as "txt", is
    // refused with the index of its record in the list.
    static void describeFields(FieldList<Cue>& l) {
        l.field("text", &Cue::text);
        l.field("at", &Cue::at);
    }
};

// A component with a content field of every kind the loader can set.
class LoaderProbe : public Component {
public:
    // The name content writes as "type", and the one messages use for the component.
    static constexpr const char* typeName = "LoaderProbe";
    static void describe(TypeBuilder<LoaderProbe>& t) {
        // Each string is both the JSON key and the field name in messages, so renaming one here
        // changes the expected texts below.
        t.field("count", &LoaderProbe::count)
            .field("speed", &LoaderProbe::speed)
            .field("on", &LoaderProbe::on)
            .field("label", &LoaderProbe::label)
            .field("mode", &LoaderProbe::mode)
            .field("offset", &LoaderProbe::offset)
            .field("tint", &LoaderProbe::tint)
            .field("target", &LoaderProbe::target)
            .field("image", &LoaderProbe::image)
            .field("steps", &LoaderProbe::steps)
            .field("targets", &LoaderProbe::targets)
            .field("cues", &LoaderProbe::cues)
            .field("sprite", &LoaderProbe::sprite)
            .field("clip", &LoaderProbe::clip)
            .field("font", &LoaderProbe::font)
            .field("controller", &LoaderProbe::controller);
        // The signatures decide what a binding may carry: `Set` takes an int, so its call needs an
        // integer "arg", while `Hello` takes nothing and refuses one.
        t.entry("Set", &LoaderProbe::Set).entry("Hello", &LoaderProbe::Hello);
    }

    // The plain fields start with values that differ from those in `everyKind`, so a field the
    // loader skipped cannot pass for one it set: `count` is 1 here and -7 there.
    int count = 1;
    float speed = 1;
    bool on = false;
    std::string label = "default";
    CanvasMode mode = CanvasMode::Overlay;
    Vec2 offset;
    Color tint;
    // A node reference is written "@path" and may not name a component. The Image reference below
    // accepts "@path" as well as "@path#Image", and the node found must have an Image.
    Ref<SceneNode> target;
    Ref<Image> image;
    std::vector<int> steps;
    // The references of a list are resolved one by one, so a bad second one is reported as
    // targets[1].
    std::vector<Ref<SceneNode>> targets;
    std::vector<Cue> cues;
    SpriteRef sprite;
    AudioClipRef clip;
    FontRef font;
    std::shared_ptr<const AnimationControllerData> controller;
    // Not described above, so content cannot set it; it counts the calls of `Hello`.
    int hellos = 0;

    void Set(int value) { count = value; }
    void Hello() { ++hellos; }
};
// Registration ties the type name to the class. A scene naming a type that is not registered fails
// with "unknown component".
DV_REGISTER_COMPONENT(LoaderProbe);

// A controller field that, left out, takes its own node's controller.
class AnimatorProbe : public Component {
public:
    static constexpr const char* typeName = "AnimatorProbe";
    static void describe(TypeBuilder<AnimatorProbe>& t) {
        // Optional: if the field is left out and the node has no AnimationController either, the
        // reference stays empty and no fault is reported.
        t.field("anim", &AnimatorProbe::anim).ownNodeByDefault();
        // The two settings work together: a field left out is first looked for on its own node,
        // and only when nothing suitable is there does being required make it a fault.
        t.field("needed", &AnimatorProbe::needed).ownNodeByDefault().required();
    }
    Ref<AnimationController> anim;
    Ref<Image> needed;
};
DV_REGISTER_COMPONENT(AnimatorProbe);

// Required without a default from its own node, so leaving the field out and setting it to null
// must give the same message.
class NeedyProbe : public Component {
public:
    static constexpr const char* typeName = "NeedyProbe";
    static void describe(TypeBuilder<NeedyProbe>& t) {
        t.field("needed", &NeedyProbe::needed).required();
    }
    Ref<SceneNode> needed;
};
DV_REGISTER_COMPONENT(NeedyProbe);

// Tests of messages use the `loader` member with a local Scene; tests that need a live scene call
// `useContent` and `loadScene` from the base fixture instead.
class SceneLoaderTest : public EngineTest {
protected:
    // The loader's message for a scene of one node "Root" with `root` as the rest of its
    // object, built but not shown.
    std::string errorOf(const std::string& root) {
        // The comma is added only when something follows the name, as JSON allows no trailing
        // comma. With `"active": "yes"` the text becomes {"nodes": [{"name": "Root", "active":
        // "yes"}]}.
        return errorOfScene(R"({"nodes": [{"name": "Root")" + (root.empty() ? "" : ", " + root) +
                            "}]}");
    }
    std::string errorOfScene(const std::string& text) {
        // A new Scene for each call, destroyed on return, keeps the nodes of one case out of the
        // next. "T.json" is just the name that messages start with; the text does not come from
        // such a file.
        Scene staging;
        return loader.buildFromText(text, "T.json", engine, staging);
    }
    // The "components" entry for one LoaderProbe. Empty `fields` give an empty object, which is
    // valid, and the tap cases use that to get a component without faults.
    static std::string probe(const std::string& fields) {
        return R"("components": [{"type": "LoaderProbe", "fields": {)" + fields + "}}]";
    }
    // One tap binding aimed at the probe on the same node. `call` is the rest of the binding
    // object, so a case can vary the entry point and its "arg" while the target stays valid.
    static std::string tap(const std::string& call) {
        return probe("") + R"(, "on": {"tap": [{"target": "@Root#LoaderProbe", )" + call + "}]}";
    }

    // googletest makes a new fixture for each test, so each test starts with a loader that has
    // read nothing yet.
    SceneLoader loader{dataDir};
};

// Whole messages are compared, so a case fails if its scene gives a second fault beside the
// intended one. Each `root` should therefore contain one mistake and be valid otherwise.
TEST_F(SceneLoaderTest, EachFaultIsReportedWithItsFileNodeAndField) {
    struct Case {
        std::string root;
        std::string message;
    };
    // The common start of the messages about a probe field; a case adds the field name, with an
    // index or record key where needed, and the reason.
    const std::string at = "T.json: node Root LoaderProbe field ";
    // The numbers sit where a careless conversion would go unnoticed: 4294967296 is 2^32 and would
    // wrap to 0 in 32 bits, 2.5 would be cut to 2, and 1e39 fits a double but exceeds the largest
    // float, about 3.4e38. Among the paths, "@../Root" fails because Root is a top node with no
    // parent to start from. Values are quoted back as the JSON library prints them, so 1e300
    // appears as 1e+300.
    const Case cases[] = {
        {R"("components": [{"type": "Nope"}])", "T.json: node Root: unknown component \"Nope\""},
        {probe(R"("colour": 1)"),
         "T.json: node Root LoaderProbe: unknown field \"colour\" of LoaderProbe"},
        {probe(R"("count": "three")"), at + "count: expected an integer, found \"three\""},
        {probe(R"("count": 2.5)"), at + "count: expected an integer, found 2.5"},
        {probe(R"("count": 4294967296)"),
         at + "count: expected an integer from -2147483648 to 2147483647, found 4294967296"},
        {probe(R"("speed": 1e300)"),
         at + "speed: expected a number within the float range, found 1e+300"},
        {probe(R"("on": 1)"), at + "on: expected a bool, found 1"},
        {probe(R"("label": null)"), at + "label: expected a string, found null"},
        {probe(R"("mode": "Sideways")"),
         at + "mode: unknown enumeration member \"Sideways\" (known: Overlay, World)"},
        {probe(R"("offset": [1])"), at + "offset: expected [x, y], found [1]"},
        {probe(R"("offset": [1, 1e39])"), at + "offset: expected [x, y], found [1,1e+39]"},
        {probe(R"("tint": "#12345")"), at + "tint: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or "
                                            "[r, g, b, a], found \"#12345\""},
        {probe(R"("tint": "#1g2345")"), at + "tint: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" "
                                             "or [r, g, b, a], found \"#1g2345\""},
        {probe(R"("tint": [1, 1, "1"])"), at + "tint: expected a colour, found [1,1,\"1\"]"},
        {probe(R"("target": "@Root/Nope")"), at + "target: no node at @Root/Nope"},
        {probe(R"("target": "@Root#LoaderProbe")"),
         at + "target: \"@Root#LoaderProbe\" is not a node reference \"@path\""},
        {probe(R"("target": "Root")"), at + "target: \"Root\" is not a node reference \"@path\""},
        {probe(R"("image": "@Root")"), at + "image: node @Root has no Image"},
        {probe(R"("target": "@./Nope")"), at + "target: no node at @./Nope"},
        {probe(R"("target": "@../Root")"), at + "target: no node at @../Root"},
        {probe(R"("target": "@.#Image")"),
         at + "target: \"@.#Image\" is not a node reference \"@path\""},
        {probe(R"("image": "@.")"), at + "image: node @. has no Image"},
        {probe(R"("image": "@./Nope#Image")"), at + "image: no node at @./Nope"},
        {R"("components": [{"type": "AnimatorProbe", "fields": {"needed": "@Root"}}])",
         "T.json: node Root AnimatorProbe field needed: node @Root has no Image"},
        {R"("components": [{"type": "AnimatorProbe"}])",
         "T.json: node Root AnimatorProbe: field \"needed\" of AnimatorProbe must be set: its "
         "own node has nothing it could refer to"},
        {probe(R"("image": "@Elsewhere#Image")"), at + "image: no node at @Elsewhere"},
        {probe(R"("steps": [1, "x"])"), at + "steps[1]: expected an integer, found \"x\""},
        {probe(R"("steps": 1)"), at + "steps: expected a list, found 1"},
        {probe(R"("cues": [{"text": 5}])"), at + "cues[0].text: expected a string, found 5"},
        {probe(R"("cues": [{"txt": "a"}])"), at + "cues[0]: unknown field \"txt\" of record"},
        {probe(R"("targets": ["@Root", "@Root/None"])"), at + "targets[1]: no node at @Root/None"},
        {probe(R"("sprite": "sprites/none.png")"),
         at + "sprite: cannot open " + dataDir + "/sprites/none.png: No such file or directory"},
        {probe(R"("sprite": "sprites/not_a_picture.png")"),
         at + "sprite: " + dataDir + "/sprites/not_a_picture.png is not a PNG picture"},
        {probe(R"("sprite": "/etc/passwd")"),
         at + "sprite: \"/etc/passwd\" is not a file name inside the content folder"},
        {probe(R"("font": "Heading")"), at + "font: font \"Heading\" is not listed in fonts.json"},
        {probe(R"("controller": "controllers/unknown_key.json")"),
         at + "controller: " + dataDir +
             "/controllers/unknown_key.json: controller: unknown key \"layers\""},
        {probe(R"("controller": "../controllers/door.json")"),
         at + "controller: \"../controllers/door.json\" is not a file name inside the content "
              "folder"},
        {R"("components": [{"type": "NeedyProbe"}])",
         "T.json: node Root NeedyProbe: field \"needed\" of NeedyProbe must be set"},
        {R"("components": [{"type": "NeedyProbe", "fields": {"needed": null}}])",
         "T.json: node Root NeedyProbe: field \"needed\" of NeedyProbe must be set"},
        {R"("components": [{"type": "LoaderProbe", "field": {}}])",
         "T.json: node Root: unknown key \"field\" in a component"},
        {R"("components": [{"type": "LoaderProbe", "fields": []}])",
         "T.json: node Root LoaderProbe: fields must be an object"},
        {R"("components": {"type": "LoaderProbe"})",
         "T.json: node Root: \"components\" must be a list"},
        {R"("colour": 1)", "T.json: node Root: unknown key \"colour\""},
        {R"("position": [1, "2"])",
         "T.json: node Root field position: expected [x, y], found [1,\"2\"]"},
        {R"("scale": "big")", "T.json: node Root field scale: expected [x, y], found \"big\""},
        {R"("scale": 1e39)",
         "T.json: node Root field scale: expected a number within the float range, found 1e+39"},
        {R"("active": "yes")", "T.json: node Root field active: expected a bool, found \"yes\""},
        {R"("image": {"fillMethod": "Diagonal"})",
         "T.json: node Root Image field fillMethod: unknown enumeration member \"Diagonal\" "
         "(known: "
         "None, Horizontal, Vertical, Radial360)"},
        {R"("text": {"fontSize": "big"})",
         "T.json: node Root TextLabel field fontSize: expected an integer, found \"big\""},
        {R"("animator": "controllers/missing.json")",
         "T.json: node Root AnimationController field controller: cannot open " + dataDir +
             "/controllers/missing.json: No such file or directory"},
        {R"("children": {})", "T.json: node Root: \"children\" must be a list"},
        {R"("children": [{"include": "scenes/missing.json"}])",
         "T.json: under node Root: cannot open the included file: cannot open " + dataDir +
             "/scenes/missing.json: No such file or directory"},
        // Found by the fuzzer: a folder read as a file threw out of the stream library.
        {R"("children": [{"include": "scenes/"}])",
         "T.json: under node Root: cannot open the included file: cannot read " + dataDir +
             "/scenes/: not a file"},
        {probe(R"("sprite": "sprites/")"),
         at + "sprite: cannot read " + dataDir + "/sprites/: not a file"},
        {R"("children": [{"include": "../part.json"}])",
         "T.json: under node Root: \"../part.json\" is not a file name inside the content folder"},
        {R"("children": [{"include": "scenes/part.json", "name": "X"}])",
         "T.json: under node Root: an include is {\"include\": \"file.json\"} and nothing else"},
        {R"("children": [{"include": "scenes/itself.json"}])",
         "T.json: under node Root: includes nest too deep (an include includes itself?)"},
        {R"("children": [{"name": 3}])",
         "T.json: under node Root: a node must be an object with a \"name\""},
        {tap(R"("call": "Nope")"),
         "T.json: node Root on tap: LoaderProbe has no entry point \"Nope\""},
        {tap(R"("call": "Set")"), "T.json: node Root on tap: LoaderProbe.Set needs an \"arg\""},
        {tap(R"("call": "Hello", "arg": 1)"),
         "T.json: node Root on tap: LoaderProbe.Hello takes no \"arg\""},
        {tap(R"("call": "Set", "arg": "x")"),
         "T.json: node Root on tap field arg: expected an integer, found \"x\""},
        {probe("") + R"(, "on": {"tap": [{"target": "@Root#Image", "call": "Hello"}]})",
         "T.json: node Root on tap: node @Root has no Image that is a component"},
        {probe("") + R"(, "on": {"tap": [{"call": "Hello"}]})",
         "T.json: node Root on tap: a call must be {\"target\": \"@path#Type\", \"call\": "
         "\"Entry\", "
         "\"arg\": …}"},
        {probe("") + R"(, "on": {"hover": [{"target": "@Root#LoaderProbe", "call": "Hello"}]})",
         "T.json: node Root on hover: unknown event \"hover\" (known: press, tap, dragStart, drag, "
         "dragEnd)"},
        {probe("") + R"(, "on": {"tap": {"target": "@Root#LoaderProbe", "call": "Hello"}})",
         "T.json: node Root: \"on\".tap must be a list of calls"},
    };
    // EXPECT lets the loop go on after a mismatch, and the printed scene text tells which case
    // failed.
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.root), c.message) << c.root;
    }
}

// Unlike a sprite that cannot be read, a bad sound is no fault of the scene: the build succeeds,
// the field stays empty and a warning goes to the log.
TEST_F(SceneLoaderTest, ASoundThatCannotBeReadIsNamedOnceAndStaysSilent) {
    Scene staging;
    const std::string scene = R"({"nodes": [
      {"name": "A", "components": [{"type": "LoaderProbe", "fields": {"clip": "sprites/dot.png"}}]},
      {"name": "B", "components": [{"type": "LoaderProbe", "fields": {"clip": "sprites/dot.png"}}]},
      {"name": "C", "components": [{"type": "LoaderProbe", "fields": {"clip": "sounds/none.ogg"}}]}
    ]})";
    EXPECT_EQ(loader.buildFromText(scene, "T.json", engine, staging), "");
    // Three fields name two different files, so two lines are due: A's file is not named again for
    // B. ASSERT stops the test here, before the lines are indexed.
    ASSERT_EQ(log().lines().size(), 2u) << "each sound named once";
    EXPECT_EQ(log().lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log().lines()[0].text, "T.json: node A LoaderProbe field clip: " + dataDir +
                                         "/sprites/dot.png is not a WAV or Ogg Vorbis sound; that "
                                         "sound stays silent");
    // Only the part naming the node and field is checked; the reason differs from the first line,
    // as this file is missing rather than of the wrong kind.
    EXPECT_NE(log().lines()[1].text.find("node C LoaderProbe field clip: "), std::string::npos);
    for (const auto& root : staging.roots)
        EXPECT_FALSE(root->get<LoaderProbe>()->clip) << root->name;
    // A second Scene with the same loader and engine shows that the record of sounds already named
    // outlives the scene that caused the warning.
    Scene again;
    EXPECT_EQ(loader.buildFromText(scene, "T.json", engine, again), "");
    EXPECT_EQ(log().lines().size(), 2u) << "nor again when the scene loads again";
}

// Faults of the document as a whole. Only the start of each message is compared, because the end
// of a parse error is the JSON library's own wording.
TEST_F(SceneLoaderTest, BadDocumentsAreRefusedWithTheFileNamed) {
    struct Case {
        std::string text;
        std::string messageStart;
    };
    // 1e400 is too large even for a double, so the parser itself refuses it and no node or field
    // is named, whereas 1e39 parses and is refused later by the field. The broken include shows
    // the chain of places: outer file, node, then the included file.
    for (const Case& c : {
             Case{R"({"nodes": [)",
                  "T.json: [json.exception.parse_error.101] parse error at line 1"},
             Case{R"({"nodes": [{"name": "R", "position": [1e400, 0]}]})",
                  "T.json: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
             Case{"[]", "T.json: scene: a scene must be an object with a \"nodes\" list"},
             Case{R"({"nodes": {}})",
                  "T.json: scene: a scene must be an object with a \"nodes\" list"},
             Case{R"({"nodes": [], "title": "x"})", "T.json: scene: unknown key \"title\""},
             Case{R"({"nodes": [{"name": "R", "children": [{"include": "scenes/broken.json"}]}]})",
                  "T.json: under node R: " + dataDir +
                      "/scenes/broken.json: [json.exception.parse_error.101]"},
         }) {
        const std::string message = errorOfScene(c.text);
        EXPECT_TRUE(message.starts_with(c.messageStart)) << c.text << "\n" << message;
    }
}

// The loader goes on after a fault and gathers the messages, one to a line, so that an author can
// mend several at once.
TEST_F(SceneLoaderTest, EveryFaultOfAFileIsListedUpToALimit) {
    std::string nodes;
    // Each node has one unknown key and so gives exactly one fault; the comma goes before every
    // node but the first.
    for (int i = 0; i < 25; ++i)
        nodes += std::string(i ? "," : "") + R"({"name": "N)" + std::to_string(i) + R"(", "x": 1})";
    const std::string message = errorOfScene(R"({"nodes": [)" + nodes + "]}");
    // Of 25 faults 20 are printed, then a closing line counts the other 5. That makes 21 lines,
    // joined by 20 newlines.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 20);
    EXPECT_TRUE(message.starts_with("T.json: node N0: unknown key \"x\"\nT.json: node N1:"));
    EXPECT_TRUE(message.ends_with("\n… and 5 more")) << message;
}

// Shared by the two tests below, which rely on its exact numbers. Probe refers to Later and Deep
// before they appear in the text, and Later ends with an include, so the order of the nodes
// matters here.
constexpr const char* everyKind = R"({"nodes": [
  {"name": "UI", "components": [{"type": "Canvas", "fields": {"mode": "World", "sortOrder": 3}}],
   "children": [
    {"name": "Probe", "position": [10, -20], "size": [30, 40], "pivot": [0, 1], "scale": 2,
     "rotation": 45, "active": true,
     "image": {"sprite": "sprites/dot.png", "color": "#FF000080", "fillMethod": "Radial360",
               "fillAmount": 0.25},
     "animator": "controllers/door.json",
     "components": [{"type": "LoaderProbe", "fields": {
        "count": -7, "speed": 2.5, "on": true, "label": "hello", "mode": "World",
        "offset": [1.5, -2], "tint": [0.5, 0.25, 1], "target": "@UI/Later",
        "image": "@UI/Probe", "steps": [3, 1, 2], "targets": ["@UI", "@UI/Later/Deep"],
        "cues": [{"text": "one", "at": 1}, {"text": "two"}],
        "sprite": "sprites/dot.png", "clip": "sounds/half_second.wav", "font": "Body",
        "controller": "controllers/door.json"}}],
     "on": {"tap": [{"target": "@UI/Probe#LoaderProbe", "call": "Set", "arg": 42},
                    {"target": "@UI/Probe#LoaderProbe", "call": "Hello"}]}},
    {"name": "Later", "active": false, "scale": [1, -1],
     "text": {"text": "<color=#FF0000FF>hi</color>", "font": "Body", "fontSize": 12,
              "lineSpacing": 1.5, "align": "Right"},
     "children": [{"name": "Deep"}, {"include": "scenes/part.json"}]}]}]})";

TEST_F(SceneLoaderTest, AGoodSceneSetsFieldsOfEveryKind) {
    // The scene names its assets relative to the content folder, so that folder has to be set
    // before the load.
    useContent(dataDir);
    ASSERT_EQ(loadScene(everyKind), "");
    SceneNode& ui = *engine.activeScene()->roots[0];
    SceneNode& probeNode = *ui.find("Probe");
    // Later is inactive and is still found, so `find` does not skip inactive nodes.
    SceneNode& later = *ui.find("Later");
    auto* p = probeNode.get<LoaderProbe>();
    // ASSERT rather than EXPECT, since everything below reads through this pointer.
    ASSERT_NE(p, nullptr);

    EXPECT_EQ(ui.get<Canvas>()->mode, CanvasMode::World);
    EXPECT_EQ(ui.get<Canvas>()->sortOrder, 3);
    EXPECT_EQ(probeNode.localPosition, (Vec2{10, -20}));
    EXPECT_EQ(probeNode.size, (Vec2{30, 40}));
    EXPECT_EQ(probeNode.pivot, (Vec2{0, 1}));
    // A single number, here 2, scales both axes; Later's pair [1, -1] sets each axis by itself and
    // may be negative.
    EXPECT_EQ(probeNode.localScale, (Vec2{2, 2}));
    EXPECT_FLOAT_EQ(probeNode.localRotation, 45);
    EXPECT_EQ(later.localScale, (Vec2{1, -1}));
    EXPECT_FALSE(later.activeSelf());

    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->mode, CanvasMode::World);
    EXPECT_EQ(p->offset, (Vec2{1.5f, -2}));
    // Three numbers give an opaque colour: the alpha left out becomes 1.
    EXPECT_EQ(p->tint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(p->target.get(), &later) << "references may point forward in the file";
    EXPECT_EQ(p->image.get(), probeNode.get<Image>());
    EXPECT_EQ(p->steps, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[0].get(), &ui);
    EXPECT_EQ(p->targets[1].get(), later.find("Deep"));
    ASSERT_EQ(p->cues.size(), 2u);
    EXPECT_EQ(p->cues[0].text, "one");
    EXPECT_FLOAT_EQ(p->cues[0].at, 1);
    EXPECT_EQ(p->cues[1].text, "two");
    // The second cue has no "at" and keeps the initial 0 of the record.
    EXPECT_FLOAT_EQ(p->cues[1].at, 0);
    ASSERT_TRUE(p->sprite);
    EXPECT_EQ(p->sprite->pixelSize, (Vec2{4, 2}));
    ASSERT_TRUE(p->clip);
    EXPECT_FLOAT_EQ(p->clip->length, 0.5f);
    ASSERT_TRUE(p->font);
    // "Body" is a name looked up in fonts.json, not a file name. The entry supplies both the file
    // and the index of the face within it.
    EXPECT_EQ(p->font->path, dataDir + "/fonts/body.ttf");
    EXPECT_EQ(p->font->faceIndex, 2);
    ASSERT_TRUE(p->controller);
    EXPECT_EQ(p->controller->states.size(), 2u);

    const auto* image = probeNode.get<Image>();
    EXPECT_EQ(image->sprite, p->sprite) << "each asset is loaded once";
    // The last two hex digits of #FF000080 are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_FLOAT_EQ(image->color.a, 128.0f / 255);
    EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    EXPECT_EQ(probeNode.get<AnimationController>()->controller, p->controller);
    const auto* text = later.get<TextLabel>();
    EXPECT_EQ(text->text, "<color=#FF0000FF>hi</color>");
    EXPECT_EQ(text->fontSize, 12);
    EXPECT_FLOAT_EQ(text->lineSpacing, 1.5f);
    EXPECT_EQ(text->align, TextAlign::Right);
    // The scene says nothing about hit testing, so this is what a label made by the "text" key
    // gets by itself.
    EXPECT_FALSE(text->hitTest);

    SceneNode* part = later.find("Part");
    ASSERT_NE(part, nullptr) << "an included node sits where the include was";
    // The position comes from the included file, not from the scene text above.
    EXPECT_EQ(part->localPosition, (Vec2{5, 6}));
    EXPECT_NE(part->find("Leaf"), nullptr);
}

TEST_F(SceneLoaderTest, BoundTapsCallTheirEntryPointsWithTheirArguments) {
    useContent(dataDir);
    ASSERT_EQ(loadScene(everyKind), "");
    SceneNode& probeNode = *engine.activeScene()->roots[0]->find("Probe");
    // With size 30 by 40 and pivot (0, 1) the local rect runs from 0 to 30 in x and from -40 to 0
    // in y, which puts its middle at (15, -20).
    auto* p = probeNode.get<LoaderProbe>();
    // The middle of the turned and scaled rect, wherever that lands on the screen.
    engine.input().movePointer(screenTransform(probeNode).apply({15, -20}));
    // Press and release each get a step of their own, so that the engine sees the button down in
    // one frame and up in a later one.
    engine.input().setButton(0, true);
    step();
    engine.input().setButton(0, false);
    step();
    // The scene set `count` to -7, so 42 can only come from the bound call of `Set` with its
    // argument.
    EXPECT_EQ(p->count, 42);
    // One press and release runs each call of the list once.
    EXPECT_EQ(p->hellos, 1);
}

// "@." is the node holding the field, "@./C" its child and "@.." its parent. From B, "@../D/E"
// goes up to A and down through D to E, and "@../B/C" comes back to B's own child.
TEST_F(SceneLoaderTest, RelativeReferencesStartAtTheNodeThatHoldsTheField) {
    useContent(dataDir);
    ASSERT_EQ(loadScene(R"({"nodes": [{"name": "A", "children": [
      {"name": "B", "size": [100, 100], "image": {}, "animator": "controllers/door.json", "children": [{"name": "C"}],
       "components": [
         {"type": "LoaderProbe", "fields": {"target": "@.", "image": "@.#Image",
                                            "targets": ["@./C", "@..", "@../D/E", "@../B/C"]}},
         {"type": "AnimatorProbe"}],
       "on": {"tap": [{"target": "@.#LoaderProbe", "call": "Hello"},
                      {"target": "@../D#LoaderProbe", "call": "Hello"}]}},
      {"name": "D", "position": [500, 500], "image": {}, "children": [{"name": "E"}],
       "components": [{"type": "LoaderProbe"},
                      {"type": "AnimatorProbe", "fields": {"anim": "@../B"}}]}]}]})"),
              "");
    SceneNode& a = *engine.activeScene()->roots[0];
    SceneNode& b = *a.find("B");
    SceneNode& d = *a.find("D");
    auto* p = b.get<LoaderProbe>();
    EXPECT_EQ(p->target.get(), &b);
    EXPECT_EQ(p->image.get(), b.get<Image>());
    // Stops the test before the four indexed reads if the list came out shorter.
    ASSERT_EQ(p->targets.size(), 4u);
    EXPECT_EQ(p->targets[0].get(), b.find("C"));
    EXPECT_EQ(p->targets[1].get(), &a);
    EXPECT_EQ(p->targets[2].get(), d.find("E"));
    EXPECT_EQ(p->targets[3].get(), b.find("C"));
    EXPECT_EQ(b.get<AnimatorProbe>()->anim.get(), b.get<AnimationController>())
        << "left out, it takes the controller of its own node";
    // A required field that was left out raises no fault here, because B has an Image to fill it
    // with.
    EXPECT_EQ(b.get<AnimatorProbe>()->needed.get(), b.get<Image>());
    // D has no controller of its own and names B by path. No "#Type" is needed, as the field's
    // type says which component to take.
    EXPECT_EQ(d.get<AnimatorProbe>()->anim.get(), b.get<AnimationController>());

    // The press lands on B's own origin. D stands 500 units away on both axes and has no bindings,
    // so its `Hello` can only be called through B's second one.
    engine.input().movePointer(screenTransform(b).apply({0, 0}));
    engine.input().setButton(0, true);
    step();
    engine.input().setButton(0, false);
    step();
    EXPECT_EQ(p->hellos, 1);
    EXPECT_EQ(d.get<LoaderProbe>()->hellos, 1) << "a binding's target is relative to its node";
}

// `build` takes the bare name of a scene and reads scenes/<name>.json below the content folder.
TEST_F(SceneLoaderTest, SceneFilesAreReadFromTheScenesFolder) {
    Scene staging;
    EXPECT_EQ(loader.build("Small", engine, staging), "");
    ASSERT_EQ(staging.roots.size(), 1u);
    EXPECT_NE(staging.roots[0]->find("Part/Leaf"), nullptr);
    // With no scene text to name, the message starts with the full path of the file that was
    // looked for.
    EXPECT_EQ(loader.build("Absent", engine, staging),
              dataDir + "/scenes/Absent.json: cannot open the scene \"Absent\"");
}

}  // namespace
}  // namespace dv::test
