/*
 * Builds a template's object tree from its JSON and throws a ContentError with the file and place
 * at the first problem. Nodes are built from the root down: each gets its object, either new or
 * copied from another template, then pose, components, overrides and children. References to
 * objects of the same template are queued while the tree grows and resolved once it is complete;
 * the component checks run last. Assets and other templates are fetched through the library, which
 * may run another reader inside this one.
 */
#include "engine/assets/TemplateReader.h"

#include <algorithm>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// "//" lets a node carry a remark: it passes the key check and its value is not read.
constexpr const char* kNodeKeys[] = {"name", "layer", "active", "position", "rotation", "scale",
                                     "components", "children", "template", "overrides", "//"};

bool isNodeKey(const std::string& key) {
    return std::any_of(std::begin(kNodeKeys), std::end(kNodeKeys), [&](const char* k) { return key == k; });
}

// Gives the root its default name: "Maps/Map3" becomes "Map3", and a path without a slash is used
// whole.
std::string lastSegment(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// "./A/B" or "." → "A/B" or "".
std::string relativePart(const std::string& ref) {
    if (ref == ".") return "";
    // Callers have checked for the "./" prefix, so there are two characters to cut.
    return ref.substr(2);
}
} // namespace

TemplateReader::TemplateReader(ContentLibrary& library, World& world, std::string resourcePath, std::string file)
    : library_(library), world_(world), resourcePath_(std::move(resourcePath)), file_(std::move(file)) {}

// Throws and so does not return; the code after each failed check relies on that.
void TemplateReader::fail(const FieldSource& at, const std::string& message) {
    throw ContentError(file_ + ": at " + at.path() + ": " + message);
}

GameObject& TemplateReader::read(const FieldSource& root, const std::function<void(GameObject&)>& onRootCreated) {
    onRootCreated_ = onRootCreated;
    GameObject& built = buildNode(root, nullptr);
    // "./A/B" may name an object written later in the file, so this waits for the whole tree. The
    // checks follow it so that they see the references assigned.
    resolveFixups();
    checkComponents(built);
    return built;
}

namespace {
/// Levels of objects above `object`, nested template copies included.
int depthOf(const GameObject* object) {
    // Counts the object itself: null gives 0, a root 1, its child 2. Called with a new node's
    // parent, it yields the levels above the new node.
    int depth = 0;
    for (; object; object = object->parent()) ++depth;
    return depth;
}
} // namespace

// A null parent marks the template's root, which becomes a prototype; other nodes are created
// under their parent. readChildren calls back here for each child, so one call builds a whole
// subtree.
GameObject& TemplateReader::buildNode(const FieldSource& node, GameObject* parent) {
    // Every walk of a tree (activation, copies, destruction) recurses once per level.
    if (depthOf(parent) >= kMaxTreeDepth)
        fail(node, "objects nested deeper than " + std::to_string(kMaxTreeDepth) +
                       " levels (children of children...); content is never nested that deep");
    if (node.kind() != FieldSource::Kind::Object)
        fail(node, std::string("expected an object (a template node), got ") + FieldSource::describe(node.kind()));
    // Checked before an object is created, so a misspelt key is an error and not a value that is
    // silently ignored.
    for (const auto& key : node.keys())
        if (!isNodeKey(key))
            fail(*node.member(key), "unknown key '" + key +
                                        "'; a node has name, layer, active, position, rotation, scale, components, "
                                        "children, template, overrides");

    GameObject* object = nullptr;
    if (auto templateRef = node.member("template")) {
        object = &instantiateNested(node, *templateRef, parent);
    } else {
        if (node.member("overrides")) fail(*node.member("overrides"), "overrides need a \"template\" to override");
        std::string name = parent ? "GameObject" : lastSegment(resourcePath_);
        if (auto n = node.member("name")) FieldCodec<std::string>::read(*n, name, *this);
        object = parent ? &world_.createObject(name, parent) : &world_.createPrototype(name);
    }
    // Recorded before components are read: their references may lead back to this template, and
    // after a failure the library needs the root to free the tree.
    if (!parent) {
        root_ = object;
        if (onRootCreated_) onRootCreated_(*object);
    }
    readPoseAndFlags(node, *object);
    if (auto list = node.member("components")) readComponents(*list, *object);
    // Comes after the components, so overrides can reach those added by this node, and before the
    // children, so paths are matched against the copy without the children added here.
    if (auto overrides = node.member("overrides")) applyOverrides(*overrides, *object);
    if (auto children = node.member("children")) readChildren(*children, *object);
    return *object;
}

