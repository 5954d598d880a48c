/*
 * Runs a pop-up's life between two methods: SetDiffValue sets the end time and the living flag,
 * and Update destroys the object when that time comes. Until the first SetDiffValue, Update does
 * nothing.
 */
#include "framework/ui/UIValueChanged.h"

#include "engine/core/Time.h"

#include <string>

namespace Tolvan {

void UIValueChanged::SetDiffValue(int iDiff) {
    // Each call restarts the life: with 2 seconds, a call at 10 ends at 12, and another at 11
    // moves the end to 13.
    m_fDeadTime = Engine::Time::time() + m_fLifeDuration;
    m_bLiving = true;
    Engine::SceneObject* diff = m_objDiff.Get();
    if (diff != nullptr)
        diff->SetActive(false);
    if (iDiff <= 0)
        return;
    if (diff != nullptr)
        diff->SetActive(true);
    if (Engine::UI::Text* label = m_txtDiff.Get()) {
        label->text("+" + std::to_string(iDiff));
        label->color(m_colIncrease);
    }
}

void UIValueChanged::Update() {
    if (m_bLiving && Engine::Time::time() >= m_fDeadTime) {
        m_bLiving = false;
        Engine::Destroy(sceneObject());
    }
}

} // namespace Tolvan
