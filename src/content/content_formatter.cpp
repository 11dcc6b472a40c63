/*
 * Brings the JSON files under a content root into one canonical form and returns the new texts
 * without writing them. A first pass over the scenes follows their includes and notes where each
 * file is mounted. A second pass maps the nodes of one scene at a time and rewrites each file
 * reached once, dropping values equal to the defaults and making references relative where they
 * stay within their file. Finally every JSON file that parses is laid out, whether a scene reaches
 * it or not. The passes share the loaded documents, and the second relies on the first having seen
 * all scenes.
 */
#include "content/content_formatter.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "platform/component_type.h"
#include "platform/data_folder.h"
#include "platform/engine.h"

namespace dv {

namespace {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

// Counts the indentation and a possible comma as well.
constexpr std::size_t lineLimit = 100;
// Ends the walk when files include each other in a circle.
constexpr int maxIncludeDepth = 16;

// ---- Layout -----------------------------------------------------------------------------------

std::string scalarText(const ojson& j) {
    // Compact and with non-ASCII characters kept as they are. Invalid UTF-8 is replaced, where the
    // default handler would throw.
    return j.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

// Puts a space after each comma and colon, which `dump` does not do in compact form: `{"a": [1,
// 2]}`.
std::string oneLine(const ojson& j) {
    if (!j.is_structured())
        return scalarText(j);
    std::string out = j.is_array() ? "[" : "{";
    bool first = true;
    // For an array `items()` gives the index as the key, so the key is written for objects alone.
    for (const auto& [key, value] : j.items()) {
        out += first ? "" : ", ";
        first = false;
        if (j.is_object())
            out += scalarText(key) + ": ";
        out += oneLine(value);
    }
    return out + (j.is_array() ? "]" : "}");
}

// A value goes on one line where it fits; a node with children is always spread out, so the
// tree shows in the file. `column` is where the value starts on its line.
void writeValue(const ojson& j, std::size_t indent, std::size_t column, std::string& out) {
    const std::string line = oneLine(j);
    // One more for the comma that may follow.
    if (!j.is_structured() || j.empty() ||
        (!(j.is_object() && j.contains("children")) && column + line.size() + 1 <= lineLimit)) {
        out += line;
        return;
    }
    out += j.is_array() ? "[\n" : "{\n";
    const std::string pad(indent + 2, ' ');
    bool first = true;
    for (const auto& [key, value] : j.items()) {
        out += first ? "" : ",\n";
        first = false;
        out += pad;
        // A member's value starts after its name, so the name counts against the line limit too.
        std::size_t at = pad.size();
        if (j.is_object()) {
            const std::string name = scalarText(key) + ": ";
            out += name;
            at += name.size();
        }
        writeValue(value, indent + 2, at, out);
    }
    out += "\n" + std::string(indent, ' ') + (j.is_array() ? "]" : "}");
}

// ---- Paths of nodes ---------------------------------------------------------------------------

std::vector<std::string> split(const std::string& path) {
    // "A/B" gives A and B. Empty parts are kept: "" gives one empty part and "A/" gives A and an
    // empty one.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? slash : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

// Gives an empty string when `from` is at or past the end; `relativePath` uses that to tell that
// nothing lies below the common part.
std::string join(const std::vector<std::string>& parts, std::size_t from = 0) {
    std::string out;
    for (std::size_t i = from; i < parts.size(); ++i)
        out += (i > from ? "/" : "") + parts[i];
    return out;
}

// A leading dot is not enough: a node named ".A" is still addressed from the root.
bool isRelative(const std::string& path) {
    return path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
}

// The scene path a reference's path names, seen from the node at `holder`; nullopt when it
// climbs above the roots.
std::optional<std::string> absolutePath(const std::string& path, const std::string& holder) {
    if (!isRelative(path))
        return path;
    // From "A/B", "." gives "A/B", "./C" gives "A/B/C" and "../C" gives "A/C".
    std::vector<std::string> at = split(holder);
    for (const std::string& part : split(path)) {
        if (part == "..") {
            // The path may pass through the empty root level, as "../X" from the root node "A"
            // gives "X", but it may not climb above it.
            if (at.empty())
                return std::nullopt;
            at.pop_back();
        } else if (part != ".") {
            at.push_back(part);
        }
    }
    // The path stopped at the root level, which is no node.
    if (at.empty())
        return std::nullopt;
    return join(at);
}

// `target` as a path from `holder`: "." itself, "./A/B" below it, "../A" beside it.
std::string relativePath(const std::string& holder, const std::string& target) {
    const std::vector<std::string> from = split(holder);
    const std::vector<std::string> to = split(target);
    // Counts the leading parts both paths share; the rest of `from` becomes steps up and the rest
    // of `to` steps down. From "A/B" to "A/C" one part is shared, giving "../C"; to "A" nothing
    // lies below, giving "..".
    std::size_t common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common])
        ++common;
    const std::string below = join(to, common);
    // The target is the holder itself or lies under it, so no step up is needed.
    if (common == from.size())
        return below.empty() ? "." : "./" + below;
    std::string up;
    for (std::size_t i = common; i < from.size(); ++i)
        up += i > common ? "/.." : "..";
    return below.empty() ? up : up + "/" + below;
}

// ---- The formatter ----------------------------------------------------------------------------

class Formatter {
public:
    // A node nobody has changed supplies the defaults that `isDefaultNodeKey` compares with, so
    // they follow the engine's own values.
    explicit Formatter(fs::path root) : root_(std::move(root)) {
        fresh_ = engine_.createNode("fresh");
    }

