/*
 * Turns the JSON description of an animation state machine into checked data and samples its
 * keyframe tracks. Parsing takes parameters, states, the default state and then transitions,
 * because later parts refer to earlier ones by name and are stored as indexes into their vectors.
 * A helper fills the entries in place and returns false at the first problem, with the message in
 * the caller's string; the parse then gives nullopt, so half-filled data does not get out. The
 * indexes hold only while the parameters and states keep their order.
 */
#include "platform/animation_controller_data.h"

#include <algorithm>

#include "platform/field_codec.h"

namespace dv {

float AnimTrack::sample(float seconds) const {
    if (keys.empty())
        return 0;
    if (seconds <= keys.front().first)
        return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after `seconds` ends the segment. Two keys at the same time make a
        // jump: with (1, 5) followed by (1, 9), second 1 gives 5 and a later moment starts from 9.
        if (seconds <= keys[i].first) {
            const auto [t0, v0] = keys[i - 1];
            const auto [t1, v1] = keys[i];
            const float span = t1 - t0;
            return span > 0 ? v0 + (v1 - v0) * (seconds - t0) / span : v1;
        }
    }
    return keys.back().second;
}

// Gives the first match or -1, and parse relies on both: -1 means an unknown name, and an index
// below the last one reveals a duplicate.
int AnimationControllerData::stateIndex(const std::string& stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimationControllerData::paramIndex(const std::string& paramName) const {
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (params[i].name == paramName)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// A track with a property outside this list is refused at load, so a new property has to be added
// here before content can use it.
const char* const trackProperties[] = {"x",      "y",        "scale", "scaleX",
                                       "scaleY", "rotation", "alpha", "fillAmount"};

// After a method returns false, the object it was filling may be partly written and is to be
// dropped.
struct Parser {
    std::string& error;

    // The first message wins, so text already in `error` when parse is called stays too. The
    // constant false lets a caller report and give up in one return statement.
    bool fail(const std::string& message) {
        if (error.empty())
            error = message;
        return false;
    }
    // An absent key counts as success and leaves `out` alone, so the default set in the struct
    // stands. `out` is written only after both checks pass.
    bool number(const nlohmann::json& j, const char* key, float& out, const std::string& where) {
        if (!j.contains(key))
            return true;
        if (!j[key].is_number())
            return fail(where + ": \"" + key + "\" must be a number");
        if (!isFloatNumber(j[key]))
            return fail(where + ": \"" + key + "\" is outside the float range");
        out = j[key].get<float>();
        return true;
    }
    // Unlike number, this makes the key required, so callers test optional keys with contains
    // first.
    bool text(const nlohmann::json& j, const char* key, std::string& out,
              const std::string& where) {
        if (!j.contains(key) || !j[key].is_string())
            return fail(where + ": \"" + key + "\" must be a string");
        out = j[key].get<std::string>();
        return true;
    }
    // True means that no stray key was found. Without this check a misspelt optional key would go
    // unnoticed and its default would apply.
    bool unknownKeys(const nlohmann::json& j, std::initializer_list<const char*> known,
                     const std::string& where) {
        for (const auto& item : j.items()) {
            const std::string& key = item.key();
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
                return fail(where + ": unknown key \"" + key + "\"");
            }
        }
        return true;
    }

    bool param(const nlohmann::json& j, AnimParam& p) {
        if (!j.is_object())
            return fail("parameters: each entry must be an object");
        if (!text(j, "name", p.name, "parameter"))
            return false;
        // The name is read first so that the messages below can say which parameter they are
        // about.
        const std::string where = "parameter \"" + p.name + "\"";
        if (!unknownKeys(j, {"name", "type", "default"}, where))
            return false;
        std::string type;
        if (!text(j, "type", type, where))
            return false;
        if (type == "trigger")
            p.type = AnimParamType::Trigger;
        else if (type == "bool")
            p.type = AnimParamType::Bool;
        else if (type == "float")
            p.type = AnimParamType::Float;
        else if (type == "int")
            p.type = AnimParamType::Int;
        else
            return fail(where + ": type \"" + type + "\" is not trigger, bool, float or int");
        // Parameter values are held as floats, so a default of true becomes 1 and false becomes 0.
        // Other values go to number, which keeps 0 when the key is absent.
        if (j.contains("default") && j["default"].is_boolean()) {
            p.defaultValue = j["default"].get<bool>() ? 1.0f : 0.0f;
            return true;
        }
        return number(j, "default", p.defaultValue, where);
    }

    bool track(const nlohmann::json& j, AnimTrack& t, const std::string& state) {
        const std::string where = "state \"" + state + "\" track";
        if (!j.is_object())
            return fail(where + ": must be an object");
        if (!unknownKeys(j, {"target", "property", "keys"}, where))
            return false;
        if (j.contains("target") && !text(j, "target", t.target, where))
            return false;
        if (!text(j, "property", t.property, where))
            return false;
        if (std::none_of(std::begin(trackProperties), std::end(trackProperties),
                         [&](const char* p) { return t.property == p; })) {
            return fail(where + ": unknown property \"" + t.property + "\"");
        }
        // Refusing an empty list means a parsed track has at least one key, so sample has a real
        // value to return.
        if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
            return fail(where + ": \"keys\" must be a list of [seconds, value]");
        for (const auto& k : j["keys"]) {
            if (!k.is_array() || k.size() != 2 || !isFloatNumber(k[0]) || !isFloatNumber(k[1]))
                return fail(where + ": each key must be [seconds, value]");
            t.keys.emplace_back(k[0].get<float>(), k[1].get<float>());
        }
        // The comparison is strict, so equal times pass and give sample its jumps. Times 0, 2, 1
        // fail: sample stops at the first key that is late enough and would never reach the one at
        // 1.
        if (!std::is_sorted(t.keys.begin(), t.keys.end(),
                            [](auto& a, auto& b) { return a.first < b.first; }))
            return fail(where + ": keys must be in time order");
        return true;
    }

    bool state(const nlohmann::json& j, AnimState& s) {
        if (!j.is_object())
            return fail("states: each entry must be an object");
        if (!text(j, "name", s.name, "state"))
            return false;
        const std::string where = "state \"" + s.name + "\"";
        if (!unknownKeys(j, {"name", "length", "speed", "loop", "tracks", "events"}, where))
            return false;
        if (!number(j, "length", s.length, where) || !number(j, "speed", s.speed, where))
            return false;
        // Written as a negation so that NaN would fail along with 0 and negative lengths. This
        // keeps the promise made on AnimState::length.
        if (!(s.length > 0))
            return fail(where + ": length must be above 0");
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean())
                return fail(where + ": \"loop\" must be a bool");
            s.loop = j["loop"].get<bool>();
        }
        for (const auto& t : j.value("tracks", nlohmann::json::array())) {
            if (!track(t, s.tracks.emplace_back(), s.name))
                return false;
        }
        for (const auto& e : j.value("events", nlohmann::json::array())) {
            // The reference is good only until the next emplace_back, which may move the events,
            // so it must not be kept beyond this turn of the loop.
            AnimEvent& ev = s.events.emplace_back();
            if (!e.is_object())
                return fail(where + ": each event must be an object");
            if (!unknownKeys(e, {"time", "call", "arg"}, where + " event"))
                return false;
            // The time may be left out and is then 0, while the call is required.
            if (!number(e, "time", ev.time, where + " event") ||
                !text(e, "call", ev.call, where + " event"))
                return false;
            // The argument can be any JSON value and is stored unchecked; an absent one becomes
            // null.
            ev.arg = e.value("arg", nlohmann::json());
        }
        return true;
    }

    bool condition(const nlohmann::json& j, const AnimationControllerData& data, AnimCondition& c,
                   const std::string& where) {
        if (!j.is_object())
            return fail(where + ": each condition must be an object");
        std::string name;
        if (!text(j, "param", name, where + " condition"))
            return false;
        // The parameter is looked up first because its type decides which keys the condition may
        // have.
        c.param = data.paramIndex(name);
        if (c.param < 0)
            return fail(where + ": condition on unknown parameter \"" + name + "\"");
        const AnimParamType type = data.params[static_cast<std::size_t>(c.param)].type;
        if (!unknownKeys(j, {"param", "equals", "greater", "less", "notEqual"},
                         where + " condition"))
            return false;
        if (type == AnimParamType::Trigger) {
            // "param" is known to be present by now, so a size of 1 means there is nothing else in
            // the entry.
            if (j.size() != 1)
                return fail(where + ": a trigger condition takes no value");
            c.mode = AnimCondition::Mode::If;
            return true;
        }
        if (type == AnimParamType::Bool) {
            if (!j.contains("equals") || !j["equals"].is_boolean())
                return fail(where + ": a bool condition needs \"equals\": true or false");
            // A bool needs no threshold: true maps to If and false to IfNot.
            c.mode = j["equals"].get<bool>() ? AnimCondition::Mode::If : AnimCondition::Mode::IfNot;
            return true;
        }
        const std::pair<const char*, AnimCondition::Mode> modes[] = {
            {"equals", AnimCondition::Mode::Equals},
            {"greater", AnimCondition::Mode::Greater},
            {"less", AnimCondition::Mode::Less},
            {"notEqual", AnimCondition::Mode::NotEqual}};
        // The keys are tried in the order above and the first one present sets both mode and
        // threshold: "greater": 0.5 gives Greater with threshold 0.5.
        for (const auto& [key, mode] : modes) {
            if (j.contains(key)) {
                c.mode = mode;
                return number(j, key, c.threshold, where);
            }
        }
        return fail(where +
                    ": a number condition needs \"equals\", \"greater\", \"less\" or \"notEqual\"");
    }

    bool transition(const nlohmann::json& j, const AnimationControllerData& data,
                    AnimTransition& t) {
        if (!j.is_object())
            return fail("transitions: each entry must be an object");
        std::string from, to;
        if (!text(j, "from", from, "transition") || !text(j, "to", to, "transition"))
            return false;
        const std::string where = "transition " + from + " -> " + to;
        if (!unknownKeys(j, {"from", "to", "conditions", "exitTime", "duration"}, where))
            return false;
        // A -1 in `from` can mean the word "any" or an unknown name; the check below refuses the
        // second, so afterwards a negative `from` means any state. The word is tested first, so a
        // state that is itself named "any" cannot be chosen as a source.
        t.from = from == "any" ? -1 : data.stateIndex(from);
        t.to = data.stateIndex(to);
        if (from != "any" && t.from < 0)
            return fail(where + ": unknown state \"" + from + "\"");
        if (t.to < 0)
            return fail(where + ": unknown state \"" + to + "\"");
        if (j.contains("exitTime")) {
            // Read through a local so that the optional stays empty when the key is absent: 0 is a
            // real exit time, not the lack of one.
            float e = 0;
            if (!number(j, "exitTime", e, where))
                return false;
            t.exitTime = e;
        }
        if (!number(j, "duration", t.duration, where))
            return false;
        if (t.duration < 0)
            return fail(where + ": duration must not be negative");
        for (const auto& c : j.value("conditions", nlohmann::json::array())) {
            if (!condition(c, data, t.conditions.emplace_back(), where))
                return false;
        }
        // With neither, nothing would say when to leave the source state. The test is for
        // presence, so an exit time of 0 is enough.
        if (t.conditions.empty() && !t.exitTime)
            return fail(where + ": needs conditions or an exit time");
        // An exit time alone passes the check above but is not accepted from any state.
        if (t.from < 0 && t.conditions.empty())
            return fail(where + ": a transition from any state needs a condition");
        return true;
    }
};

}  // namespace

