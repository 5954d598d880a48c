#include "framework/ui/UIMessageBoxBuilder.h"

#include "framework/ui/RectLayout.h"
#include "framework/ui/UIBuildParts.h"
#include "framework/ui/UILocalizedText.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string_view>

namespace Tolvan {

namespace {

using Engine::Vector2;
using Engine::UI::RectTransform;
using RectLayout::Place;
using RectLayout::Stretch;
using UIBuildParts::MakeImage;
using UIBuildParts::MakeLabel;
using UIBuildParts::Rect;

void RegisterSprites() { UIBuildParts::RegisterRoundedSprites(UIMessageBoxSprites::PANEL, UIMessageBoxSprites::BUTTON); }

// A button at horizontal anchor `x` of the panel's lower part, labelled with the identifier
// `textID`; a click calls `onClick`.
Engine::UI::Button* MakeButton(const char* name, Engine::Transform* panel, float x, const std::string& textID,
                               const UIMessageBoxStyle& style, std::function<void()> onClick) {
    Engine::SceneObject* object = MakeImage(name, panel, style.buttonSprite, style.buttonColor);
    Place(Rect(object), {x, 0.0f}, {0.0f, style.buttonSize.y * 0.5f + 30.0f}, style.buttonSize);
    auto* button = object->AddComponent<Engine::UI::Button>();
    button->onClick().AddListener(std::move(onClick));
    Engine::UI::Text* label =
        MakeLabel("Label", object->transform(), Vector2::zero(), Vector2::one(), style.labelColor, style.buttonLabelSize);
    label->text(textID);
    label->sceneObject()->AddComponent<UILocalizedText>();
    return button;
}

// The box of class T under `parent`: holder, hidden root with backdrop and panel, title and
// message labels. Answers the panel through `panelOut`.
template <class T>
T* MakeBox(const char* name, Engine::Transform* parent, const UIMessageBoxStyle& style,
           Engine::Transform*& panelOut) {
    RegisterSprites();
    Engine::SceneObject* holder = Engine::UI::CreateUIObject(name, parent);
    Stretch(Rect(holder));
    // The creation step waits until the root is set.
    holder->SetActive(false);
    auto* box = holder->AddComponent<T>();

    Engine::SceneObject* root = MakeImage("Root", holder->transform(), {}, style.backdropColor);
    Stretch(Rect(root));
    root->SetActive(false);
    Engine::SceneObject* panel = MakeImage("Panel", root->transform(), style.panelSprite, style.panelColor);
    Place(Rect(panel), {0.5f, 0.5f}, Vector2::zero(), style.panelSize);

    box->m_objRoot = root;
    box->m_fCloseDelay = style.closeDelay;
    box->m_txtTitle = MakeLabel("Title", panel->transform(), {0.05f, 0.72f}, {0.95f, 0.95f}, style.titleColor,
                                style.titleSize);
    box->m_txtMessage = MakeLabel("Message", panel->transform(), {0.06f, 0.36f}, {0.94f, 0.72f},
                                  style.messageColor, style.messageSize);
    holder->SetActive(true);
    panelOut = panel->transform();
    return box;
}

} // namespace

UIPopupOk* UIMessageBoxBuilder::BuildOk(Engine::Transform* parent, const UIMessageBoxStyle& style) {
    if (parent == nullptr)
        return nullptr;
    Engine::Transform* panel = nullptr;
    auto* box = MakeBox<UIPopupOk>("PopupOk", parent, style, panel);
    const Engine::Ref<UIPopupOk> ref(box);
    MakeButton("Ok", panel, 0.5f, style.okText, style, [ref] {
        if (UIPopupOk* live = ref.Get())
            live->ReqClose();
    });
    return box;
}

UIPopupYesNo* UIMessageBoxBuilder::BuildYesNo(Engine::Transform* parent, const UIMessageBoxStyle& style) {
    if (parent == nullptr)
        return nullptr;
    Engine::Transform* panel = nullptr;
    auto* box = MakeBox<UIPopupYesNo>("PopupYesNo", parent, style, panel);
    const Engine::Ref<UIPopupYesNo> ref(box);
    MakeButton("Yes", panel, 0.28f, style.yesText, style, [ref] {
        if (UIPopupYesNo* live = ref.Get())
            live->OnClickYes();
    });
    MakeButton("No", panel, 0.72f, style.noText, style, [ref] {
        if (UIPopupYesNo* live = ref.Get())
            live->OnClickNo();
    });
    return box;
}

} // namespace Tolvan
