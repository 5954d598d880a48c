#pragma once
// A popup component on a holder object that shows and hides a child root, woken as a scene
// wakes it (the creation step waits until the root is set).

#include "engine/core/SceneObject.h"

#include <string>

namespace UITest {

template <class T> T* MakePopup(const char* name, Engine::Transform* parent = nullptr) {
    Engine::SceneObject* holder = Engine::SceneObject::Create(name, parent);
    Engine::SceneObject* root = Engine::SceneObject::Create(std::string(name) + "Root", holder->transform());
    root->SetActive(false);
    holder->SetActive(false);
    auto* popup = holder->template AddComponent<T>();
    popup->m_objRoot = root;
    holder->SetActive(true);
    return popup;
}

} // namespace UITest
