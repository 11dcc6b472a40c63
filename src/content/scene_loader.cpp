/*
 * Builds the nodes of a scene from JSON into a staging scene and returns the faults found as one
 * text, empty when there are none. Build works in three passes: it creates the nodes and
 * components, then sets component fields, then connects events to entry points. The later passes
 * work from queues filled by the first, so a reference may name a node that appears further down.
 * Build is also the resolver that field decoding calls back for nodes, components and assets.
 * Faults are collected rather than ending the build, so one run can report many.
 */
#include "content/scene_loader.h"

#include "content/event_bindings.h"
#include "platform/component_type.h"
#include "platform/data_folder.h"
#include "platform/graphic.h"

namespace dv {

namespace {

using nlohmann::json;

// Limits the lines, not the count: 23 faults give 20 lines and "and 3 more".
constexpr std::size_t maxReportedErrors = 20;

/// One scene file being built: its nodes, the fields still to set, and every fault found.
class Build final : public FieldResolver {
public:
    Build(ContentLibrary& library, std::set<std::string>& reportedClips, std::string file,
          Engine& engine, Scene& staging)
        : library_(library),
          reportedClips_(reportedClips),
          file_(std::move(file)),
          engine_(engine),
          staging_(staging) {}

    // Call once per Build, since the queues are not cleared. `doc` must stay alive and unchanged
    // throughout, because queued entries point into it.
    std::string run(const json& doc);

    // FieldResolver
    SceneNode* node(const std::string& ref) override;
    Component* component(const std::string& ref, const std::function<bool(Component&)>& accepts,
                         const std::string& expected) override;
    SpriteRef sprite(const std::string& name) override {
        return asset(name, &ContentLibrary::sprite);
    }
    AudioClipRef clip(const std::string& name) override;
    FontRef font(const std::string& name) override { return asset(name, &ContentLibrary::font); }
    std::shared_ptr<const AnimationControllerData> controller(const std::string& name) override {
        return asset(name, &ContentLibrary::controller);
    }
    void error(const std::string& message) override;
    /// `message` with the file, node and field it is about.
    [[nodiscard]] std::string located(const std::string& message) const;
    // Each enter needs its leave, also when decoding fails; a name left behind would show up in
    // the messages that follow.
    void enter(const std::string& field) override { fieldPath_.push_back(field); }
    void leave() override { fieldPath_.pop_back(); }

private:
    // Fields waiting for the second pass. `fields` points into the scene's document, an included
    // one or an entry of owned_, and is null when the content gives none. `where` is kept because
    // where_ has moved on by then.
    struct PendingFields {
        Component* component;
        const json* fields;
        std::string where;
    };
    struct PendingBinding {
        SceneNode* node;
        std::string event;
        const json* binding;
        std::string where;
    };

    template <class T>
    std::shared_ptr<const T> asset(
        const std::string& name,
        std::shared_ptr<const T> (ContentLibrary::*lookup)(const std::string&, std::string&)) {
        // The library reports through a string; this passes it to error(), which adds the place
        // and makes the scene's build report a fault. Sounds go through clip() instead.
        std::string problem;
        auto found = (library_.*lookup)(name, problem);
        if (!found)
            error(problem);
        return found;
    }
    void createNode(const json& j, SceneNode* parent, const std::string& parentPath, int depth = 0);
    /// The image, text and animator a node object gives in short.
    void addElements(SceneNode& node, const json& j, const std::string& path);
    void addComponents(SceneNode& node, const json& j, const std::string& path);
    void addBindings(SceneNode& node, const json& j, const std::string& path);
    const json* include(const std::string& name);
    void addComponent(SceneNode& node, const std::string& typeName, const json* fields,
                      const std::string& where);
    void setFields(const PendingFields& p);
    void bind(const PendingBinding& b);
    bool setTransform(SceneNode& node, const json& j);
    SceneNode* lookupPath(const std::string& path);
    /// "." is the node that holds the field, ".." its parent, and other parts name children.
    SceneNode* lookupRelative(const std::string& path);

