#pragma once
// The options popup: switches for the sound effects, the music, vibration, the low frame rate and
// reduced motion, the language choice, and cloud backup and restore. It starts hidden and shows
// every setting as it is, including changes made elsewhere while it is hidden. Main thread only.

#include "framework/base/ObjectToggle.h"
#include "framework/persistence/PrefsValue.h"
#include "framework/ui/StringLocalizer.h"
#include "framework/ui/UIPopupGlobal.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>

namespace Tolvan {

class UIOptionBase : public UIPopupGlobal<UIOptionBase> {
public:
    using UIPopupBase::Open;

    // Scene settings. Each toggle shows one object for on and one for off; any may be missing.
    ObjectToggle m_togSound;
    ObjectToggle m_togMusic;
    // On means the low rate.
    ObjectToggle m_togFrame;
    ObjectToggle m_togVibration;
    ObjectToggle m_togReduceMotion;
    int m_iFrameRateHigh = 60;
    int m_iFrameRateLow = 30;
    // Shows the current language's name.
    Engine::Ref<Engine::UI::Text> m_txtLanguage;
    // The scrolled contents, put back at the top at each opening.
    Engine::Ref<Engine::UI::RectTransform> m_rtContents;

    // The frame-rate preference (the frame-rate manager's current rate, frames per second) that
    // the frame switch shows and sets; nullptr leaves the switch alone. Read when a popup starts.
    static PrefsInt*& frameRateSetting();
    // What the backup and restore buttons ask of the cloud manager; empty does nothing.
    static std::function<void()>& askSaveCloud();
    static std::function<void()>& askLoadCloud();

    // Opens, then scrolls the contents back to the top.
    void Open(const EventEx::On<>& onClose) override;

    // Show a setting.
    void OnSound(bool bOn);
    void OnMusic(bool bOn);
    void OnVibration(bool bOn);
    void OnReduceMotion(bool bOn);
    // The frame switch is on when `rate` is below the high rate; a rate of 0 or less (none
    // chosen) counts as the high one.
    void OnFrameRate(std::int32_t rate);
    void OnChangedLanguage(StringLocalizer::LANGUAGE language);

    // Invert a setting, or set it.
    void OnClickSound();
    void OnClickSound(bool bOn);
    void OnClickMusic();
    void OnClickMusic(bool bOn);
    void OnClickVibration();
    void OnClickReduceMotion();
    // The high rate when below it, the low rate otherwise (none chosen included).
    void OnClickFrameRate();
    void OnClickFrameRate(bool argHigh);
    // Opens the language popup.
    void OnClickLanguage();
    // Switches to the language numbered `index` (0..4); another number changes nothing and is told
    // once on standard error.
    void OnClickLanguage(int index);
    // Backup and restore through the cloud manager.
    virtual void OnClickSave();
    virtual void OnClickLoad();
    // Close the popup silently (what else they do is bound in the scene).
    void OnClickRecord();
    virtual void OnClickCoupon();

protected:
    // Shows and follows every setting, then starts hidden.
    void Start() override;
    void OnDestroy() override;

private:
    bool IsLowRate(std::int32_t rate) const;

    // The frame-rate preference this popup follows.
    PrefsInt* m_frameRate = nullptr;
};

} // namespace Tolvan
