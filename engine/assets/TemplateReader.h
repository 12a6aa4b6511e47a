#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

class ContentLibrary;
class World;

/// Builds the prototype of one template file. Internal to the content library: one reader per file
/// being read; nested templates get readers of their own. Every error throws a ContentError whose
/// message starts with the file and the JSON path.
class TemplateReader final : public FieldReadContext {
public:
    TemplateReader(ContentLibrary& library, World& world, std::string resourcePath, std::string file);

    /// A tree deeper than this (counting the objects of nested templates) is refused; the shipped
    /// content needs under 10.
    static constexpr int kMaxTreeDepth = 100;

    /// Builds the prototype tree; `onRootCreated` runs as soon as the root object exists (so that
    /// references back to this template, made while its children are read, find it).
    GameObject& read(const FieldSource& root, const std::function<void(GameObject&)>& onRootCreated);
    /// The root built so far (for clean-up after a failure); null before it exists.
    GameObject* root() const { return root_; }

    [[noreturn]] void fail(const FieldSource& at, const std::string& message) override;
    void resolveObject(const FieldSource& at, const std::string& ref, const std::string& wanted,
                       std::function<bool(GameObject*)> assign) override;
    std::shared_ptr<void> resolveAsset(const FieldSource& value, const std::string& kind) override;

private:
    GameObject& buildNode(const FieldSource& node, GameObject* parent);
    GameObject& instantiateNested(const FieldSource& node, const FieldSource& templateRef, GameObject* parent);
    void readPoseAndFlags(const FieldSource& node, GameObject& object);
    void readComponents(const FieldSource& list, GameObject& object);
    void readFields(const FieldSource& fields, Component& component, bool isComponentEntry);
    void applyOverrides(const FieldSource& overrides, GameObject& instanceRoot);
    void readChildren(const FieldSource& list, GameObject& object);
    void resolveFixups();
    /// Runs every component type's content rules over the built tree.
    void checkComponents(GameObject& root);

    struct Fixup {
        std::string ref;
        std::string at;
        std::string wanted;
        std::function<bool(GameObject*)> assign;
    };

    ContentLibrary& library_;
    World& world_;
    std::string resourcePath_;
    std::string file_;
    GameObject* root_ = nullptr;
    std::function<void(GameObject&)> onRootCreated_;
    std::vector<Fixup> fixups_;
};

} // namespace engine