    ContentLibrary& library_;
    // Comes from the SceneLoader and outlives this Build, so a sound already named is not named
    // again when the same loader builds another scene.
    std::set<std::string>& reportedClips_;
    std::string file_;
    Engine& engine_;
    Scene& staging_;
    // The place that located() puts into messages. It has to be set before any step that may
    // report, or the fault is blamed on the node handled before.
    std::string where_;
    /// The node whose field or binding is being set: where relative references start.
    SceneNode* holder_ = nullptr;
    /// Set while a field that the content left out takes its own node's component, if any.
    bool quiet_ = false;
    // Names of the nested fields being decoded, outermost first, kept by enter and leave.
    std::vector<std::string> fieldPath_;
    std::vector<std::string> errors_;
    std::vector<PendingFields> fields_;
    std::vector<PendingBinding> bindings_;
    // Shorthand objects ("image": {...}) are kept here so that pending fields can point at them.
    std::vector<std::unique_ptr<json>> owned_;
};

// A sound that cannot be read does not stop the game: it is named once and stays silent.
AudioClipRef Build::clip(const std::string& name) {
    std::string problem;
    auto found = library_.clip(name, problem);
    // The order of the test matters: the name is recorded only when the lookup failed, and
    // `second` is true only the first time. The fault goes to the log and not to errors_, so it
    // does not by itself make run() return a message.
    if (!found && reportedClips_.insert(name).second) {
        engine_.log().write(LogLevel::Warning, located(problem + "; that sound stays silent"));
    }
    return found;
}

std::string Build::located(const std::string& message) const {
    std::string field;
    for (const auto& part : fieldPath_) {
        // A list index joins without a dot: the parts "items", "[2]" and "name" become
        // "items[2].name".
        field += (part.starts_with('[') || field.empty()) ? part : "." + part;
    }
    return file_ + ": " + where_ + (field.empty() ? "" : " field " + field) + ": " + message;
}

void Build::error(const std::string& message) {
    if (quiet_)
        return;
    errors_.push_back(located(message));
}

SceneNode* Build::lookupPath(const std::string& path) {
    // Only a whole "." or ".." as first part makes a path relative; a node name such as ".hidden"
    // is still looked up from the scene.
    if (path == "." || path == ".." || path.starts_with("./") || path.starts_with("../"))
        return lookupRelative(path);
    return findInScene(staging_, path);
}

SceneNode* Build::lookupRelative(const std::string& path) {
    // For "../Sibling" the first turn goes to the holder's parent and sets `start` to 3, the
    // second finds the child "Sibling" and stops for want of a slash. A step that leads nowhere
    // makes `at` null, which ends the loop and becomes the result.
    SceneNode* at = holder_;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..")
            at = at->parent();
        else if (part != ".")
            at = at->find(part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return at;
}

SceneNode* Build::node(const std::string& ref) {
    // A '#' is refused because it selects a component, which has no meaning where a node is
    // wanted.
    if (!ref.starts_with('@') || ref.find('#') != std::string::npos) {
        error("\"" + ref + "\" is not a node reference \"@path\"");
        return nullptr;
    }
    SceneNode* n = lookupPath(ref.substr(1));
    if (!n)
        error("no node at " + ref);
    return n;
}

Component* Build::component(const std::string& ref, const std::function<bool(Component&)>& accepts,
                            const std::string& expected) {
    if (!ref.starts_with('@')) {
        error("\"" + ref + "\" is not a reference \"@path\" or \"@path#Type\"");
        return nullptr;
    }
    const auto hash = ref.find('#');
    // In "@Menu/Play#Button" the '#' is at 10, so 9 characters from position 1 give "Menu/Play".
    // Without a '#' the rest of the text is the path.
    const std::string path =
        ref.substr(1, hash == std::string::npos ? std::string::npos : hash - 1);
    const std::string typeName = hash == std::string::npos ? std::string() : ref.substr(hash + 1);
    SceneNode* n = lookupPath(path);
    if (!n) {
        error("no node at @" + path);
        return nullptr;
    }
    // The first match in the node's own order wins, so when several components would do, the order
    // in which they were added decides. A type name must match exactly and the component must
    // still pass `accepts`.
    for (const auto& c : n->components()) {
        if ((typeName.empty() || c->type().name == typeName) && accepts(*c))
            return c.get();
    }
    error("node @" + path + " has no " +
          (typeName.empty() ? expected : typeName + " that is a " + expected));
    return nullptr;
}

// Sets the node's own values at once, as they need no other node. A key that is absent leaves the
// node's value as it was.
bool Build::setTransform(SceneNode& node, const json& j) {
    Vec2 v;
    auto vec = [&](const char* key, Vec2& out) {
        if (!j.contains(key))
            return;
        enter(key);
        // Decoded into `v` first, so a value that fails to decode does not reach the node.
        if (FieldCodec<Vec2>::decode(j[key], *this, v))
            out = v;
        leave();
    };
    vec("position", node.localPosition);
    vec("size", node.size);
    vec("pivot", node.pivot);
    if (j.contains("scale")) {
        // One number scales both axes: 2 becomes {2, 2}. Anything else is decoded as a vector,
        // which also reports a wrong type.
        if (j["scale"].is_number()) {
            float s = 1;
            enter("scale");
            if (FieldCodec<float>::decode(j["scale"], *this, s))
                node.localScale = {s, s};
            leave();
        } else {
            vec("scale", node.localScale);
        }
    }
    if (j.contains("rotation")) {
        enter("rotation");
        FieldCodec<float>::decode(j["rotation"], *this, node.localRotation);
        leave();
    }
    if (j.contains("active")) {
        bool active = true;
        enter("active");
        if (FieldCodec<bool>::decode(j["active"], *this, active))
            node.setActive(active);
        leave();
    }
    return true;
}

void Build::addComponent(SceneNode& node, const std::string& typeName, const json* fields,
                         const std::string& where) {
    // An unknown type is reported under the current where_, not under `where`, which serves the
    // later pass.
    const ComponentType* type = ComponentRegistry::instance().find(typeName);
    if (!type) {
        error("unknown component \"" + typeName + "\"");
        return;
    }
    // The component exists from here on but its fields wait, so that by the second pass references
    // can find components created after this one.
    Component* c = node.add(*type);
    fields_.push_back({c, fields, where});
}

const json* Build::include(const std::string& name) {
    std::string problem;
    // The name is taken from the content folder, not from the folder of the file that includes it.
    const std::filesystem::path path = library_.resolvePath(name, problem);
    if (path.empty()) {
        error(problem);
        return nullptr;
    }
    const auto text = readTextFile(path, problem);
    if (!text) {
        error("cannot open the included file: " + problem);
        return nullptr;
    }
    try {
        // Kept until the Build ends, since queued fields and bindings point into it. The
        // unique_ptr keeps the document at one address while the vector grows. A file included
        // twice is read and parsed twice, giving each place its own copy.
        owned_.push_back(std::make_unique<json>(json::parse(*text)));
    } catch (const json::exception& e) {
        error(path.string() + ": " + e.what());
        return nullptr;
    }
    return owned_.back().get();
}

// Creates one node and, through recursion, its children. `depth` counts includes inside includes,
// not levels of nodes: children get it unchanged.
void Build::createNode(const json& j, SceneNode* parent, const std::string& parentPath, int depth) {
    const std::string under =
        "under " + (parentPath.empty() ? std::string("the scene root") : "node " + parentPath);
    // A node may be kept in a file of its own: {"include": "scenes/parts/menu.json"}.
    if (j.is_object() && j.contains("include")) {
        where_ = under;
        // An include stands alone, so it cannot override the name, position or anything else of
        // the included node.
        if (j.size() != 1 || !j["include"].is_string()) {
            // An include has no name yet, so its faults are placed under the parent.
            error("an include is {\"include\": \"file.json\"} and nothing else");
        } else if (depth >= 16) {
            error("includes nest too deep (an include includes itself?)");
        } else if (const json* included = include(j["include"].get<std::string>())) {
            // Parent and path are passed on unchanged: the included node takes this place as if it
            // were written here, and may itself be an include.
            createNode(*included, parent, parentPath, depth + 1);
        }
        return;
    }
    static const char* const nodeKeys[] = {"name",       "active",   "position", "size", "pivot",
                                           "scale",      "rotation", "image",    "text", "animator",
                                           "components", "on",       "children"};
    // Without a name there is no path to report under, so the node is skipped together with its
    // children.
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        where_ = under;
        error("a node must be an object with a \"name\"");
        return;
    }
    const std::string name = j["name"].get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    where_ = "node " + path;
    // Nodes without a parent are created directly in the staging scene.
    SceneNode* node =
        parent ? engine_.createNode(name, parent) : engine_.createNode(name, staging_);
    // Unknown keys are reported, but the node is still built, so faults deeper in it come out in
    // the same run.
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::none_of(std::begin(nodeKeys), std::end(nodeKeys),
                         [&](const char* k) { return key == k; }))
            error("unknown key \"" + key + "\"");
    }
    setTransform(*node, j);
    // The short forms come before the listed components. component() returns the first match, so
    // swapping these calls could change what a reference without a type finds.
    addElements(*node, j, path);
    addComponents(*node, j, path);
    addBindings(*node, j, path);
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            where_ = "node " + path;
            error("\"children\" must be a list");
            return;
        }
        for (const auto& child : j["children"])
            createNode(child, node, path, depth);
    }
}

