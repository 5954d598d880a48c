/*
 * Hooks a submit callback to a field's end-of-edit event, filtered by the Return key.
 */
#include "framework/ui/InputFieldEx.h"

#include "engine/input/Input.h"

#include <utility>

namespace Tolvan {

void InputFieldEx::AddListnerOnEnter(Engine::UI::InputField* input,
                                     std::function<void(const std::string&)> submitEvent,
                                     bool bRemoveOtherListeners) {
    if (input == nullptr)
        return;
    // Removal comes before the check of `submitEvent`, so an empty callback with the flag set just
    // clears the handlers.
    if (bRemoveOtherListeners)
        input->onEndEdit().RemoveAllListeners();
    if (!submitEvent)
        return;
    input->onEndEdit().AddListener([submit = std::move(submitEvent)](const std::string& text) {
        if (Engine::Input::GetKeyDown(Engine::KeyCode::Return))
            submit(text);
    });
}

} // namespace Tolvan
