#pragma once
// The leaderboard button: opens the leaderboard view, signing the player in first when needed
// (the view opens once the sign-in succeeds). Main thread only.

#include "engine/ui/Button.h"
#include "framework/behaviour/CachedBehaviour.h"

#include <string>

namespace Tolvan {

class UIButtonLeaderboard : public CachedBehaviour {
public:
    // Scene settings.
    Engine::Ref<Engine::UI::Button> m_button; // its own object's when unset
    std::string m_internalID;                 // the framework's leaderboard id

    // The leaderboard to show after a pending sign-in.
    static const std::string& s_reqPlatformID();

    void OnButtonClicked();
    static void SubscribeEvent(const std::string& szPlatformID);
    static void OnSignedInChanged(bool isSignedIn);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace Tolvan
