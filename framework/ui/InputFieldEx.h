#pragma once
// Submitting a text input on the Return key, from code. Main thread only.

#include "engine/ui/InputField.h"

#include <functional>
#include <string>

namespace Tolvan {

class InputFieldEx {
public:
    // Calls `submitEvent` with the text when an edit ends with the Return key going down in that
    // frame, so leaving the field by tapping elsewhere submits nothing. First removes every other
    // end-of-edit handler when asked; nothing for a missing input.
    static void AddListnerOnEnter(Engine::UI::InputField* input, std::function<void(const std::string&)> submitEvent,
                                  bool bRemoveOtherListeners);
};

} // namespace Tolvan