GameObject& TemplateReader::instantiateNested(const FieldSource& node, const FieldSource& templateRef,
                                              GameObject* parent) {
    std::string path;
    FieldCodec<std::string>::read(templateRef, path, *this);
    // Asked before loadTemplate, which could hand back the unfinished root of a template still
    // being read; a copy of that would be incomplete.
    if (library_.isLoading(path)) fail(templateRef, "template '" + path + "' contains itself (a cycle of nested templates)");
    GameObject* prototype = nullptr;
    try {
        prototype = &library_.loadTemplate(path);
    } catch (const ContentError& e) {
        // Each nesting level puts its own file and place in front of the inner message, so the
        // final text leads from the outer template to the error.
        fail(templateRef, std::string("in nested template '") + path + "': " + e.what());
    }
    // A root that is itself an instance of another template becomes a top-level prototype.
    GameObject& copy = parent ? world_.instantiate(*prototype, parent) : world_.clonePrototype(*prototype);
    // A new object takes its name at creation, but a copy already exists, so its name is replaced
    // afterwards.
    if (auto n = node.member("name")) {
        std::string name;
        FieldCodec<std::string>::read(*n, name, *this);
        copy.setName(name);
    }
    return copy;
}

// Absent keys change nothing, so on a nested copy the node overrides just the values it names.
void TemplateReader::readPoseAndFlags(const FieldSource& node, GameObject& object) {
    if (auto layer = node.member("layer")) {
        int value = 0;
        FieldCodec<int>::read(*layer, value, *this);
        // The check comes before setLayer, so 31 is applied while -1 or 32 stops the load.
        if (value < 0 || value > 31) fail(*layer, "expected a layer in 0-31, got " + std::to_string(value));
        object.setLayer(value);
    }
    if (auto active = node.member("active")) {
        bool value = true;
        FieldCodec<bool>::read(*active, value, *this);
        object.setActive(value);
    }
    Transform& t = object.transform();
    if (auto p = node.member("position")) {
        Vec3 v;
        FieldCodec<Vec3>::read(*p, v, *this);
        t.setLocalPosition(v);
    }
    if (auto r = node.member("rotation")) {
        Quat q;
        FieldCodec<Quat>::read(*r, q, *this);
        t.setLocalRotation(q);
    }
    if (auto s = node.member("scale")) {
        Vec3 v;
        FieldCodec<Vec3>::read(*s, v, *this);
        t.setLocalScale(v);
    }
}

