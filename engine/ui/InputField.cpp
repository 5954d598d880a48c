/*
 * Edits one line of UTF-8 text from the characters typed while the field has focus. Selection
 * gives focus and deselection, Return or disabling ends it, each through the same activate and
 * deactivate pair, which also keeps a count shared by all fields. Text changes pass through
 * SetText, which applies the limit, refreshes the label and placeholder, and notifies if asked.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

namespace {

// Shared by all fields; each focused field adds exactly one, so every change of m_focused must be
// matched here.
int& FocusedCount() {
    static int count = 0;
    return count;
}

// UTF-8 bytes after the first of a code point have the form 10xxxxxx, 0x80 to 0xBF.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Keeps the first `limit` code points (all of them for 0).
void CutToCodePoints(std::string& text, int limit) {
    if (limit <= 0)
        return;
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i])))
            continue;
        // Cuts where the first code point past the limit begins, so none is split: "aéb" with
        // limit 2 is cut at byte 3, before the b.
        if (seen++ == limit) {
            text.resize(i);
            return;
        }
    }
}

// Drops trailing continuation bytes and then the lead byte, so "é" goes as a whole; empty text
// stays empty.
void EraseLastCodePoint(std::string& text) {
    while (!text.empty()) {
        const auto last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if (!IsContinuation(last))
            return;
    }
}

} // namespace

void InputField::SetText(std::string value, bool notify) {
    CutToCodePoints(value, m_characterLimit);
    // Compared after the cut, so typing into a full field notifies nobody.
    if (value == m_text)
        return;
    m_text = std::move(value);
    Show();
    if (notify)
        m_onValueChanged.Invoke(m_text);
}

void InputField::text(std::string value) {
    SetText(std::move(value), true);
}
void InputField::SetTextWithoutNotify(std::string value) {
    SetText(std::move(value), false);
}

void InputField::characterLimit(int value) {
    m_characterLimit = value < 0 ? 0 : value;
    // Shortens text already over the new limit, without telling listeners.
    SetText(m_text, false);
}

Text* InputField::textComponent() const {
    return m_textComponent.Get();
}
void InputField::textComponent(Text* label) {
    m_textComponent = Ref<Text>(label);
    Show();
}
Graphic* InputField::placeholder() const {
    return m_placeholder.Get();
}
void InputField::placeholder(Graphic* graphic) {
    m_placeholder = Ref<Graphic>(graphic);
    Show();
}

void InputField::Show() {
    if (Text* label = m_textComponent.Get())
        label->text(m_text);
    if (Graphic* hint = m_placeholder.Get())
        hint->enabled(m_text.empty());
}

bool InputField::IsAnyFocused() {
    return FocusedCount() > 0;
}

void InputField::ActivateInputField() {
    if (m_focused || !IsInteractable())
        return;
    m_focused = true;
    ++FocusedCount();
}

void InputField::DeactivateInputField() {
    if (!m_focused)
        return;
    // Cleared before the listeners run, so a listener that deactivates the field again neither
    // lowers the count twice nor repeats the end event.
    m_focused = false;
    --FocusedCount();
    m_onEndEdit.Invoke(m_text);
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::Update() {
    if (!m_focused)
        return;
    const std::string& typed = Input::inputString();
    if (!typed.empty()) {
        // Editing a copy makes a frame's typing a single change with one notification; backspaces
        // apply in order, so "ab\bc" adds "ac".
        std::string edited = m_text;
        for (char c : typed) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '\b')
                EraseLastCodePoint(edited);
            else if (byte >= 0x20 && byte != 0x7F)
                edited.push_back(c); // line breaks and other control characters do not belong in one line
        }
        SetText(std::move(edited), true);
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        // Editing ends before the selection is cleared, so the deselect that follows finds the
        // field unfocused and the end event is sent once.
        DeactivateInputField();
        EventSystem* system = EventSystem::current();
        if (system != nullptr && system->currentSelectedGameObject() == sceneObject())
            system->SetSelectedGameObject(nullptr);
    }
}

// Without this a field disabled while focused would leave IsAnyFocused true.
void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

} // namespace Engine::UI
