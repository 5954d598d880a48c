#pragma once
// A rewarded-video button that also shows its daily count: the uses left today of a cloud-kept
// daily counter out of its daily maximum, with the time to the counter's daily reset, and an
// in-count and a no-count look. The counter's owner keeps it updated. Main thread only.

#include "framework/ads/UIButtonRV.h"
#include "framework/events/ObservableType.h"

#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"

#include <string>

namespace Tolvan {

class CloudDailyObEncInt;

class UIButtonRvDailyCount : public UIButtonRV {
public:
    static constexpr const char* SYMBOL_CUR_VALUE = "CUR_VALUE";
    static constexpr const char* SYMBOL_MAX_VALUE = "MAX_VALUE";

    // Scene settings; each piece may be missing.
    std::string m_szRemainCountFormat = "CUR_VALUE/MAX_VALUE";
    Engine::Ref<Engine::UI::Text> m_txtRemainCount;
    Engine::Ref<Engine::SceneObject> m_objInCount; // shown while uses are left
    Engine::Ref<Engine::SceneObject> m_objNoCount; // shown when none are left
    Engine::Ref<Engine::UI::Text> m_txtInitTime;   // the time to the daily reset
    Engine::Ref<Engine::UI::Button> m_btnInCount;
    Engine::UI::UIEvent<> m_eventOnInCount;        // raised by m_btnInCount

    // Binds the counter (not owned: it must outlive the binding or be cleared first) and shows its
    // value and reset time at once; nullptr is ignored.
    void SetDailyValue(CloudDailyObEncInt* dailyValue);
    // Stops observing the bound counter and forgets it.
    void Clear();
    void OnClickInCount() { m_eventOnInCount.Invoke(); }

    // The bound counter, or nullptr.
    CloudDailyObEncInt* dailyCount() const { return m_dailyCount; }

    // Observers of the counter.
    void OnChangedCount(ObservableType::ObEncInt& count);
    void OnRemainInitSeconds(ObservableType::ObEncInt& seconds);
    void OnRemainCoolSeconds(ObservableType::ObEncInt&) {}

protected:
    void Start() override;
    void OnDestroy() override;

private:
    CloudDailyObEncInt* m_dailyCount = nullptr;
};

} // namespace Tolvan
