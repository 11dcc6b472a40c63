#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/component.h"
#include "platform/field_codec.h"

namespace dv {

/// An operation of a component that content binds to taps, drags, buttons and animation events,
/// or that a delayed call names. `bind` turns the binding's argument into a ready call.
struct EntryPoint {
    bool takesArgument = false;
    std::function<std::optional<std::function<void(Component&)>>(const nlohmann::json& arg,
                                                                 FieldResolver& r)>
        bind;
};

/// Everything the content loader and the engine know about one kind of component.
class ComponentType {
public:
    std::string name;
    std::function<std::shared_ptr<Component>()> create;
    /// The pass hooks the components `create` makes have.
    PassHooks passHooks;
    FieldList<Component> fields;
    std::map<std::string, EntryPoint> entries;

    [[nodiscard]] const EntryPoint* entry(const std::string& entryName) const {
        auto it = entries.find(entryName);
        return it == entries.end() ? nullptr : &it->second;
    }
};

/// Describes a component type C: its content fields and its entry points.
template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    template <class M, class T>
    requires std::is_base_of_v<M, C> TypeBuilder& field(std::string name, T M::*member) {
        type_.fields.fields.push_back(
            {std::move(name),
             [member](Component& c, const nlohmann::json& j, FieldResolver& r) {
                 return FieldCodec<T>::decode(j, r, static_cast<M&>(static_cast<C&>(c)).*member);
             },
             false, false,
             [member](const nlohmann::json& j) {
                 const C fresh{};
                 return detail::decodesTo(j, static_cast<const M&>(fresh).*member);
             }});
        return *this;
    }

    /// Marks the field added last as one the content must set.
    TypeBuilder& required() {
        type_.fields.fields.back().required = true;
        return *this;
    }
    /// Marks the field added last (a component reference) as one that, left out, refers to the
    /// matching component of the component's own node, when it has one.
    TypeBuilder& ownNodeByDefault() {
        type_.fields.fields.back().ownNodeByDefault = true;
        return *this;
    }

    template <class M>
    requires std::is_base_of_v<M, C> TypeBuilder& entry(std::string name, void (M::*fn)()) {
        type_.entries[std::move(name)] = {
            false, [fn](const nlohmann::json&, FieldResolver&) {
                return std::optional<std::function<void(Component&)>>(
                    [fn](Component& c) { (static_cast<M&>(static_cast<C&>(c)).*fn)(); });
            }};
        return *this;
    }

    template <class M, class A>
    requires std::is_base_of_v<M, C> TypeBuilder& entry(std::string name, void (M::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        type_.entries[std::move(name)] = {
            true, [fn](const nlohmann::json& j, FieldResolver& r) {
                Arg value{};
                if (!FieldCodec<Arg>::decode(j, r, value))
                    return std::optional<std::function<void(Component&)>>();
                return std::optional<std::function<void(Component&)>>([fn, value](Component& c) {
                    (static_cast<M&>(static_cast<C&>(c)).*fn)(value);
                });
            }};
        return *this;
    }

private:
    ComponentType& type_;
};

/// All component types by name and by C++ type; filled by DV_REGISTER_COMPONENT.
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    template <class C>
    bool add() {
        auto type = std::make_unique<ComponentType>();
        type->name = C::typeName;
        type->create = [] { return std::make_shared<C>(); };
        type->passHooks = passHooksOf<C>();
        TypeBuilder<C> builder(*type);
        C::describe(builder);
        byType_[std::type_index(typeid(C))] = type.get();
        byName_[type->name] = std::move(type);
        return true;
    }

    [[nodiscard]] const ComponentType* find(const std::string& name) const;
    [[nodiscard]] const ComponentType* find(std::type_index type) const;
    [[nodiscard]] std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::map<std::type_index, const ComponentType*> byType_;
};

#define DV_REGISTER_COMPONENT(C)                         \
    [[maybe_unused]] static const bool dvRegistered##C = \
        ::dv::ComponentRegistry::instance().add<C>()

}  // namespace dv