void TemplateReader::readComponents(const FieldSource& list, GameObject& object) {
    if (list.kind() != FieldSource::Kind::Array)
        fail(list, std::string("expected an array of components, got ") + FieldSource::describe(list.kind()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto entry = list.element(i);
        if (entry->kind() != FieldSource::Kind::Object)
            fail(*entry, std::string("expected a component object {\"type\": ...}, got ") +
                             FieldSource::describe(entry->kind()));
        auto typeName = entry->member("type");
        if (!typeName) fail(*entry, "component without \"type\"");
        std::string name;
        FieldCodec<std::string>::read(*typeName, name, *this);
        const ComponentType* type = world_.components().find(name);
        if (!type) fail(*typeName, "unknown component type '" + name + "'");
        if (type->isAbstract()) fail(*typeName, "component type '" + name + "' is abstract and cannot be created");
        // Attached before its fields are read, so the object already owns the component and frees
        // it with the tree if a field fails.
        Component& c = object.attachComponent(type->create());
        readFields(*entry, c, true);
        // "enabled" belongs to every component entry (a component authored switched off).
        if (auto enabled = entry->member("enabled")) {
            bool value = true;
            FieldCodec<bool>::read(*enabled, value, *this);
            c.setEnabled(value);
        }
    }
}

// Serves new components and overrides alike. Fields the JSON does not name keep the value they
// have, which is the type's default or that of the copied template.
void TemplateReader::readFields(const FieldSource& fields, Component& component, bool isComponentEntry) {
    const ComponentType& type = component.componentType();
    if (fields.kind() != FieldSource::Kind::Object)
        fail(fields, std::string("expected an object of fields of '") + type.name() + "', got " +
                         FieldSource::describe(fields.kind()));
    for (const auto& key : fields.keys()) {
        // For an override the flag is false, so "type" and "enabled" are looked up as ordinary
        // fields there and fail if the component type has none of that name.
        if (key == "//" || (isComponentEntry && (key == "type" || key == "enabled"))) continue;
        auto value = fields.member(key);
        const FieldInfo* field = type.findField(key);
        if (!field) fail(*value, "unknown field '" + key + "' of component type '" + type.name() + "'");
        // A false result means the value did not fit; the field's own text on what it accepts goes
        // into the message.
        if (!field->read(component, *value, *this))
            fail(*value, "expected " + field->expected + " for field '" + key + "'");
    }
}

// The keys lead from object path to component type to field: { "./A": { "T": { "f": 1 } } } sets f
// to 1 on the T of child A in this copy.
void TemplateReader::applyOverrides(const FieldSource& overrides, GameObject& instanceRoot) {
    if (overrides.kind() != FieldSource::Kind::Object)
        fail(overrides, "expected an object { \"./Child/Path\": { \"TypeName\": { fields } } }");
    for (const auto& path : overrides.keys()) {
        auto perObject = overrides.member(path);
        if (path != "." && path.rfind("./", 0) != 0)
            fail(*perObject, "override key '" + path + "' must be \".\" or start with \"./\"");
        // "./A/B" is searched as "A/B" from the copy's root, and "." as an empty path.
        GameObject* target = instanceRoot.findChild(relativePart(path));
        if (!target) fail(*perObject, "override path '" + path + "' names no object in '" + instanceRoot.name() + "'");
        if (perObject->kind() != FieldSource::Kind::Object)
            fail(*perObject, "expected an object { \"TypeName\": { fields } }");
        for (const auto& typeName : perObject->keys()) {
            auto fields = perObject->member(typeName);
            Component* match = nullptr;
            // Takes the first component whose type name is exactly equal. If an object has two of
            // one type, an override cannot reach the second, and the name of a base type does not
            // match.
            for (const auto& c : target->components())
                if (c->componentType().name() == typeName) {
                    match = c.get();
                    break;
                }
            if (!match)
                fail(*fields, "object '" + target->name() + "' has no component of type '" + typeName + "' to override");
            readFields(*fields, *match, false);
        }
    }
}

void TemplateReader::readChildren(const FieldSource& list, GameObject& object) {
    if (list.kind() != FieldSource::Kind::Array)
        fail(list, std::string("expected an array of child nodes, got ") + FieldSource::describe(list.kind()));
    // Children are built in list order. The depth check in buildNode bounds this recursion.
    for (std::size_t i = 0; i < list.size(); ++i) buildNode(*list.element(i), &object);
}

// Handles both forms of reference: a path inside this template is queued, anything else is loaded
// as a template now. assign returns false when the object lacks what is wanted, and that becomes
// the error.
void TemplateReader::resolveObject(const FieldSource& at, const std::string& ref, const std::string& wanted,
                                   std::function<bool(GameObject*)> assign) {
    if (ref == "." || ref.rfind("./", 0) == 0) {
        // The place is kept as text because the field view may be gone by the time the fixup runs.
        fixups_.push_back({ref, at.path(), wanted, std::move(assign)});
        return;
    }
    GameObject* prototype = nullptr;
    try {
        // The reference gets the prototype itself, not a copy. Unlike nesting, it may lead to a
        // template that is still being read.
        prototype = &library_.loadTemplate(ref);
    } catch (const ContentError& e) {
        fail(at, std::string("reference to template '") + ref + "': " + e.what());
    }
    if (!assign(prototype)) fail(at, "template '" + ref + "' has no " + wanted + " on its root");
}

// Paths start at the template's root, not at the object holding the reference: "./A" written deep
// in the tree still names the root's child A. With just the stored text of the place at hand,
// errors are thrown directly instead of through fail.
void TemplateReader::resolveFixups() {
    for (auto& f : fixups_) {
        GameObject* target = root_->findChild(relativePart(f.ref));
        if (!target)
            throw ContentError(file_ + ": at " + f.at + ": reference '" + f.ref + "' names no object in this template");
        if (!f.assign(target))
            throw ContentError(file_ + ": at " + f.at + ": '" + f.ref + "' has no " + f.wanted);
    }
    fixups_.clear();
}

// Walks the tree from the root, nested copies included, and stops at the first problem. An empty
// string from check means there is none.
void TemplateReader::checkComponents(GameObject& root) {
    root.forEachInHierarchy([&](GameObject& o) {
        for (const auto& c : o.components()) {
            const std::string problem = c->componentType().check(*c);
            if (!problem.empty())
                throw ContentError(file_ + ": object '" + o.hierarchyPath() + "': " + c->componentType().name() + " " +
                                   problem);
        }
    });
}

// A string names an asset that is shared through the library's cache, while an object is read on
// the spot into an asset of its own.
std::shared_ptr<void> TemplateReader::resolveAsset(const FieldSource& value, const std::string& kind) {
    // Asked first, so a kind that is not installed is reported as such whatever form the value
    // has.
    if (!library_.hasAssetKind(kind))
        fail(value, "no asset kind '" + kind + "' is installed in this world (its engine module is missing)");
    if (value.kind() == FieldSource::Kind::String) {
        try {
            return library_.loadAsset(kind, value.asString());
        } catch (const ContentError& e) {
            fail(value, std::string("asset '") + value.asString() + "': " + e.what());
        }
    }
    if (value.kind() == FieldSource::Kind::Object) return library_.readInlineAsset(kind, value, file_);
    // Reached for kinds of value such as numbers or arrays; since fail throws, no return is
    // needed.
    fail(value, std::string("expected a path of a ") + kind + " asset or an inline object, got " +
                    FieldSource::describe(value.kind()));
}

} // namespace engine
