#pragma once
// The popup that explains the wait when a rewarded video comes too soon: it opens on the reward
// cool-down's limit event with the limit text and counts the seconds left down every frame.
// Main thread only.

#include "framework/time/TimeFormat.h"
#include "framework/ui/UIPopupBase.h"

#include "engine/core/Object.h"

#include <string>

namespace Engine::UI {
class Text;
}

namespace Tolvan {

class UIPopupRvLimit : public UIPopupBase {
public:
    // Scene settings; either label may be missing.
    Engine::Ref<Engine::UI::Text> m_txtLimitMessage;
    Engine::Ref<Engine::UI::Text> m_txtRemainTime;

    float m_fCoolEndTime = 0.0f; // real seconds since start-up
    int m_iRemainSecs = -1;      // -1: nothing shown yet

    // The limit text's format ({0} the cool time, {1} the index; default empty) and its time
    // format (default EnglishFullText), and the format of the seconds left (default DefaultHours).
    static const std::string& s_szMessageFormat();
    static const TimeFormat& s_timeFormat();
    static const TimeFormat& s_timeFormatRemainSec();
    static void SetLimitMessageFormat(std::string argMessageFormat, const TimeFormat& argTimeFormat,
                                      const TimeFormat& argTimeFormatRemainSec);

    // Handler of the cool-down's limit event: fills the texts and opens.
    void OnLimitRewardedTime(int index, float coolEnd);
    // Shows the whole seconds left (rounded up, at least 0) when they changed.
    void UpdateRemainTime();

protected:
    void Start() override;
    void Update() override { UpdateRemainTime(); }
    void OnDestroy() override;
};

} // namespace Tolvan
