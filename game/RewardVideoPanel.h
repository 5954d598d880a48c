#pragma once
// The lobby's rewarded-video offer: a button in the top corner that shows while the lobby is up
// and a video can be had, plays it through the ad manager and counts the rewards it completes.
// The game gives nothing more for a reward yet. Main thread only.

#include "framework/ads/UIButtonRV.h"
#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/Object.h"

namespace Engine::UI {
class Text;
}

namespace Zibber {

class RewardVideoPanel : public Tolvan::CachedBehaviour {
public:
    // The offer on its own overlay canvas, below the ad overlay. Transient.
    static RewardVideoPanel* Build();

    Engine::Ref<Engine::SceneObject> m_objOffer; // shown in the lobby only
    Engine::Ref<Tolvan::UIButtonRV> m_button;
    Engine::Ref<Engine::UI::Text> m_txtThanks;

    // Rewards completed since start-up.
    int rewards() const { return m_iRewards; }

protected:
    void Update() override;

private:
    void OnRewardComplete();

    int m_iRewards = 0;
};

} // namespace Zibber