void Build::addElements(SceneNode& node, const json& j, const std::string& path) {
    if (j.contains("image"))
        addComponent(node, "Image", &j["image"], "node " + path + " Image");
    if (j.contains("text"))
        addComponent(node, "TextLabel", &j["text"], "node " + path + " TextLabel");
    if (j.contains("animator")) {
        const json& a = j["animator"];
        const json* fields = &a;
        if (a.is_string()) {
            // A plain string is short for an object with one field: "hero.json" becomes
            // {"controller": "hero.json"}. The new object is not part of the document, so owned_
            // has to keep it for the second pass.
            owned_.push_back(std::make_unique<json>(json{{"controller", a}}));
            fields = owned_.back().get();
        }
        addComponent(node, "AnimationController", fields, "node " + path + " AnimationController");
    }
}

void Build::addComponents(SceneNode& node, const json& j, const std::string& path) {
    if (!j.contains("components"))
        return;
    if (!j["components"].is_array()) {
        error("\"components\" must be a list");
        return;
    }
    for (const auto& c : j["components"]) {
        // Set again for each entry, so that faults in the list are reported under this node.
        where_ = "node " + path;
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            error("each component must be an object with a \"type\"");
            continue;
        }
        for (const auto& [key, value] : c.items()) {
            if (key != "type" && key != "fields")
                error("unknown key \"" + key + "\" in a component");
        }
        const std::string type = c["type"].get<std::string>();
        // The address is queued, so `c` must stay a reference; a copy would be gone by the second
        // pass.
        addComponent(node, type, c.contains("fields") ? &c["fields"] : nullptr,
                     "node " + path + " " + type);
    }
}

