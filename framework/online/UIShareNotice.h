#pragma once
// The short on-screen line that tells the player what a share did on a desktop, where there is
// no share sheet ("Copied to the clipboard", "Saved to Pictures"). One per scene; the label
// shows the localised text for m_fShowSeconds of real time, then hides. Main thread only.

#include "engine/ui/Text.h"
#include "framework/behaviour/StaticBehaviour.h"

#include <string>

namespace Tolvan {

class UIShareNotice : public StaticBehaviour<UIShareNotice> {
public:
    // Scene settings.
    Engine::Ref<Engine::UI::Text> m_txtNotice;
    // What is shown and hidden: the label's own object when unset (a band behind the label, say).
    Engine::Ref<Engine::SceneObject> m_objNotice;
    float m_fShowSeconds = 2.0f;

    // Shows the localised text on the live notice; false when there is none (or no label).
    static bool Show(const std::string& szTextID);
    // What the label last showed ("" before any).
    const std::string& lastText() const { return m_szLast; }

protected:
    void Start() override;
    void Update() override;

private:
    void ShowObject(bool bShow);
    std::string m_szLast;
    float m_fHideAt = -1.0f; // real time, seconds; below 0 while hidden
};

} // namespace Tolvan
