/*
 * Keeps popups in one shared map from name to reference and answers requests by name from it.
 * InitPopupBase looks the name up first and reuses what it finds; otherwise it resolves a
 * template, instantiates it and enters the copy's UIPopup. Closing leaves the entry in place, so
 * the next request reuses the hidden popup; the entry goes when the popup is destroyed or
 * ClearPopup empties the map.
 */
#include "framework/ui/UIPopup.h"

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/ui/TellOnce.h"
#include "framework/ui/UIStatic.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace Tolvan {

std::map<std::string, Engine::Ref<UIPopup>, std::less<>>& UIPopup::s_dicPopUp() {
    return UIStatic<UIPopup, std::map<std::string, Engine::Ref<UIPopup>, std::less<>>>();
}

UIPopup* UIPopup::FindPopup(const std::string& name) {
    auto& popups = s_dicPopUp();
    const auto it = popups.find(name);
    // An entry whose reference has become empty reads like an unknown name, so InitPopupBase makes
    // a new copy and overwrites it.
    return it == popups.end() ? nullptr : it->second.Get();
}

UIPopup* UIPopup::InitPopupBase(const std::shared_ptr<const Engine::Template>& templ, std::string_view templatePath,
                                const std::string& name, Engine::Transform* parent) {
    // For a known name the template arguments are not looked at, even if they differ from those it
    // was made with.
    if (UIPopup* existing = FindPopup(name)) {
        Engine::Transform* own = existing->transform();
        own->SetParent(parent, false);
        own->SetAsLastSibling();
        existing->sceneObject()->SetActive(true);
        return existing;
    }
    std::shared_ptr<const Engine::Template> recipe = templ;
    if (recipe == nullptr && !templatePath.empty())
        recipe = Engine::Templates::Find(templatePath);
    if (recipe == nullptr) {
        const std::string path = templatePath.empty() ? std::string("(none)") : std::string(templatePath);
        DebugEmpty::LogErrorFormat("UIPopup.InitPopup() - template not found. name = [{0}], template = [{1}]", name,
                                   path);
        TellOnce("the popup \"" + name + "\" cannot open: its template \"" + path + "\" does not exist");
        return nullptr;
    }
    Engine::SceneObject* copy = recipe->Instantiate(parent).Get();
    if (copy == nullptr)
        return nullptr;
    auto* popup = copy->GetComponent<UIPopup>();
    if (popup == nullptr) {
        DebugEmpty::LogErrorFormat("UIPopup.InitPopup() - UIPopup component is missing from the template [{0}]",
                                   recipe->name());
        // A copy that no name keeps would stay on screen for good.
        Engine::Destroy(copy);
        return nullptr;
    }
    // OnDestroy finds the map entry through this name, so it must keep matching the key below.
    popup->m_szPopupName = name;
    s_dicPopUp()[name] = popup;
    return popup;
}

bool UIPopup::IsPopupOpened(const std::string& name) {
    const UIPopup* popup = FindPopup(name);
    return popup != nullptr && popup->isOpened();
}

void UIPopup::ClosePopup(const std::string& name) {
    if (UIPopup* popup = FindPopup(name))
        popup->ClosePopup();
}

void UIPopup::ClearPopup() { s_dicPopUp().clear(); }

void UIPopup::ClosePopup() {
    sceneObject()->SetActive(false);
    Clear();
}

void UIPopup::Clear() { m_uiPopup.ClearUIHandle(); }

bool UIPopup::isOpened() const { return Engine::Component::sceneObject()->activeSelf(); }

void UIPopup::OnDestroy() {
    UIWindowComponent::OnDestroy();
    auto& popups = s_dicPopUp();
    const auto it = popups.find(m_szPopupName);
    // After ClearPopup a newer popup may hold the same name; erasing only an own or empty entry
    // keeps that one registered.
    if (it != popups.end() && (it->second.Get() == this || it->second.Get() == nullptr))
        popups.erase(it);
}

} // namespace Tolvan
