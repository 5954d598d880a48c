/*
 * Keeps one process-wide table of sprite descriptions and, beside it, the pictures of Texture
 * sprites under the same names. RegisterTexture stores the picture and then goes through Register,
 * so both kinds of sprite share the same clamping and replacement. Register, Remove and Clear
 * raise one generation counter, which SpriteRenderer compares to learn that its cached pointer is
 * stale.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace Engine {

namespace {

struct RegistryState {
    // Map nodes stay put, so a pointer from Find survives the adding of other names. std::less<>
    // allows lookup by string_view without building a string.
    std::map<std::string, SpriteDesc, std::less<>> sprites;
    std::map<std::string, std::shared_ptr<const Texture2D>, std::less<>> pictures;
    // Starts at 1 because a renderer's cached generation of 0 means "not looked up yet".
    std::uint64_t generation = 1;
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

} // namespace

bool SpriteRegistry::Register(SpriteDesc desc) {
    if (desc.name.empty())
        return false;
    desc.thickness = Mathf::Clamp01(desc.thickness);
    desc.cornerRadius = Mathf::Clamp01(desc.cornerRadius);
    desc.pixelWidth = Mathf::Clamp(desc.pixelWidth, 1, 4096);
    desc.pixelHeight = Mathf::Clamp(desc.pixelHeight, 1, 4096);
    RegistryState& s = State();
    // A sprite that turns from Texture into a drawn shape must not keep its old picture, or
    // FindTexture would still answer it.
    if (desc.shape != SpriteShape::Texture)
        s.pictures.erase(desc.name);
    // The key is its own copy, since desc, name included, is moved into the map as the value.
    std::string key = desc.name;
    s.sprites.insert_or_assign(std::move(key), std::move(desc));
    ++s.generation;
    return true;
}

bool SpriteRegistry::RegisterTexture(std::string name, std::shared_ptr<const Texture2D> picture) {
    if (name.empty() || !picture)
        return false;
    SpriteDesc desc;
    desc.name = name;
    desc.shape = SpriteShape::Texture;
    desc.pixelWidth = picture->width;
    desc.pixelHeight = picture->height;
    // The size was read above because this moves the picture away. Register keeps the entry, as
    // the shape is Texture.
    State().pictures.insert_or_assign(std::move(name), std::move(picture));
    return Register(std::move(desc));
}

std::shared_ptr<const Texture2D> SpriteRegistry::FindTexture(std::string_view name) {
    const RegistryState& s = State();
    const auto it = s.pictures.find(name);
    return it != s.pictures.end() ? it->second : nullptr;
}

const SpriteDesc* SpriteRegistry::Find(std::string_view name) {
    const RegistryState& s = State();
    const auto it = s.sprites.find(name);
    return it != s.sprites.end() ? &it->second : nullptr;
}

bool SpriteRegistry::Remove(std::string_view name) {
    RegistryState& s = State();
    const auto it = s.sprites.find(name);
    if (it == s.sprites.end())
        return false;
    s.sprites.erase(it);
    if (const auto picture = s.pictures.find(name); picture != s.pictures.end())
        s.pictures.erase(picture);
    ++s.generation;
    return true;
}

void SpriteRegistry::Clear() {
    RegistryState& s = State();
    s.sprites.clear();
    s.pictures.clear();
    ++s.generation;
}

std::size_t SpriteRegistry::count() {
    return State().sprites.size();
}

void SpriteRegistry::GetAll(std::vector<const SpriteDesc*>& out) {
    out.clear();
    for (const auto& [name, desc] : State().sprites)
        out.push_back(&desc);
}

std::uint64_t SpriteRegistry::generation() {
    return State().generation;
}

} // namespace Engine
