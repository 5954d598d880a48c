#pragma once
// A one-line text entry. A press selects it and starts the edit; while editing, the frame's typed
// text (Input::inputString()) is appended, a backspace removes the last code point, and the
// Return key ends the edit. Selecting anything else (a press elsewhere) ends it too. Each end
// of an edit calls the end-of-edit listeners with the text; a check of Input::GetKeyDown
// (KeyCode::Return) inside them tells a Return from leaving the field. Main thread only.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>

namespace Engine::UI {

class Text;

class InputField : public Selectable {
public:
    // Made by AddComponent; empty, no limit.
    InputField() = default;

    // The text, UTF-8.
    const std::string& text() const { return m_text; }
    // Sets the text (cut to the character limit); the value listeners hear a real change.
    void text(std::string value);
    void SetTextWithoutNotify(std::string value);
    // Most code points kept; 0 for no limit.
    int characterLimit() const { return m_characterLimit; }
    void characterLimit(int value);
    // The label that shows the text, and the graphic shown while the text is empty. Transient.
    Text* textComponent() const;
    void textComponent(Text* label);
    Graphic* placeholder() const;
    void placeholder(Graphic* graphic);

    // Whether an edit is running.
    bool isFocused() const { return m_focused; }
    // Starts and ends an edit by hand; ending calls the end-of-edit listeners.
    void ActivateInputField();
    void DeactivateInputField();
    // Whether any input field is being edited (a backend shows the on-screen keyboard then).
    static bool IsAnyFocused();

    // Called with the text on every change while typing, and on text().
    UIEvent<const std::string&>& onValueChanged() { return m_onValueChanged; }
    // Called with the text whenever an edit ends.
    UIEvent<const std::string&>& onEndEdit() { return m_onEndEdit; }

    // Selection starts and ends the edit.
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void SetText(std::string value, bool notify);
    void Show();

    std::string m_text;
    int m_characterLimit = 0;
    Ref<Text> m_textComponent;
    Ref<Graphic> m_placeholder;
    bool m_focused = false;
    UIEvent<const std::string&> m_onValueChanged;
    UIEvent<const std::string&> m_onEndEdit;
};

} // namespace Engine::UI
