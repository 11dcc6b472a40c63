#pragma once

#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/engine_object.h"
#include "platform/math.h"

namespace dv {

class SceneNode;
class Component;
struct AnimationControllerData;

/// What the content loader provides while it sets fields: references by path and assets by
/// name. Each lookup reports its own error and returns null when nothing matches.
class FieldResolver {
public:
    virtual ~FieldResolver() = default;
    virtual SceneNode* node(const std::string& ref) = 0;
    virtual Component* component(const std::string& ref,
                                 const std::function<bool(Component&)>& accepts,
                                 const std::string& expected) = 0;
    virtual SpriteRef sprite(const std::string& name) = 0;
    virtual AudioClipRef clip(const std::string& name) = 0;
    virtual FontRef font(const std::string& name) = 0;
    virtual std::shared_ptr<const AnimationControllerData> controller(const std::string& name) = 0;
    /// Reports a bad value at the field currently entered.
    virtual void error(const std::string& message) = 0;
    /// Brackets the decoding of a named field or list item, so errors can say where.
    virtual void enter(const std::string& field) = 0;
    virtual void leave() = 0;
};

/// Resolves nothing: for arguments decoded outside a scene load (animation events).
class NullResolver final : public FieldResolver {
public:
    SceneNode* node(const std::string& ref) override;
    Component* component(const std::string& ref, const std::function<bool(Component&)>&,
                         const std::string&) override;
    SpriteRef sprite(const std::string& name) override;
    AudioClipRef clip(const std::string& name) override;
    FontRef font(const std::string& name) override;
    std::shared_ptr<const AnimationControllerData> controller(const std::string& name) override;
    void error(const std::string& message) override;
    void enter(const std::string&) override {}
    void leave() override {}
};

/// Resolves nothing and remembers whether anything was asked of it or went wrong: a value that
/// decodes through it untouched is a plain value, comparable with a field's default.
class ProbeResolver final : public FieldResolver {
public:
    SceneNode* node(const std::string&) override { return touch<SceneNode*>(); }
    Component* component(const std::string&, const std::function<bool(Component&)>&,
                         const std::string&) override {
        return touch<Component*>();
    }
    SpriteRef sprite(const std::string&) override { return touch<SpriteRef>(); }
    AudioClipRef clip(const std::string&) override { return touch<AudioClipRef>(); }
    FontRef font(const std::string&) override { return touch<FontRef>(); }
    std::shared_ptr<const AnimationControllerData> controller(const std::string&) override {
        return touch<std::shared_ptr<const AnimationControllerData>>();
    }
    void error(const std::string&) override { touched = true; }
    void enter(const std::string&) override {}
    void leave() override {}

    bool touched = false;

private:
    template <class T>
    T touch() {
        touched = true;
        return nullptr;
    }
};

/// Member names of an enumeration as the content writes them. Specialise with DV_ENUM_NAMES.
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

#define DV_ENUM_NAMES(E, ...)                                                 \
    template <>                                                               \
    struct EnumNames<E> {                                                     \
        static constexpr bool defined = true;                                 \
        static constexpr std::pair<const char*, E> members[] = {__VA_ARGS__}; \
    }

template <class E>
const char* enumName(E value) {
    for (const auto& [name, v] : EnumNames<E>::members) {
        if (v == value)
            return name;
    }
    return "?";
}

template <class O>
struct FieldList;

/// A plain record whose fields the content sets, e.g. a dialogue line.
template <class T>
concept DescribedRecord = requires(FieldList<T>& list) {
    T::describeFields(list);
};

template <class T>
struct FieldCodec;

template <class T>
concept Decodable = requires(const nlohmann::json& j, FieldResolver& r, T& out) {
    { FieldCodec<T>::decode(j, r, out) } -> std::same_as<bool>;
};

/// One named field of an object of type O.
template <class O>
struct FieldSpec {
    std::string name;
    std::function<bool(O&, const nlohmann::json&, FieldResolver&)> set;
    /// The content must give this field a value.
    bool required = false;
    /// Left out, the field takes the matching component of its own node ("@."), if there is one.
    bool ownNodeByDefault = false;
    /// Whether the JSON value sets the field to what a new object holds, so the content may leave
    /// it out. Values that name a node or an asset never count as defaults.
    std::function<bool(const nlohmann::json&)> isDefault;
};

namespace detail {
// Looks through lists: a list compares only when its items do.
template <class T>
struct Comparable : std::bool_constant<std::equality_comparable<T>> {};
template <class T, class A>
struct Comparable<std::vector<T, A>> : Comparable<T> {};

/// Whether `j` decodes to `fresh` without any lookup; false for types without equality.
template <class T>
bool decodesTo(const nlohmann::json& j, const T& fresh) {
    if constexpr (Comparable<T>::value && std::copy_constructible<T>) {
        ProbeResolver probe;
        T value = fresh;
        return FieldCodec<T>::decode(j, probe, value) && !probe.touched && value == fresh;
    } else {
        return false;
    }
}
}  // namespace detail

template <class O>
struct FieldList {
    std::vector<FieldSpec<O>> fields;