    ContentFormatter::Result run();

private:
    struct File {
        ojson doc;
        // Loading was tried, whether or not it succeeded; a failed file has a discarded `doc`.
        bool parsed = false;
        /// Where the scenes put it: the paths of the nodes it is included under.
        std::set<std::string> mounts;
        // Set before the file's nodes are visited, so that a later include or scene does not
        // rewrite it again.
        bool rewritten = false;
    };
    /// What the scene being formatted holds at a path.
    struct NodeAt {
        // The file whose text holds the node, which for included nodes is not the scene.
        std::string file;
        /// The path of the file's own top node above it.
        std::string fileTop;
        /// Two nodes share the path: references to it are left alone.
        bool ambiguous = false;
    };
    /// The node being rewritten and where its references may be made relative.
    struct Holder {
        std::string path;
        // Points at the caller's string and is valid while that node is being rewritten.
        const std::string* file;
        std::string fileTop;
        // False for a file mounted under more than one node.
        bool relativeAllowed;
    };

    File* load(const std::string& name);
    void mapNode(const ojson& j, const std::string& parent, const std::string& file,
                 const std::string& fileTop, int depth);
    void rewriteNode(ojson& j, const std::string& parent, const std::string& file,
                     const std::string& fileTop, int depth);
    void rewriteFields(ojson& fields, const ComponentType& type, const Holder& holder);
    void rewriteReferences(ojson& value, const Holder& holder);
    [[nodiscard]] std::optional<std::string> referenceTarget(const std::string& ref,
                                                             const std::string& holder) const;
    [[nodiscard]] bool isDefaultNodeKey(const std::string& key, const ojson& value) const;