std::optional<AnimationControllerData> AnimationControllerData::parse(const nlohmann::json& j,
                                                                      std::string name,
                                                                      std::string& error) {
    AnimationControllerData data;
    data.name = std::move(name);
    Parser p{error};
    if (!j.is_object()) {
        p.fail("a controller must be a JSON object");
        return std::nullopt;
    }
    if (!p.unknownKeys(j, {"default", "parameters", "states", "transitions"}, "controller"))
        return std::nullopt;
    for (const auto& param : j.value("parameters", nlohmann::json::array())) {
        if (!p.param(param, data.params.emplace_back()))
            return std::nullopt;
        // The lookup gives the first match, so a new entry must find itself at the end. With "a",
        // "b", "a" the third finds index 0 instead of 2 and is refused.
        if (data.paramIndex(data.params.back().name) != static_cast<int>(data.params.size() - 1)) {
            p.fail("parameter \"" + data.params.back().name + "\" is declared twice");
            return std::nullopt;
        }
    }
    // At least one state is required, which also gives the initial default index 0 a state to
    // point to.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        p.fail("a controller needs a non-empty \"states\" list");
        return std::nullopt;
    }
    for (const auto& s : j["states"]) {
        if (!p.state(s, data.states.emplace_back()))
            return std::nullopt;
        if (data.stateIndex(data.states.back().name) != static_cast<int>(data.states.size() - 1)) {
            p.fail("state \"" + data.states.back().name + "\" is declared twice");
            return std::nullopt;
        }
    }
    // Without this key the first listed state is the default.
    if (j.contains("default")) {
        std::string def;
        if (!p.text(j, "default", def, "controller"))
            return std::nullopt;
        data.defaultState = data.stateIndex(def);
        if (data.defaultState < 0) {
            p.fail("default state \"" + def + "\" is not a state");
            return std::nullopt;
        }
    }
    // Transitions come last, so they can name a state from anywhere in the list, whatever its
    // position.
    for (const auto& t : j.value("transitions", nlohmann::json::array())) {
        if (!p.transition(t, data, data.transitions.emplace_back()))
            return std::nullopt;
    }
    return data;
}

}  // namespace dv
