/*
 * Decodes JSON values into colours, node references and named assets. A value of the wrong kind is
 * reported to the FieldResolver through expect(); a string of the right kind is handed to the
 * resolver, and a null answer makes the decode fail with no further message from here.
 * NullResolver serves places where nothing can be looked up: it logs each request and answers
 * null.
 */
#include "platform/field_codec.h"

#include <charconv>
#include <cmath>

#include "platform/animation_controller_data.h"
#include "platform/debug_log.h"
#include "platform/scene_node.h"

namespace dv {

namespace detail {
// Returns `ok` unchanged so that callers can test or return it directly. The value is dumped only
// on failure, giving for example "expected a font name, found 12".
bool expect(bool ok, FieldResolver& r, const char* what, const nlohmann::json& j) {
    if (!ok)
        r.error(std::string("expected ") + what + ", found " + j.dump());
    return ok;
}
}  // namespace detail

// The type is checked first because get<double>() throws on a non-number. The range check refuses
// values such as 1e39, which a double holds but a float cannot.
bool isFloatNumber(const nlohmann::json& j) {
    return j.is_number() && std::abs(j.get<double>()) <= std::numeric_limits<float>::max();
}

namespace {
// "#80FF00" becomes about 0.502, 1, 0 with alpha 1, as the fourth entry starts at 255. Seven
// characters give three rounds of the loop and nine give four; `out` is written only once all of
// them have parsed.
bool parseHexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9)
        return false;
    if (s[0] != '#')
        return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        // Both digits must be hex: a partial read would take "#1g…" for "#01…".
        const char* digits = s.data() + 1 + i * 2;
        const auto [end, ec] = std::from_chars(digits, digits + 2, v[i], 16);
        if (ec != std::errc() || end != digits + 2)
            return false;
    }
    out = {static_cast<float>(v[0]) / 255, static_cast<float>(v[1]) / 255,
           static_cast<float>(v[2]) / 255, static_cast<float>(v[3]) / 255};
    return true;
}

// JSON null is a valid way to say "no asset" and succeeds, while a name the lookup cannot find
// also leaves `out` null but fails.
template <class T, class Lookup>
bool decodeAsset(const nlohmann::json& j, FieldResolver& r, T& out, const char* what,
                 Lookup lookup) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!detail::expect(j.is_string(), r, what, j))
        return false;
    out = lookup(j.get<std::string>());
    return out != nullptr;
}
}  // namespace

bool FieldCodec<Color>::decode(const nlohmann::json& j, FieldResolver& r, Color& out) {
    // A string that does not parse matches no later case and ends at the general message below.
    if (j.is_string() && parseHexColor(j.get<std::string>(), out))
        return true;
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Three numbers leave alpha at 1. Array values are taken as they are, neither divided by
        // 255 nor clamped, and `out` is not touched if one of them is unfit.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!isFloatNumber(j[i]))
                return detail::expect(false, r, "a colour", j);
            c[i] = j[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return detail::expect(false, r, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]", j);
}

bool FieldCodec<Ref<SceneNode>>::decode(const nlohmann::json& j, FieldResolver& r,
                                        Ref<SceneNode>& out) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!detail::expect(j.is_string(), r, "a node reference \"@path\"", j))
        return false;
    // The resolver gets the text whole, including any leading "@". On failure `out` has already
    // been emptied, so an earlier target does not survive.
    SceneNode* n = r.node(j.get<std::string>());
    out = n;
    return n != nullptr;
}

bool FieldCodec<SpriteRef>::decode(const nlohmann::json& j, FieldResolver& r, SpriteRef& out) {
    return decodeAsset(j, r, out, "a sprite file name",
                       [&](const std::string& n) { return r.sprite(n); });
}
bool FieldCodec<AudioClipRef>::decode(const nlohmann::json& j, FieldResolver& r,
                                      AudioClipRef& out) {
    return decodeAsset(j, r, out, "a sound file name",
                       [&](const std::string& n) { return r.clip(n); });
}
bool FieldCodec<FontRef>::decode(const nlohmann::json& j, FieldResolver& r, FontRef& out) {
    return decodeAsset(j, r, out, "a font name", [&](const std::string& n) { return r.font(n); });
}
bool FieldCodec<std::shared_ptr<const AnimationControllerData>>::decode(
    const nlohmann::json& j, FieldResolver& r,
    std::shared_ptr<const AnimationControllerData>& out) {
    return decodeAsset(j, r, out, "a controller file name",
                       [&](const std::string& n) { return r.controller(n); });
}

// As in the other lookups here, the null answer is what makes the calling decode return false;
// JSON null does not get this far and still decodes.
SceneNode* NullResolver::node(const std::string& ref) {
    error("node reference " + ref + " cannot be resolved here");
    return nullptr;
}
Component* NullResolver::component(const std::string& ref, const std::function<bool(Component&)>&,
                                   const std::string&) {
    error("component reference " + ref + " cannot be resolved here");
    return nullptr;
}
SpriteRef NullResolver::sprite(const std::string& name) {
    error("sprite " + name + " cannot be loaded here");
    return nullptr;
}
AudioClipRef NullResolver::clip(const std::string& name) {
    error("sound " + name + " cannot be loaded here");
    return nullptr;
}
FontRef NullResolver::font(const std::string& name) {
    error("font " + name + " cannot be loaded here");
    return nullptr;
}
std::shared_ptr<const AnimationControllerData> NullResolver::controller(const std::string& name) {
    error("controller " + name + " cannot be loaded here");
    return nullptr;
}
void NullResolver::error(const std::string& message) {
    logError("Bad argument: " + message);
}

}  // namespace dv
