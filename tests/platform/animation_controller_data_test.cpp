/*
 * Feeds JSON text to AnimationControllerData::parse and checks both outcomes: the exact message
 * for refused input, and the fields and defaults for accepted input. The refusals form one table,
 * run through a helper that reduces a parse to a single string. A last test leaves JSON aside and
 * samples an AnimTrack built by hand. No engine or scene node is needed, since the data is plain
 * values.
 */
#include "platform/animation_controller_data.h"

#include <gtest/gtest.h>

namespace dv::test {
namespace {

// Reduces a parse to one comparable string: the error text on refusal, or "(parsed)" when data
// came back. A bad controller that is wrongly accepted therefore shows up as a mismatch instead of
// an empty message.
std::string parseError(const std::string& text) {
    std::string error;
    const auto data = AnimationControllerData::parse(nlohmann::json::parse(text), "c", error);
    if (data)
        return "(parsed)";
    return error;
}

TEST(AnimationControllerData, BadControllersAreRefusedWithWhatIsWrongAndWhere) {
    // These are fragments of an object, without outer braces, so that they can be joined with
    // commas into one controller below.
    const std::string twoStates = R"("states": [{"name": "A"}, {"name": "B"}])";
    const std::string params =
        R"("parameters": [{"name": "go", "type": "trigger"}, {"name": "on", "type": "bool"},
                          {"name": "f", "type": "float"}])";
    // Builds a whole controller around one transition. States A and B and the parameters go, on
    // and f are valid, which leaves the transition as the one thing that can be refused.
    auto with = [&](const std::string& transition) {
        return "{" + params + ", " + twoStates + R"(, "transitions": [)" + transition + "]}";
    };
    struct Case {
        std::string text;
        std::string error;
    };
    // Each text must be well-formed JSON, because nlohmann's parse throws on a syntax error before
    // the controller parser runs. Messages name the nearest enclosing item, such as a state or
    // "transition A -> B", and fall back to the bare kind when the name itself is absent. Float
    // overflow appears twice: 1e300 fits a double but not a float and gets a range message for a
    // state's length, while 1e39, above the float maximum of about 3.4e38, gets the general key
    // message inside a track.
    const Case cases[] = {
        {"[]", "a controller must be a JSON object"},
        {R"({"states": [{"name": "A"}], "layers": 2})", "controller: unknown key \"layers\""},
        {"{}", "a controller needs a non-empty \"states\" list"},
        {R"({"states": []})", "a controller needs a non-empty \"states\" list"},
        {R"({"states": [3]})", "states: each entry must be an object"},
        {R"({"states": [{"length": 1}]})", "state: \"name\" must be a string"},
        {R"({"states": [{"name": "A", "colour": 1}]})", "state \"A\": unknown key \"colour\""},
        {R"({"states": [{"name": "A", "length": 0}]})", "state \"A\": length must be above 0"},
        {R"({"states": [{"name": "A", "length": "2"}]})",
         "state \"A\": \"length\" must be a number"},
        {R"({"states": [{"name": "A", "speed": true}]})",
         "state \"A\": \"speed\" must be a number"},
        {R"({"states": [{"name": "A", "length": 1e300}]})",
         "state \"A\": \"length\" is outside the float range"},
        {R"({"states": [{"name": "A", "loop": 1}]})", "state \"A\": \"loop\" must be a bool"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "state \"A\" is declared twice"},
        {R"({"default": "B", "states": [{"name": "A"}]})", "default state \"B\" is not a state"},
        {R"({"default": 0, "states": [{"name": "A"}]})",
         "controller: \"default\" must be a string"},
        {R"({"parameters": [{"name": "p", "type": "string"}], "states": [{"name": "A"}]})",
         "parameter \"p\": type \"string\" is not trigger, bool, float or int"},
        {R"({"parameters": [{"name": "p", "type": "int"}, {"name": "p", "type": "bool"}],
             "states": [{"name": "A"}]})",
         "parameter \"p\" is declared twice"},
        {R"({"parameters": [{"name": "p", "type": "int", "default": "x"}], "states": [{"name": "A"}]})",
         "parameter \"p\": \"default\" must be a number"},
        {R"({"parameters": [{"type": "int"}], "states": [{"name": "A"}]})",
         "parameter: \"name\" must be a string"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "z", "keys": [[0, 1]]}]}]})",
         "state \"A\" track: unknown property \"z\""},
        {R"({"states": [{"name": "A", "tracks": [{"property": "x", "keys": []}]}]})",
         "state \"A\" track: \"keys\" must be a list of [seconds, value]"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "x", "keys": [[0, 1, 2]]}]}]})",
         "state \"A\" track: each key must be [seconds, value]"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "x", "keys": [[1, 0], [0, 1]]}]}]})",
         "state \"A\" track: keys must be in time order"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "x", "keys": [[0, 1e39]]}]}]})",
         "state \"A\" track: each key must be [seconds, value]"},
        {R"({"states": [{"name": "A", "events": [{"time": 0}]}]})",
         "state \"A\" event: \"call\" must be a string"},
        {R"({"states": [{"name": "A", "events": [{"call": "X", "when": 0}]}]})",
         "state \"A\" event: unknown key \"when\""},
        {with(R"({"from": "C", "to": "A", "exitTime": 1})"),
         "transition C -> A: unknown state \"C\""},
        {with(R"({"from": "A", "to": "C", "exitTime": 1})"),
         "transition A -> C: unknown state \"C\""},
        {with(R"({"to": "A", "exitTime": 1})"), "transition: \"from\" must be a string"},
        {with(R"({"from": "A", "to": "B"})"),
         "transition A -> B: needs conditions or an exit time"},
        {with(R"({"from": "any", "to": "B", "exitTime": 0.5})"),
         "transition any -> B: a transition from any state needs a condition"},
        {with(R"({"from": "A", "to": "B", "exitTime": 1, "duration": -1})"),
         "transition A -> B: duration must not be negative"},
        {with(R"({"from": "A", "to": "B", "conditions": [{"param": "nope"}]})"),
         "transition A -> B: condition on unknown parameter \"nope\""},
        {with(R"({"from": "A", "to": "B", "conditions": [{"param": "go", "equals": true}]})"),
         "transition A -> B: a trigger condition takes no value"},
        {with(R"({"from": "A", "to": "B", "conditions": [{"param": "on"}]})"),
         "transition A -> B: a bool condition needs \"equals\": true or false"},
        {with(R"({"from": "A", "to": "B", "conditions": [{"param": "f"}]})"),
         "transition A -> B: a number condition needs \"equals\", \"greater\", \"less\" or "
         "\"notEqual\""},
        {with(R"({"from": "A", "to": "B", "conditions": [{"param": "f", "above": 1}]})"),
         "transition A -> B condition: unknown key \"above\""},
        {with(R"({"from": "A", "to": "B", "when": 1})"), "transition A -> B: unknown key \"when\""},
    };
    for (const Case& c : cases) {
        // EXPECT lets the remaining cases run after a mismatch, and the streamed text tells which
        // row failed.
        EXPECT_EQ(parseError(c.text), c.error) << c.text;
    }
}