    template <class M, class T>
    requires std::is_base_of_v<M, O>
    void field(std::string name, T M::*member) {
        fields.push_back({std::move(name),
                          [member](O& o, const nlohmann::json& j, FieldResolver& r) {
                              return FieldCodec<T>::decode(j, r, static_cast<M&>(o).*member);
                          },
                          false, false,
                          [member](const nlohmann::json& j) {
                              const O fresh{};
                              return detail::decodesTo(j, static_cast<const M&>(fresh).*member);
                          }});
    }
    [[nodiscard]] const FieldSpec<O>* find(const std::string& name) const {
        for (const auto& f : fields) {
            if (f.name == name)
                return &f;
        }
        return nullptr;
    }
};

namespace detail {
bool expect(bool ok, FieldResolver& r, const char* what, const nlohmann::json& j);
}

/// A JSON number that a float holds without overflowing (converting a larger one is undefined).
[[nodiscard]] bool isFloatNumber(const nlohmann::json& j);

template <>
struct FieldCodec<bool> {
    static bool decode(const nlohmann::json& j, FieldResolver& r, bool& out) {
        if (!detail::expect(j.is_boolean(), r, "a bool", j))
            return false;
        out = j.get<bool>();
        return true;
    }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
    static bool decode(const nlohmann::json& j, FieldResolver& r, T& out) {
        if (!detail::expect(j.is_number_integer(), r, "an integer", j))
            return false;
        // A value out of range must not wrap into another one.
        const bool fits = j.is_number_unsigned() ? std::in_range<T>(j.get<std::uint64_t>())
                                                 : std::in_range<T>(j.get<std::int64_t>());
        const std::string range = "an integer from " +
                                  std::to_string(std::numeric_limits<T>::min()) + " to " +
                                  std::to_string(std::numeric_limits<T>::max());
        if (!detail::expect(fits, r, range.c_str(), j))
            return false;
        out = j.get<T>();
        return true;
    }
};

template <std::floating_point T>
struct FieldCodec<T> {
    static bool decode(const nlohmann::json& j, FieldResolver& r, T& out) {
        if (!detail::expect(j.is_number(), r, "a number", j))
            return false;
        if (!detail::expect(isFloatNumber(j), r, "a number within the float range", j))
            return false;
        out = j.get<T>();
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool decode(const nlohmann::json& j, FieldResolver& r, std::string& out) {
        if (!detail::expect(j.is_string(), r, "a string", j))
            return false;
        out = j.get<std::string>();
        return true;
    }
};

template <class E>
requires(std::is_enum_v<E>&& EnumNames<E>::defined) struct FieldCodec<E> {
    static bool decode(const nlohmann::json& j, FieldResolver& r, E& out) {
        if (!detail::expect(j.is_string(), r, "an enumeration member name", j))
            return false;
        const auto name = j.get<std::string>();
        for (const auto& [member, value] : EnumNames<E>::members) {
            if (name == member) {
                out = value;
                return true;
            }
        }
        std::string known;
        for (const auto& [member, value] : EnumNames<E>::members) {
            known += known.empty() ? member : std::string(", ") + member;
        }
        r.error("unknown enumeration member \"" + name + "\" (known: " + known + ")");
        return false;
    }
};

template <>
struct FieldCodec<Vec2> {
    static bool decode(const nlohmann::json& j, FieldResolver& r, Vec2& out) {
        if (!detail::expect(
                j.is_array() && j.size() == 2 && isFloatNumber(j[0]) && isFloatNumber(j[1]), r,
                "[x, y]", j))
            return false;
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
};

template <>
struct FieldCodec<Color> {
    static bool decode(const nlohmann::json& j, FieldResolver& r, Color& out);
};

template <>
struct FieldCodec<Ref<SceneNode>> {
    static bool decode(const nlohmann::json& j, FieldResolver& r, Ref<SceneNode>& out);
};

template <class T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
    static bool decode(const nlohmann::json& j, FieldResolver& r, Ref<T>& out) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!detail::expect(j.is_string(), r, "a reference \"@path\" or \"@path#Type\"", j))
            return false;
        Component* c = r.component(
            j.get<std::string>(),
            [](Component& candidate) { return dynamic_cast<T*>(&candidate) != nullptr; },
            T::typeName);
        if (!c)
            return false;
        out = Ref<T>(dynamic_cast<T*>(c));
        return true;
    }
};

