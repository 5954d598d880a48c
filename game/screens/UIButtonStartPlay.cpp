/*
 * Links a button's click to the play manager's start request for as long as the component lives.
 */
#include "game/screens/UIButtonStartPlay.h"

#include "game/run/PlayManager.h"

#include "engine/ui/Button.h"

namespace Zibber {

void UIButtonStartPlay::OnClickStart() {
    PlayManager::ReqStartPlay();
}

void UIButtonStartPlay::Start() {
    CachedBehaviour::Start();
    if (auto* button = GetComponent<Engine::UI::Button>())
        m_clickListener = button->onClick().AddListener([this] { OnClickStart(); });
}

void UIButtonStartPlay::OnDestroy() {
    // The listener captured this; left on a button that outlives the component, it would call into
    // a destroyed object.
    if (auto* button = GetComponent<Engine::UI::Button>())
        button->onClick().RemoveListener(m_clickListener);
    CachedBehaviour::OnDestroy();
}

} // namespace Zibber