// State A and the first transition leave out optional keys to exercise the defaults, while state B
// and the second transition spell theirs out.
TEST(AnimationControllerData, AGoodControllerReadsWithItsDefaults) {
    std::string error;
    const auto data = AnimationControllerData::parse(nlohmann::json::parse(R"({
        "default": "B",
        "parameters": [{"name": "on", "type": "bool", "default": true},
                       {"name": "n", "type": "int", "default": 3}],
        "states": [{"name": "A"},
                   {"name": "B", "length": 2, "speed": 0.5, "loop": true,
                    "events": [{"time": 1, "call": "Hop", "arg": [1, 2]}]}],
        "transitions": [{"from": "any", "to": "A", "conditions": [{"param": "n", "greater": 2}]},
                        {"from": "B", "to": "A", "exitTime": 0.5, "duration": 0.25,
                         "conditions": [{"param": "on", "equals": false}]}]})"),
                                                     "c", error);
    // Must be an ASSERT: the lines below dereference data, which is empty after a refusal.
    ASSERT_TRUE(data) << error;
    // The default state is kept as an index into the states list, so "B", the second entry,
    // becomes 1.
    EXPECT_EQ(data->defaultState, 1);
    // Defaults of every parameter type checked here share one numeric field: the bool true is
    // stored as 1, the int 3 as 3.
    EXPECT_FLOAT_EQ(data->params[0].defaultValue, 1);
    EXPECT_FLOAT_EQ(data->params[1].defaultValue, 3);
    // A gives neither length nor loop, so it lasts 1 second and does not loop.
    EXPECT_FLOAT_EQ(data->states[0].length, 1);
    EXPECT_FALSE(data->states[0].loop);
    // The event argument is kept as JSON, so an array passes through unchanged.
    EXPECT_EQ(data->states[1].events[0].arg, nlohmann::json::parse("[1, 2]"));
    ASSERT_EQ(data->transitions.size(), 2u);
    // -1 stands for "any" as the source, a value that cannot collide with a state index.
    EXPECT_EQ(data->transitions[0].from, -1);
    EXPECT_EQ(data->transitions[0].conditions[0].mode, AnimCondition::Mode::Greater);
    EXPECT_FLOAT_EQ(data->transitions[0].conditions[0].threshold, 2);
    // A bool condition has its expected value folded into the mode: "equals": false turns into
    // IfNot.
    EXPECT_EQ(data->transitions[1].conditions[0].mode, AnimCondition::Mode::IfNot);
    EXPECT_EQ(data->transitions[1].exitTime, 0.5f);
    EXPECT_FLOAT_EQ(data->transitions[1].duration, 0.25f);
}

TEST(AnimationControllerData, TracksHoldTheirEndsAndInterpolateBetweenKeys) {
    // Two keys share time 1, which makes a jump: the value climbs from 10 to 20, then falls from
    // 40 to 0.
    const AnimTrack track{"", "x", {{0.5f, 10}, {1, 20}, {1, 40}, {2, 0}}};
    struct Case {
        float seconds;
        float value;
    };
    // Before the first key and after the last the end values hold, so 0 gives 10 and 3 gives 0. At
    // 0.75, halfway between 0.5 and 1, the result is 15. Exactly at 1 the earlier of the two keys
    // wins with 20, and at 1.25 a quarter of the way from 40 to 0 gives 30.
    for (const Case& c :
         {Case{0, 10}, Case{0.5f, 10}, Case{0.75f, 15}, Case{1, 20}, Case{1.25f, 30}, Case{3, 0}}) {
        EXPECT_FLOAT_EQ(track.sample(c.seconds), c.value) << c.seconds;
    }
    // A track without keys has no end to hold and samples as 0.
    EXPECT_FLOAT_EQ(AnimTrack{}.sample(1), 0);
}

}  // namespace
}  // namespace dv::test
