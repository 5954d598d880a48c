/*
 * Stores a count and mirrors it to an indicator object and a label, either of which may be
 * missing.
 */
#include "framework/ui/UIBaseIndicator.h"

#include <string>

namespace Tolvan {

void UIBaseIndicator::UpdateCount(int iCount) {
    m_iCounter.value(iCount);
    if (Engine::SceneObject* indicator = m_objIndicator.Get())
        indicator->SetActive(iCount > 0);
    if (Engine::UI::Text* label = m_txtIndicatorCount.Get())
        label->text(std::to_string(iCount));
}

} // namespace Tolvan
