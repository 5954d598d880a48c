#pragma once
// Named popups: made on demand from an object template, kept by name and reused. A second
// request for a name moves the existing popup under the new parent and shows it on top. Main
// thread only.

#include "framework/ui/UIHandlePopup.h"
#include "framework/ui/UIWindowComponent.h"

#include "engine/core/Object.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Template;
class Transform;
} // namespace Engine

namespace Tolvan {

class UIPopup : public UIWindowComponent {
public:
    // The popup's name (set by InitPopup).
    std::string m_szPopupName;
    // The title and message labels (scene settings).
    UIHandlePopup m_uiPopup;

    // The popup of `name` as a T: the existing one moved under `parent` (its local placement
    // kept), drawn last and shown; otherwise a copy of `templ` under `parent`, named and kept, in
    // the template's own active state. nullptr for no template (one line, told once on standard
    // error) or a template without a UIPopup (logged; the copy is removed). Transient.
    template <class T> static T* InitPopup(const std::shared_ptr<const Engine::Template>& templ, const std::string& name,
                                           Engine::Transform* parent) {
        return dynamic_cast<T*>(InitPopupBase(templ, std::string_view(), name, parent));
    }
    // The same with the template found by its resource path.
    template <class T>
    static T* InitPopup(std::string_view templatePath, const std::string& name, Engine::Transform* parent) {
        return dynamic_cast<T*>(InitPopupBase(nullptr, templatePath, name, parent));
    }

    // A popup of that name exists and shows.
    static bool IsPopupOpened(const std::string& name);
    // Closes the popup of that name when there is one.
    static void ClosePopup(const std::string& name);
    // Forgets every name (the popups stay).
    static void ClearPopup();
    // The popup of that name, or nullptr. Transient.
    static UIPopup* FindPopup(const std::string& name);

    // Hides the popup, then Clear().
    void ClosePopup();
    // Empties the title and message.
    virtual void Clear();
    bool isOpened() const;

protected:
    // The window component's step, then the name is forgotten.
    void OnDestroy() override;

private:
    static UIPopup* InitPopupBase(const std::shared_ptr<const Engine::Template>& templ, std::string_view templatePath,
                                  const std::string& name, Engine::Transform* parent);
    static std::map<std::string, Engine::Ref<UIPopup>, std::less<>>& s_dicPopUp();
};

} // namespace Tolvan