void Build::addBindings(SceneNode& node, const json& j, const std::string& path) {
    if (!j.contains("on"))
        return;
    where_ = "node " + path;
    if (!j["on"].is_object()) {
        error("\"on\" must map event names to lists of calls");
        return;
    }
    for (const auto& [event, list] : j["on"].items()) {
        if (!list.is_array()) {
            error("\"on\"." + event + " must be a list of calls");
            continue;
        }
        // Only the shape of the list is checked here. The calls themselves are checked by bind(),
        // once targets can be looked up.
        for (const auto& b : list)
            bindings_.push_back({&node, event, &b, "node " + path + " on " + event});
    }
}

void Build::setFields(const PendingFields& p) {
    where_ = p.where;
    // Relative references in these fields start from the node that owns the component.
    holder_ = &p.component->node();
    // A component without "fields" is treated as having an empty object, so it goes through the
    // same decoding and the own-node defaults below. Static because `fields` may refer to it.
    static const json empty = json::object();
    const json& fields = p.fields ? *p.fields : empty;
    if (!fields.is_object()) {
        error("fields must be an object");
        return;
    }
    const FieldList<Component>& list = p.component->type().fields;
    decodeFields(list, fields, *this, *p.component, p.component->type().name);
    static const json ownNode = "@.";
    for (const auto& field : list.fields) {
        // A field that the content names is left alone here even if it failed to decode, as
        // decodeFields has already dealt with it.
        if (!field.ownNodeByDefault || fields.contains(field.name))
            continue;
        // Finding nothing on the own node is normal for an optional field, so the lookup's message
        // is held back. quiet_ must be false again before the error below, or that would be
        // dropped too.
        quiet_ = true;
        const bool found = field.set(*p.component, ownNode, *this);
        quiet_ = false;
        if (!found && field.required)
            error("field \"" + field.name + "\" of " + p.component->type().name +
                  " must be set: its own node has nothing it could refer to");
    }
}