template <>
struct FieldCodec<SpriteRef> {
    static bool decode(const nlohmann::json& j, FieldResolver& r, SpriteRef& out);
};
template <>
struct FieldCodec<AudioClipRef> {
    static bool decode(const nlohmann::json& j, FieldResolver& r, AudioClipRef& out);
};
template <>
struct FieldCodec<FontRef> {
    static bool decode(const nlohmann::json& j, FieldResolver& r, FontRef& out);
};
template <>
struct FieldCodec<std::shared_ptr<const AnimationControllerData>> {
    static bool decode(const nlohmann::json& j, FieldResolver& r,
                       std::shared_ptr<const AnimationControllerData>& out);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool decode(const nlohmann::json& j, FieldResolver& r, std::vector<T>& out) {
        if (!detail::expect(j.is_array(), r, "a list", j))
            return false;
        std::vector<T> items(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            r.enter("[" + std::to_string(i) + "]");
            ok = FieldCodec<T>::decode(j[i], r, items[i]) && ok;
            r.leave();
        }
        if (ok)
            out = std::move(items);
        return ok;
    }
};

/// Decodes the fields of a JSON object onto `o`; reports unknown fields.
template <class O>
bool decodeFields(const FieldList<O>& list, const nlohmann::json& j, FieldResolver& r, O& o,
                  const std::string& owner);

template <DescribedRecord T>
struct FieldCodec<T> {
    static bool decode(const nlohmann::json& j, FieldResolver& r, T& out) {
        static const FieldList<T> list = [] {
            FieldList<T> l;
            T::describeFields(l);
            return l;
        }();
        if (!detail::expect(j.is_object(), r, "an object", j))
            return false;
        return decodeFields(list, j, r, out, "record");
    }
};

template <class O>
bool decodeFields(const FieldList<O>& list, const nlohmann::json& j, FieldResolver& r, O& o,
                  const std::string& owner) {
    bool ok = true;
    for (const auto& field : list.fields) {
        const bool given = j.contains(field.name) && !j[field.name].is_null();
        if (field.required && !given && !(field.ownNodeByDefault && !j.contains(field.name))) {
            r.error("field \"" + field.name + "\" of " + owner + " must be set");
            ok = false;
        }
    }
    for (const auto& [key, value] : j.items()) {
        const FieldSpec<O>* field = list.find(key);
        if (!field) {
            r.error("unknown field \"" + key + "\" of " + owner);
            ok = false;
            continue;
        }
        r.enter(key);
        ok = field->set(o, value, r) && ok;
        r.leave();
    }
    return ok;
}

}  // namespace dv
