/*
 * Turns template recipes into live object trees and holds the tables that serve them by path. JSON
 * text passes through Parse and ReadNode into a tree of TemplateNode records, which FromNode
 * freezes as shared constant data. Instantiate then replays that tree with BuildNode, or runs a
 * builder function instead, inside an ActivationBatch so that creation steps wait for the finished
 * tree. Component factories and the layer resolver are looked up while building, so they must be
 * set before Instantiate but not before Parse.
 */
#include "engine/core/Template.h"

#include "engine/core/JsonRead.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <cstdio>
#include <map>
#include <stdexcept>

namespace Engine {

namespace {

// One instance shared by every function here, built on the first Get(), so registrations made
// during static initialisation work in any order. The std::less<> comparators let the maps be
// searched with a string_view without building a string.
struct TemplateState {
    std::map<std::string, ComponentFactory, std::less<>> factories;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> registered;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> files;
    std::function<int(std::string_view)> layerResolver;
    std::filesystem::path extraFolder;

    static TemplateState& Get() {
        static TemplateState state;
        return state;
    }
};

// Opens a batch in which creation steps wait until the tree is whole.
struct ActivationBatch {
    // Suspend and resume must pair up, also when an exception leaves the scope. Batches nest: the
    // placing Instantiate holds one while the plain Instantiate opens another.
    ActivationBatch() { World::Get().SuspendActivation(); }
    ~ActivationBatch() { World::Get().ResumeActivation(); }
    // A copy would resume a second time for a single suspend.
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;
};

// With allowScalar, 2 reads as (2, 2, 2). A two-element array gets z = 0, so [1, 2] reads as (1,
// 2, 0).
Vector3 ReadVector(const nlohmann::json& value, const char* key, bool allowScalar) {
    if (allowScalar && value.is_number()) {
        const float s = value.get<float>();
        return {s, s, s};
    }
    if (!value.is_array() || value.size() < 2 || value.size() > 3)
        throw std::invalid_argument(std::string("\"") + key + "\" must be an array of 2 or 3 numbers");
    for (const auto& element : value)
        if (!element.is_number())
            throw std::invalid_argument(std::string("\"") + key + "\" must hold numbers");
    return {value[0].get<float>(), value[1].get<float>(), value.size() == 3 ? value[2].get<float>() : 0.0f};
}

// `depth` is the node's depth in the tree, the root's 1.
TemplateNode ReadNode(const nlohmann::json& json, int depth) {
    if (!json.is_object())
        throw std::invalid_argument("an object node must be a JSON object");
    // The root counts as 1, so 64 levels pass and the 65th throws before recursing further.
    if (depth > kMaxTemplateDepth)
        throw std::invalid_argument("objects nest deeper than " + std::to_string(kMaxTemplateDepth) + " levels");
    TemplateNode node;
    // A value of the wrong type makes get throw, here and below. Parse catches that, so one bad
    // node rejects the whole document.
    if (auto it = json.find("name"); it != json.end())
        node.name = it->get<std::string>();
    if (auto it = json.find("layer"); it != json.end()) {
        // A name is kept as text and resolved at each instantiation, which lets a file be parsed
        // before the resolver is installed.
        if (it->is_string())
            node.layerName = it->get<std::string>();
        else
            node.layer = JsonInteger<int>(*it, "layer");
    }
    if (auto it = json.find("active"); it != json.end())
        node.active = it->get<bool>();
    if (auto it = json.find("position"); it != json.end())
        node.localPosition = ReadVector(*it, "position", false);
    if (auto it = json.find("rotation"); it != json.end())
        node.localEulerAngles = ReadVector(*it, "rotation", false);
    if (auto it = json.find("scale"); it != json.end()) {
        node.localScale = ReadVector(*it, "scale", true);
        // ReadVector filled z with 0, which would flatten the object; [2, 3] becomes (2, 3, 1).
        if (it->is_array() && it->size() == 2)
            node.localScale.z = 1.0f;
    }
    if (auto it = json.find("components"); it != json.end()) {
        if (!it->is_array())
            throw std::invalid_argument("\"components\" must be an array");
        for (const auto& entry : *it) {
            TemplateNode::ComponentEntry component;
            // A missing type throws and rejects the document, whereas an unregistered type name
            // passes here and is only skipped in BuildNode.
            component.type = entry.at("type").get<std::string>();
            if (auto props = entry.find("properties"); props != entry.end()) {
                if (!props->is_object())
                    throw std::invalid_argument("\"properties\" must be an object");
                // Without the key, the entry keeps its default empty object, so a factory gets a
                // JSON object either way.
                component.properties = *props;
            }
            node.components.push_back(std::move(component));
        }
    }
    if (auto it = json.find("children"); it != json.end()) {
        if (!it->is_array())
            throw std::invalid_argument("\"children\" must be an array");
        for (const auto& child : *it)
            node.children.push_back(ReadNode(child, depth + 1));
    }
    return node;
}

// Falls back to the node's number when there is no name, no resolver, or a negative answer. A node
// parsed with a layer name still has number 0.
int ResolveLayer(const TemplateNode& node) {
    if (node.layerName.empty())
        return node.layer;
    const auto& resolver = TemplateState::Get().layerResolver;
    const int layer = resolver ? resolver(node.layerName) : -1;
    if (layer < 0) {
        std::fprintf(stderr, "engine: template layer \"%s\" is unknown; using %d\n", node.layerName.c_str(), node.layer);
        return node.layer;
    }
    return layer;
}

// Needs an open ActivationBatch and an object already created with its name. Layer, placement and
// active switch are set before the components, so factories see them in place.
void BuildNode(const TemplateNode& node, SceneObject& object) {
    object.layer(ResolveLayer(node));
    Transform* transform = object.transform();
    transform->localPosition(node.localPosition);
    transform->localEulerAngles(node.localEulerAngles);
    transform->localScale(node.localScale);
    object.SetActive(node.active);
    auto& factories = TemplateState::Get().factories;
    for (const auto& entry : node.components) {
        const auto factory = factories.find(entry.type);
        if (factory == factories.end()) {
            std::fprintf(stderr, "engine: template \"%s\": unknown component type \"%s\" skipped\n", node.name.c_str(),
                         entry.type.c_str());
            continue;
        }
        // A factory that throws costs only its own entry: the loop goes on to the next one, and
        // nothing here removes what the factory had already added.
        try {
            factory->second(object, entry.properties);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "engine: template \"%s\": component \"%s\" failed: %s\n", node.name.c_str(),
                         entry.type.c_str(), e.what());
        }
    }
    for (const auto& child : node.children)
        BuildNode(child, *SceneObject::Create(child.name, transform));
}

// "Bullets/Bullet01" gives "Bullet01"; a path without a slash is returned whole.
std::string LastSegment(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

// Parsed templates store only the type name, so a replaced factory takes effect at their next
// instantiation.
void RegisterComponentType(std::string typeName, ComponentFactory factory) {
    TemplateState::Get().factories[std::move(typeName)] = std::move(factory);
}

bool IsComponentTypeRegistered(std::string_view typeName) {
    const auto& factories = TemplateState::Get().factories;
    return factories.find(typeName) != factories.end();
}

void SetLayerNameResolver(std::function<int(std::string_view)> resolver) {
    TemplateState::Get().layerResolver = std::move(resolver);
}

std::shared_ptr<const Template> Template::FromBuilder(std::string name, Builder builder) {
    // The constructor is private, which std::make_shared could not reach.
    std::shared_ptr<Template> result(new Template());
    result->m_name = std::move(name);
    result->m_builder = std::move(builder);
    return result;
}

std::shared_ptr<const Template> Template::FromNode(TemplateNode root) {
    std::shared_ptr<Template> result(new Template());
    // The name must be copied before the next line moves the node away.
    result->m_name = root.name;
    result->m_node = std::make_shared<const TemplateNode>(std::move(root));
    return result;
}

std::shared_ptr<const Template> Template::Parse(std::string_view json, std::string* error) {
    try {
        return FromNode(ReadNode(ParseJsonLimited(json), 1));
    } catch (const std::exception& e) {
        if (error != nullptr)
            *error = e.what();
        return nullptr;
    }
}

Ref<SceneObject> Template::Instantiate(Transform* parent) const {
    // Declared outside the batch's scope because waiting creation steps may run when the batch
    // closes. If one destroys the root, this weak reference answers none.
    Ref<SceneObject> root;
    {
        ActivationBatch batch;
        SceneObject* object = SceneObject::Create(m_name, parent);
        root = object->ref();
        // With neither a node nor a callable builder, the result is a bare object carrying the
        // template's name.
        if (m_node) {
            BuildNode(*m_node, *object);
        } else if (m_builder) {
            try {
                m_builder(*object);
            } catch (...) {
                // The exception stops here, and whatever the builder had made so far is still
                // returned.
                World::Get().Report("template builder", std::current_exception());
            }
        }
    }
    return root;
}

Ref<SceneObject> Template::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    Ref<SceneObject> root;
    {
        ActivationBatch batch; // placed before anything wakes
        root = Instantiate(parent);
        // These world-space values replace the root's own position and rotation from the template;
        // its scale stays.
        if (SceneObject* object = root.Get()) {
            object->transform()->position(position);
            object->transform()->rotation(rotation);
        }
    }
    return root;
}

void Templates::Register(std::string path, Template::Builder builder) {
    // Made first, because the next line moves the path that LastSegment reads.
    auto templ = Template::FromBuilder(LastSegment(path), std::move(builder));
    TemplateState::Get().registered[std::move(path)] = std::move(templ);
}

void Templates::Register(std::string path, std::shared_ptr<const Template> templ) {
    // A null template is ignored and leaves an earlier registration in place.
    if (templ)
        TemplateState::Get().registered[std::move(path)] = std::move(templ);
}

void Templates::Unregister(std::string_view path) {
    auto& registered = TemplateState::Get().registered;
    if (auto it = registered.find(path); it != registered.end())
        registered.erase(it);
}

// Only successes are cached: a missing or malformed file is looked up again on each call, and a
// malformed one is reported again.
std::shared_ptr<const Template> Templates::Find(std::string_view path) {
    TemplateState& state = TemplateState::Get();
    if (auto it = state.registered.find(path); it != state.registered.end())
        return it->second;
    if (auto it = state.files.find(path); it != state.files.end())
        return it->second;
    const auto file = FindFile(path);
    if (!file)
        return nullptr;
    const auto text = Resources::ReadFile(*file);
    if (!text)
        return nullptr;
    std::string error;
    auto templ = Template::Parse(*text, &error);
    if (!templ) {
        // A string_view need not end in a null character, so its length is passed along.
        std::fprintf(stderr, "engine: template \"%.*s\" is malformed: %s\n", static_cast<int>(path.size()), path.data(),
                     error.c_str());
        return nullptr;
    }
    state.files.emplace(std::string(path), templ);
    return templ;
}

Ref<SceneObject> Templates::Instantiate(std::string_view path, Transform* parent) {
    const auto templ = Find(path);
    return templ ? templ->Instantiate(parent) : Ref<SceneObject>{};
}

// Templates already handed out stay valid through their shared pointers.
void Templates::ClearFileCache() { TemplateState::Get().files.clear(); }

void Templates::SetExtraFolder(std::filesystem::path folder) {
    TemplateState& state = TemplateState::Get();
    state.extraFolder = std::move(folder);
    // Cached entries may have come from the previous folder.
    state.files.clear();
}

const std::filesystem::path& Templates::extraFolder() { return TemplateState::Get().extraFolder; }

std::optional<std::filesystem::path> Templates::FindFile(std::string_view path) {
    if (path.empty())
        return std::nullopt;
    // A template file is JSON: prefer path.json over a table of the same name.
    const std::string name =
        std::filesystem::path(std::string(path)).has_extension() ? std::string(path) : std::string(path) + ".json";
    // "Bullets/Bullet01" is searched as "Bullets/Bullet01.json", while a path that already has an
    // extension is used unchanged. The extra folder is asked only when the resources have no
    // match.
    if (auto file = Resources::Find(name))
        return file;
    const auto& extra = TemplateState::Get().extraFolder;
    return extra.empty() ? std::nullopt : Resources::FindUnder(extra, name);
}

} // namespace Engine
