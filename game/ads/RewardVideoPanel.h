#pragma once
// The lobby's rewarded-video offer: a button in the top corner that shows while the lobby is up
// and a video can be had, with the videos left today out of a daily number (a cloud-kept daily
// value, back to full at local midnight); it plays a video through the ad manager and each
// completed reward takes one of today's. The game gives nothing more for a reward yet. Main
// thread only.

#include "framework/ads/UIButtonRvDailyCount.h"
#include "framework/behaviour/CachedBehaviour.h"
#include "framework/cloud/CloudDailyValue.h"

#include "engine/core/Object.h"

#include <memory>

namespace Engine::UI {
class Text;
}

namespace Zibber {

class RewardVideoPanel : public Tolvan::CachedBehaviour {
public:
    // The offer on its own overlay canvas, below the ad overlay. Transient.
    static RewardVideoPanel* Build();

    // The cloud key and the videos a day.
    static constexpr const char* CLOUD_KEY = "CLOUD_RV_DAILY_COUNT";
    static constexpr int DAILY_VIDEOS = 3;

    Engine::Ref<Engine::SceneObject> m_objOffer; // shown in the lobby only
    Engine::Ref<Tolvan::UIButtonRvDailyCount> m_button;

    // Videos left today (its clock: the time manager's local time).
    Tolvan::CloudDailyObEncInt& dailyCount() { return *m_dailyCount; }

    // Rewards completed since start-up.
    int rewards() const { return m_iRewards; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnRewardComplete();

    int m_iRewards = 0;
    std::unique_ptr<Tolvan::CloudDailyObEncInt> m_dailyCount;
};

} // namespace Zibber