void Build::bind(const PendingBinding& b) {
    where_ = b.where;
    // The node with the "on" list, not the target: relative paths in both "target" and "arg" start
    // here.
    holder_ = b.node;
    static const char* const events[] = {"press", "tap", "dragStart", "drag", "dragEnd"};
    if (std::none_of(std::begin(events), std::end(events),
                     [&](const char* e) { return b.event == e; })) {
        error("unknown event \"" + b.event + "\" (known: press, tap, dragStart, drag, dragEnd)");
        return;
    }
    const json& j = *b.binding;
    if (!j.is_object() || !j.contains("target") || !j["target"].is_string() ||
        !j.contains("call") || !j["call"].is_string()) {
        error("a call must be {\"target\": \"@path#Type\", \"call\": \"Entry\", \"arg\": …}");
        return;
    }
    // Any component will do, so without a "#Type" the call goes to the first one on the node.
    Component* target = component(
        j["target"].get<std::string>(), [](Component&) { return true; }, "component");
    if (!target)
        return;
    const std::string call = j["call"].get<std::string>();
    const EntryPoint* entry = target->type().entry(call);
    if (!entry) {
        error(target->type().name + " has no entry point \"" + call + "\"");
        return;
    }
    // "arg" must be present exactly when the entry point takes one. An explicit null counts as
    // present.
    if (entry->takesArgument != j.contains("arg")) {
        error(target->type().name + "." + call +
              (entry->takesArgument ? " needs an \"arg\"" : " takes no \"arg\""));
        return;
    }
    enter("arg");
    // The argument is decoded once, at load, so a wrong one shows up while building and not at the
    // first tap.
    auto bound = entry->bind(j.value("arg", json()), *this);
    leave();
    if (!bound)
        return;
    // A node's bindings share one EventBindings, added at the first call that passes the checks
    // above; a node whose calls all fail gets none.
    auto* bindings = b.node->get<EventBindings>();
    if (!bindings)
        bindings = b.node->add<EventBindings>();
    // The last branch relies on the check against `events`: a name added there but not here would
    // land in dragEnd.
    std::vector<EventBindings::Call>& list = b.event == "press"       ? bindings->press
                                             : b.event == "tap"       ? bindings->tap
                                             : b.event == "dragStart" ? bindings->dragStart
                                             : b.event == "drag"      ? bindings->drag
                                                                      : bindings->dragEnd;
    // The target is held through a Ref and looked up on each call, so when it yields null the call
    // does nothing. Calls run in the order the content lists them.
    list.push_back([ref = Ref<Component>(target), fn = std::move(*bound)] {
        if (Component* c = ref.get())
            fn(*c);
    });
}

std::string Build::run(const json& doc) {
    where_ = "scene";
    if (!doc.is_object() || !doc.contains("nodes") || !doc["nodes"].is_array()) {
        error("a scene must be an object with a \"nodes\" list");
    } else {
        for (const auto& [key, value] : doc.items()) {
            if (key != "nodes")
                error("unknown key \"" + key + "\"");
        }
        for (const auto& n : doc["nodes"])
            createNode(n, nullptr, "");
        // Starts after all nodes exist, so references can point forward and into included parts.
        // Nothing reached from setFields may add to fields_, as that would invalidate this loop's
        // iterators.
        for (const auto& p : fields_)
            setFields(p);
        for (const auto& b : bindings_)
            bind(b);
    }
    // Nodes already created stay in the staging scene even when there are faults; the returned
    // text is the sole sign of failure.
    std::string message;
    for (std::size_t i = 0; i < errors_.size() && i < maxReportedErrors; ++i) {
        message += (i ? "\n" : "") + errors_[i];
    }
    if (errors_.size() > maxReportedErrors) {
        message += "\n… and " + std::to_string(errors_.size() - maxReportedErrors) + " more";
    }
    return message;
}

}  // namespace

// `file` serves only as the prefix of messages. Text that does not parse returns a single message
// and leaves the staging scene untouched.
std::string SceneLoader::buildFromText(const std::string& text, const std::string& file,
                                       Engine& engine, Scene& staging) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        return file + ": " + e.what();
    }
    // The Build is a temporary that ends with this statement, before `doc`, so its pointers into
    // the document stay valid while it runs.
    return Build(library_, reportedClips_, file, engine, staging).run(doc);
}

std::string SceneLoader::build(const std::string& name, Engine& engine, Scene& staging) {
    // The scene "menu" is read from scenes/menu.json under the content root.
    const auto path = library_.root() / "scenes" / (name + ".json");
    std::string problem;
    const auto text = readTextFile(path, problem);
    if (!text)
        return path.string() + ": cannot open the scene \"" + name + "\"";
    return buildFromText(*text, path.string(), engine, staging);
}

}  // namespace dv
