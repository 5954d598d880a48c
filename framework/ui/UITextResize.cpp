/*
 * Binds the label and its background on Awake and sizes both from the label's preferred size;
 * SetText does so by itself, while a text written straight to the label needs a call of
 * UpdateSize.
 */
#include "framework/ui/UITextResize.h"

namespace Tolvan {

void UITextResize::Awake() {
    CachedBehaviour::Awake();
    Initialize();
}

void UITextResize::Initialize() {
    if (!m_text.Get())
        m_text = GetComponent<Engine::UI::Text>();
    if (!m_trResizeBackground.Get())
        m_trResizeBackground = GetComponent<Engine::UI::RectTransform>();
    if (Engine::UI::Text* label = m_text.Get()) {
        label->horizontalOverflow(Engine::UI::HorizontalWrapMode::Overflow);
        label->resizeTextForBestFit(false);
    }
}

void UITextResize::SetText(std::string text) {
    if (Engine::UI::Text* label = m_text.Get())
        label->text(std::move(text));
    UpdateSize();
}

void UITextResize::UpdateSize() {
    if (!m_text.Get() || !m_trResizeBackground.Get())
        Initialize();
    Engine::UI::Text* label = m_text.Get();
    Engine::UI::RectTransform* background = m_trResizeBackground.Get();
    if (label == nullptr)
        return;
    Engine::UI::RectTransform* labelRect = label->rectTransform();
    const float width = label->preferredWidth();
    const float height = label->preferredHeight();
    if (background != nullptr && labelRect != nullptr) {
        // The margin must be read before either rectangle changes. A background of 200 around a
        // label of 160 gives 40; a new text 90 wide then makes them 130 and 90. When both are the
        // same rectangle the margin is 0.
        const float margin = background->rect().width - labelRect->rect().width;
        background->SetSizeWithCurrentAnchors(Engine::UI::RectTransform::Axis::Horizontal, width + margin);
    }
    // The label is sized after the background, so its final size holds even if it stretches with
    // it.
    if (labelRect != nullptr) {
        labelRect->SetSizeWithCurrentAnchors(Engine::UI::RectTransform::Axis::Horizontal, width);
        labelRect->SetSizeWithCurrentAnchors(Engine::UI::RectTransform::Axis::Vertical, height);
    }
}

} // namespace Tolvan
