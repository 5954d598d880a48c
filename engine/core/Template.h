#pragma once
// Object templates: named recipes that build a fresh object tree each time they are
// instantiated. A template is either a builder function registered in code or a JSON file under
// resources/ describing the tree:
//
//   { "name": "Bullet", "layer": 3 or "Bullet", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z] or s,
//     "components": [ { "type": "SpriteRenderer", "properties": { ... } } ],
//     "children": [ { ...the same shape... } ] }
//
// Every key is optional. A document nesting deeper than kMaxTemplateDepth objects (or its JSON
// deeper than kMaxJsonDepth) is malformed. Component types are looked up by the name given to
// RegisterComponentType; a tree is whole (every component added and configured) before any of
// its components runs its creation step. Main thread only.

#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Component;
class SceneObject;
class Transform;

// Adds a component of one type to `object` and applies the JSON properties to it. Returns the
// component (transient), or nullptr when it could not be made. May throw on bad properties.
using ComponentFactory = std::function<Component*(SceneObject& object, const nlohmann::json& properties)>;

// Registers (or replaces) the factory behind a component type name used in template files.
void RegisterComponentType(std::string typeName, ComponentFactory factory);
bool IsComponentTypeRegistered(std::string_view typeName);

// Resolves a layer name in a template file to its index (-1: unknown). The physics layer
// settings install one; without it, layer names are unknown and such a node keeps layer 0.
void SetLayerNameResolver(std::function<int(std::string_view)> resolver);

// Deepest object tree a template document may describe (the root is depth 1).
inline constexpr int kMaxTemplateDepth = 64;

// The definition record of one object of a template tree, with the engine's defaults.
struct TemplateNode {
    struct ComponentEntry {
        std::string type;
        nlohmann::json properties = nlohmann::json::object();
    };
    std::string name = "SceneObject";
    int layer = 0;
    std::string layerName; // resolved at instantiation when set
    bool active = true;
    Vector3 localPosition;
    Vector3 localEulerAngles;
    Vector3 localScale = Vector3::one();
    std::vector<ComponentEntry> components;
    std::vector<TemplateNode> children;
};

// An immutable recipe for an object tree. Shared; safe to keep.
class Template {
public:
    // Fills a fresh root object (already named after the template) with children and components.
    using Builder = std::function<void(SceneObject& root)>;

    static std::shared_ptr<const Template> FromBuilder(std::string name, Builder builder);
    static std::shared_ptr<const Template> FromNode(TemplateNode root);
    // Reads a template document; nullptr (with the reason in `error`) when it is malformed.
    static std::shared_ptr<const Template> Parse(std::string_view json, std::string* error = nullptr);

    const std::string& name() const { return m_name; }
    // Builds a fresh tree under `parent` (nullptr: at the root of the active scene) and answers
    // its root. Components of unknown types are skipped with a line on standard error.
    Ref<SceneObject> Instantiate(Transform* parent = nullptr) const;
    // The same, with the root placed at a world position and rotation.
    Ref<SceneObject> Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;

private:
    Template() = default;
    std::string m_name;
    Builder m_builder;
    std::shared_ptr<const TemplateNode> m_node;
};

// The templates the game instantiates by path ("Bullets/Bullet01").
class Templates {
public:
    // Registers a template built in code under a path; it wins over a file of the same path.
    static void Register(std::string path, Template::Builder builder);
    static void Register(std::string path, std::shared_ptr<const Template> templ);
    static void Unregister(std::string_view path);
    // The template for a path: a registered one, else the JSON file at that path under the
    // resources folder (read once, then cached); nullptr when there is none or it is malformed.
    static std::shared_ptr<const Template> Find(std::string_view path);
    // Find(path)->Instantiate(parent), or none for an unknown path.
    static Ref<SceneObject> Instantiate(std::string_view path, Transform* parent = nullptr);
    // Forgets templates read from files (they are read again on next use).
    static void ClearFileCache();

    // A folder laid out like the resources, searched for the template files the resources lack:
    // a level kept in its own folder may bring its own bullets. Empty: none (the default).
    // Setting it forgets the templates read from files.
    static void SetExtraFolder(std::filesystem::path folder);
    static const std::filesystem::path& extraFolder();
    // The template file a path names: under the resources, else under the extra folder.
    static std::optional<std::filesystem::path> FindFile(std::string_view path);
};

} // namespace Engine