    fs::path root_;
    Engine engine_;
    SceneNode* fresh_ = nullptr;
    // The walks hold pointers and references into these documents while `load` adds more files.
    // That needs a container whose elements stay in place on insertion, as those of `std::map` do.
    std::map<std::string, File> files_;
    // Holds one scene at a time, since the same path can name different nodes in different scenes.
    std::map<std::string, NodeAt> nodes_;
    std::vector<std::string> errors_;
};

ContentFormatter::Result Formatter::run() {
    std::vector<std::string> scenes;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root_ / "scenes", ec)) {
        if (entry.path().extension() == ".json")
            scenes.push_back(fs::relative(entry.path(), root_).generic_string());
    }
    // The first scene to reach a file decides which nodes its references are resolved against, so
    // the order must not depend on the directory listing.
    std::sort(scenes.begin(), scenes.end());
    // First where every file is mounted, over all scenes, then each file rewritten once.
    for (const std::string& scene : scenes) {
        // The node map is just a by-product in this pass; what stays is the `mounts` of the files.
        nodes_.clear();
        if (File* f = load(scene); f && f->doc.contains("nodes") && f->doc["nodes"].is_array()) {
            for (const auto& n : f->doc["nodes"])
                mapNode(n, "", scene, "", 0);
        }
    }
    for (const std::string& scene : scenes) {
        nodes_.clear();
        File* f = load(scene);
        if (!f || !f->doc.contains("nodes") || !f->doc["nodes"].is_array())
            continue;
        // References are resolved against this scene, so its nodes must be mapped completely
        // before the first one is rewritten. The mounts found again are already in their sets.
        for (const auto& n : f->doc["nodes"])
            mapNode(n, "", scene, "", 0);
        // A scene can have been rewritten already as another one's include; -1 then visits just
        // its includes.
        const bool first = !f->rewritten;
        f->rewritten = true;
        for (auto& n : f->doc["nodes"])
            rewriteNode(n, "", scene, "", first ? 0 : -1);
    }

    ContentFormatter::Result result;
    for (const auto& entry : fs::recursive_directory_iterator(root_, ec)) {
        if (entry.path().extension() != ".json" || !entry.is_regular_file())
            continue;
        const std::string name = fs::relative(entry.path(), root_).generic_string();
        // Files no scene includes are loaded here and get the layout, but keep their fields and
        // references. A file that does not parse is left out of the result and shows up in the
        // errors.
        if (File* f = load(name))
            result.files.emplace_back(entry.path(), ContentFormatter::layout(f->doc));
    }
    if (ec)
        errors_.push_back(root_.string() + ": " + ec.message());
    std::sort(result.files.begin(), result.files.end());
    result.errors = std::move(errors_);
    return result;
}

Formatter::File* Formatter::load(const std::string& name) {
    // The entry is made even when reading fails, so a broken file is tried and reported once,
    // however many includes name it.
    File& f = files_[name];
    if (!f.parsed) {
        f.parsed = true;
        std::string problem;
        const auto text = readTextFile(root_ / name, problem);
        // With exceptions off, bad syntax gives a discarded value, the same mark that is set for
        // an unreadable file.
        f.doc = text ? ojson::parse(*text, nullptr, false) : ojson(ojson::value_t::discarded);
        if (f.doc.is_discarded())
            errors_.push_back(text ? (root_ / name).string() + ": not JSON" : problem);
    }
    return f.doc.is_discarded() ? nullptr : &f;
}

// Records the path of each named node under `parent` and the file it comes from. A node without a
// string name is skipped together with its children, as they would have no path.
void Formatter::mapNode(const ojson& j, const std::string& parent, const std::string& file,
                        const std::string& fileTop, int depth) {
    if (!j.is_object())
        return;
    if (j.contains("include")) {
        if (!j["include"].is_string() || depth >= maxIncludeDepth)
            return;
        const std::string name = j["include"].get<std::string>();
        if (File* f = load(name)) {
            // `mounts` is a set of parent paths, so two includes under one parent count once.
            // Their nodes then share their paths and are marked ambiguous, which keeps references
            // to them unchanged.
            f->mounts.insert(parent);
            // The empty top makes the included file's own first node its top. The depth grows per
            // include, not per child, so deep trees are not cut off.
            mapNode(f->doc, parent, name, "", depth + 1);
        }
        return;
    }
    if (!j.contains("name") || !j["name"].is_string())
        return;
    const std::string path = (parent.empty() ? "" : parent + "/") + j["name"].get<std::string>();
    // A root node of a scene is its own top, so two root nodes of the same scene have different
    // tops.
    const std::string top = fileTop.empty() ? path : fileTop;
    // The first node keeps the entry; a second one with the same path just marks it.
    auto [it, added] = nodes_.try_emplace(path, NodeAt{file, top});
    if (!added)
        it->second.ambiguous = true;
    if (j.contains("children") && j["children"].is_array()) {
        for (const auto& child : j["children"])
            mapNode(child, path, file, top, depth);
    }
}

