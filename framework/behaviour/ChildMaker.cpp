/*
 * Creates, counts, fetches and clears child objects through the component's own transform. No
 * separate list of children is kept, so counts and indexes change as soon as a child is detached.
 */
#include "framework/behaviour/ChildMaker.h"

namespace Tolvan {

int ChildMakerBase::childCount() {
    Engine::Transform* own = transform();
    return own != nullptr ? own->childCount() : 0;
}

void ChildMakerBase::ClearChildren() {
    Engine::Transform* own = transform();
    if (own == nullptr)
        return;
    // Counting down matters because detaching shrinks the list: with 3 children the indexes
    // visited are 2, 1, 0, while counting up would skip one.
    for (int i = own->childCount() - 1; i >= 0; --i) {
        Engine::Transform* child = own->GetChild(i);
        if (child == nullptr)
            continue;
        Engine::SceneObject* object = child->sceneObject();
        child->SetParent(nullptr);
        Engine::Destroy(object);
    }
}

void ChildMakerBase::BackupPosition() {
    if (Engine::Transform* own = transform())
        m_posBackup = own->localPosition();
}

// Only one position is held, so this applies the latest backup; without one it applies whatever
// m_posBackup already contains.
void ChildMakerBase::RestorePosition() {
    if (Engine::Transform* own = transform())
        own->localPosition(m_posBackup);
}

Engine::SceneObject* ChildMakerBase::MakeChild(const ObjectTemplate& argTemplate) {
    if (!argTemplate)
        return nullptr;
    // A template builds its tree with the placement it describes, relative to the parent given.
    return argTemplate->Instantiate(transform()).Get();
}

Engine::SceneObject* ChildMakerBase::ChildObject(int index) {
    Engine::Transform* own = transform();
    if (own == nullptr || index < 0 || index >= own->childCount())
        return nullptr;
    Engine::Transform* child = own->GetChild(index);
    return child != nullptr ? child->sceneObject() : nullptr;
}

} // namespace Tolvan
