#pragma once
// The title and message labels of a named popup. Texts are bound as localisation identifiers.
// Main thread only.

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>

namespace Tolvan {

struct UIHandlePopup {
    Engine::Ref<Engine::UI::Text> m_txtTitle;
    Engine::Ref<Engine::UI::Text> m_txtMessage;

    // Binds the labels that exist to the two identifiers.
    void InitUIHandle(const std::string& szTitle, const std::string& szMessage) const;
    // Empties the labels that exist.
    void ClearUIHandle() const;
};

} // namespace Tolvan