// `depth` below zero: the file was rewritten from an earlier scene; only its includes are
// visited, for the files they bring in.
void Formatter::rewriteNode(ojson& j, const std::string& parent, const std::string& file,
                            const std::string& fileTop, int depth) {
    if (!j.is_object())
        return;
    if (j.contains("include")) {
        if (!j["include"].is_string() || std::abs(depth) >= maxIncludeDepth)
            return;
        const std::string name = j["include"].get<std::string>();
        File* f = load(name);
        if (!f)
            return;
        const bool first = !f->rewritten;
        f->rewritten = true;
        // The sign says whether to rewrite and the size counts the includes. From depth 2 a new
        // file gets 3 and a finished one -3; a new file included by a finished one turns positive
        // again.
        rewriteNode(f->doc, parent, name, "", first ? std::abs(depth) + 1 : -std::abs(depth) - 1);
        return;
    }
    if (!j.contains("name") || !j["name"].is_string())
        return;
    const std::string path = (parent.empty() ? "" : parent + "/") + j["name"].get<std::string>();
    const std::string top = fileTop.empty() ? path : fileTop;
    if (depth >= 0) {
        const File& f = files_[file];
        // A scene file is mounted at the root; an included one where the scenes put it, once.
        const bool relativeAllowed = f.mounts.size() <= 1;
        const Holder holder{path, &file, top, relativeAllowed};
        // These values are dropped when they equal those of a fresh node, so the file shows just
        // what was changed.
        for (const char* key : {"active", "position", "size", "pivot", "scale", "rotation"}) {
            if (j.contains(key) && isDefaultNodeKey(key, j[key]))
                j.erase(key);
        }
        const ComponentRegistry& registry = ComponentRegistry::instance();
        // These keys hold the fields of a built-in component directly. The three types must be
        // registered, as the lookup is dereferenced. An object that ends up empty stays in the
        // node, unlike an empty "fields" below.
        for (const auto& [key, type] : {std::pair{"image", "Image"},
                                        {"text", "TextLabel"},
                                        {"animator", "AnimationController"}}) {
            if (j.contains(key) && j[key].is_object())
                rewriteFields(j[key], *registry.find(type), holder);
        }
        // Shortens an animator with nothing but a controller to the plain string. This has to
        // follow `rewriteFields`, which may just have removed the other fields as defaults.
        if (j.contains("animator") && j["animator"].is_object() && j["animator"].size() == 1 &&
            j["animator"].contains("controller") && j["animator"]["controller"].is_string()) {
            j["animator"] = ojson(j["animator"]["controller"]);
        }
        if (j.contains("components") && j["components"].is_array()) {
            for (auto& c : j["components"]) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string() ||
                    !c.contains("fields") || !c["fields"].is_object())
                    continue;
                // An unregistered type has no known defaults or fields, so its component stays as
                // written.
                const ComponentType* type = registry.find(c["type"].get<std::string>());
                if (!type)
                    continue;
                rewriteFields(c["fields"], *type, holder);
                if (c["fields"].empty())
                    c.erase("fields");
            }
        }
        // Event calls belong to no component type, so nothing counts as a default here; just the
        // references inside are rewritten.
        if (j.contains("on") && j["on"].is_object()) {
            for (auto& [event, calls] : j["on"].items()) {
                if (calls.is_array())
                    rewriteReferences(calls, holder);
            }
        }
    }
    if (j.contains("children") && j["children"].is_array()) {
        for (auto& child : j["children"])
            rewriteNode(child, path, file, top, depth);
    }
}

