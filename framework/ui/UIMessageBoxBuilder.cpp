#include "framework/ui/UIMessageBoxBuilder.h"

#include "framework/ui/UIPopupParts.h"

#include <functional>
#include <utility>

namespace Tolvan {

namespace {

using Engine::Vector2;
using UIPopupParts::MakeLabel;

UIPopupParts::ButtonLook Look(const UIMessageBoxStyle& style) {
    return UIPopupParts::ButtonLook{style.buttonSprite, style.buttonColor, style.labelColor, style.buttonLabelSize};
}

// A button at horizontal anchor `x` of the panel's lower part, labelled with the identifier
// `textID`; a click calls `onClick`.
void MakeButton(const char* name, Engine::Transform* panel, float x, const std::string& textID,
                const UIMessageBoxStyle& style, std::function<void()> onClick) {
    UIPopupParts::MakeButton(name, panel, {x, 0.0f}, {0.0f, style.buttonSize.y * 0.5f + 30.0f}, style.buttonSize,
                             textID, Look(style), std::move(onClick));
}

// Lets `label` shrink from its size down to half of it, so a text longer than its rectangle
// (a long service name, a long language) shows whole on the lines that fit rather than losing
// the lines past the first ones.
Engine::UI::Text* ShrinkToFit(Engine::UI::Text* label) {
    label->resizeTextMaxSize(label->fontSize());
    label->resizeTextMinSize(label->fontSize() / 2);
    label->resizeTextForBestFit(true);
    return label;
}

// The box of class T under `parent`: holder, hidden root with backdrop and panel, title and
// message labels. Answers the panel through `panelOut`.
template <class T>
T* MakeBox(const char* name, Engine::Transform* parent, const UIMessageBoxStyle& style,
           Engine::Transform*& panelOut) {
    const auto frame = UIPopupParts::MakePopup<T>(name, parent, style.backdropColor, style.panelSprite,
                                                  style.panelColor, style.panelSize);
    T* box = frame.popup;
    box->m_fCloseDelay = style.closeDelay;
    box->m_txtTitle = ShrinkToFit(MakeLabel("Title", frame.panel, {0.05f, 0.72f}, {0.95f, 0.95f},
                                            style.titleColor, style.titleSize));
    box->m_txtMessage = ShrinkToFit(MakeLabel("Message", frame.panel, {0.06f, 0.36f}, {0.94f, 0.72f},
                                              style.messageColor, style.messageSize));
    frame.Wake();
    panelOut = frame.panel;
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
