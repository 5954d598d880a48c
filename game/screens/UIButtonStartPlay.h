#pragma once
// A start button: OnClickStart asks the play manager for a new run. The lobby's start button
// carries one, and so does the result screen's "play again". Bound to the button on its own
// object, when there is one, before its first frame. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/ui/UIEvent.h"

namespace Zibber {

class UIButtonStartPlay : public Tolvan::CachedBehaviour {
public:
    // PlayManager::ReqStartPlay().
    void OnClickStart();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::UI::ListenerId m_clickListener = 0;
};

} // namespace Zibber