void Formatter::rewriteFields(ojson& fields, const ComponentType& type, const Holder& holder) {
    // Collected first and erased after the loop, because erasing during it would invalidate the
    // iteration.
    std::vector<std::string> defaults;
    for (auto& [key, value] : fields.items()) {
        const FieldSpec<Component>* field = type.fields.find(key);
        // A key the type does not know is kept untouched, references included.
        if (!field)
            continue;
        rewriteReferences(value, holder);
        // For a field that falls back to its own node, "@." or the node's full path says nothing
        // new. It is dropped even when the field is required; other required fields stay even at
        // their default value.
        const bool ownNode = value.is_string() && field->ownNodeByDefault &&
                             referenceTarget(value.get<std::string>(), holder.path) == holder.path;
        // `isDefault` takes the unordered JSON type, so the value is converted through its text.
        if (ownNode || (!field->required && field->isDefault(nlohmann::json::parse(value.dump()))))
            defaults.push_back(key);
    }
    for (const std::string& key : defaults)
        fields.erase(key);
}

void Formatter::rewriteReferences(ojson& value, const Holder& holder) {
    if (value.is_structured()) {
        for (auto& item : value)
            rewriteReferences(item, holder);
        return;
    }
    // In a file mounted at several places a full path names one node in one of them; made
    // relative, it would name a different node at each mount.
    if (!value.is_string() || !holder.relativeAllowed)
        return;
    const std::string ref = value.get<std::string>();
    const std::optional<std::string> target = referenceTarget(ref, holder.path);
    if (!target)
        return;
    const NodeAt& at = nodes_.at(*target);
    // A relative path is used just between nodes under the same top of the same file, so it does
    // not depend on what surrounds the place of the include.
    if (at.file != *holder.file || at.fileTop != holder.fileTop)
        return;
    // What follows the "#" is kept as it is: on the node "Canvas/Panel", "@Canvas/Panel/Title#X"
    // becomes "@./Title#X".
    const auto hash = ref.find('#');
    value = "@" + relativePath(holder.path, *target) +
            (hash == std::string::npos ? "" : ref.substr(hash));
}

// The scene path of the node a reference names, when it is a reference to a node of the scene
// that only one node has.
std::optional<std::string> Formatter::referenceTarget(const std::string& ref,
                                                      const std::string& holder) const {
    if (!ref.starts_with('@'))
        return std::nullopt;
    // Takes the text between "@" and "#". Without a "#" the count is `npos - 1`, which still
    // reaches the end of the string.
    const std::string path = ref.substr(1, ref.find('#') - 1);
    const std::optional<std::string> target = absolutePath(path, holder);
    if (!target)
        return std::nullopt;
    const auto it = nodes_.find(*target);
    // An unknown or shared path gives no target, so the caller leaves the reference as written.
    if (it == nodes_.end() || it->second.ambiguous)
        return std::nullopt;
    return target;
}

bool Formatter::isDefaultNodeKey(const std::string& key, const ojson& value) const {
    // Values are compared after decoding, so a different spelling of the same value also counts as
    // the default.
    const nlohmann::json j = nlohmann::json::parse(value.dump());
    if (key == "active")
        return detail::decodesTo(j, fresh_->activeSelf());
    if (key == "position")
        return detail::decodesTo(j, fresh_->localPosition);
    if (key == "size")
        return detail::decodesTo(j, fresh_->size);
    if (key == "pivot")
        return detail::decodesTo(j, fresh_->pivot);
    if (key == "rotation")
        return detail::decodesTo(j, fresh_->localRotation);
    // A scale may also be written as one number for both axes; that can equal the default just
    // when the default's two axes are the same.
    const Vec2 scale = fresh_->localScale;
    return key == "scale" &&
           (detail::decodesTo(j, scale) || (scale.x == scale.y && detail::decodesTo(j, scale.x)));
}

}  // namespace

// Each call starts with a new `Formatter`, so no file, mount or error carries over from an earlier
// one.
ContentFormatter::Result ContentFormatter::formatAll(const fs::path& contentRoot) {
    return Formatter(contentRoot).run();
}

// Changes spacing and line breaks alone: the ordered JSON type keeps the members in the order they
// were read. The text ends with one newline.
std::string ContentFormatter::layout(const ojson& doc) {
    std::string out;
    writeValue(doc, 0, 0, out);
    return out + "\n";
}

}  // namespace dv
