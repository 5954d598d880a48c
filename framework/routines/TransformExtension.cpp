/*
 * Walks the children of a transform to set layers or to destroy them; the two layer methods call
 * each other to descend through the hierarchy.
 */
#include "framework/routines/TransformExtension.h"

namespace Tolvan {

void TransformExtension::SetLayerRecursively(Engine::Transform* source, int argLayer) {
    if (source == nullptr)
        return;
    source->sceneObject()->layer(argLayer);
    SetChildLayer(source, argLayer);
}

void TransformExtension::SetChildLayer(Engine::Transform* source, int argLayer) {
    if (source == nullptr)
        return;
    for (int i = 0; i < source->childCount(); ++i)
        SetLayerRecursively(source->GetChild(i), argLayer);
}

void TransformExtension::DestroyChildren(Engine::Transform* source) {
    if (source == nullptr)
        return;
    // Detaching shortens the child list, so counting up would skip children; from the end, the
    // indices still to come stay valid.
    for (int i = source->childCount() - 1; i >= 0; --i) {
        Engine::Transform* child = source->GetChild(i);
        child->SetParent(nullptr);
        Engine::Destroy(child->sceneObject());
    }
}

} // namespace Tolvan
