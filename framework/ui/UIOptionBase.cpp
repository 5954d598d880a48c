/*
 * Connects the switches of an options popup to the settings behind them. The click methods write
 * only to the setting and never touch a switch; the On methods bound in Start update the switches,
 * so a change made elsewhere takes the same path as a click. OnDestroy takes those bindings back.
 * The frame rate and cloud actions come from static hooks that may be unset.
 */
#include "framework/ui/UIOptionBase.h"

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/sound/HapticManager.h"
#include "framework/sound/SoundObjectBase.h"
#include "framework/ui/ReduceMotion.h"
#include "framework/ui/TellOnce.h"
#include "framework/ui/UIPopupLanguage.h"
#include "framework/ui/UIStatic.h"

namespace Tolvan {

namespace {
using TYPE = SoundObjectBase::TYPE;

struct OptionHooks {
    PrefsInt* frameRate = nullptr;
    std::function<void()> saveCloud;
    std::function<void()> loadCloud;
};

// One set of hooks serves all options popups; the accessors below return references into it, so
// assigning to their result installs a hook.
OptionHooks& Hooks() { return UIStatic<UIOptionBase, OptionHooks>(); }
} // namespace

PrefsInt*& UIOptionBase::frameRateSetting() { return Hooks().frameRate; }
std::function<void()>& UIOptionBase::askSaveCloud() { return Hooks().saveCloud; }
std::function<void()>& UIOptionBase::askLoadCloud() { return Hooks().loadCloud; }

void UIOptionBase::Start() {
    UIPopupGlobal::Start();
    OnSound(SoundObjectBase::IsOn(TYPE::SOUNDS));
    OnMusic(SoundObjectBase::IsOn(TYPE::MUSIC));
    SoundObjectBase::AddObserver(TYPE::SOUNDS, EventEx::Bind<&UIOptionBase::OnSound>(this));
    SoundObjectBase::AddObserver(TYPE::MUSIC, EventEx::Bind<&UIOptionBase::OnMusic>(this));
    OnVibration(HapticManager::isVibrationOn());
    HapticManager::onVibration().Add(EventEx::Bind<&UIOptionBase::OnVibration>(this));
    ReduceMotion::setting().Subscribe(EventEx::Bind<&UIOptionBase::OnReduceMotion>(this), true);
    // Keeps its own copy because the static hook may be replaced later, and OnDestroy has to
    // unsubscribe from the same preference. That preference must outlive the popup.
    m_frameRate = frameRateSetting();
    if (m_frameRate != nullptr)
        m_frameRate->Subscribe(EventEx::Bind<&UIOptionBase::OnFrameRate>(this), true);
    else
        OnFrameRate(m_iFrameRateHigh); // nobody lowers the rate

    StringLocalizer::onLanguage().Add(EventEx::Bind<&UIOptionBase::OnChangedLanguage>(this));
    OnChangedLanguage(StringLocalizer::currentLanguage());
    // Hidden last, once the switches and the language label have been filled.
    CloseSilently();
}

// The handlers are bound to this popup, so each binding made in Start is removed here with the
// same method and object.
void UIOptionBase::OnDestroy() {
    UIPopupGlobal::OnDestroy();
    SoundObjectBase::DelObserver(TYPE::SOUNDS, EventEx::Bind<&UIOptionBase::OnSound>(this));
    SoundObjectBase::DelObserver(TYPE::MUSIC, EventEx::Bind<&UIOptionBase::OnMusic>(this));
    HapticManager::onVibration().Delete(EventEx::Bind<&UIOptionBase::OnVibration>(this));
    ReduceMotion::setting().Unsubscribe(EventEx::Bind<&UIOptionBase::OnReduceMotion>(this));
    if (m_frameRate != nullptr)
        m_frameRate->Unsubscribe(EventEx::Bind<&UIOptionBase::OnFrameRate>(this));
    m_frameRate = nullptr;
    StringLocalizer::onLanguage().Delete(EventEx::Bind<&UIOptionBase::OnChangedLanguage>(this));
}

void UIOptionBase::Open(const EventEx::On<>& onClose) {
    UIPopupBase::Open(onClose);
    // Only y goes back to 0; the current x is kept.
    if (Engine::UI::RectTransform* contents = m_rtContents.Get())
        contents->anchoredPosition({contents->anchoredPosition().x, 0.0f});
}

void UIOptionBase::OnSound(bool bOn) { m_togSound.SetToggle(bOn); }
void UIOptionBase::OnMusic(bool bOn) { m_togMusic.SetToggle(bOn); }
void UIOptionBase::OnVibration(bool bOn) { m_togVibration.SetToggle(bOn); }
void UIOptionBase::OnReduceMotion(bool bOn) { m_togReduceMotion.SetToggle(bOn); }
void UIOptionBase::OnFrameRate(std::int32_t rate) { m_togFrame.SetToggle(IsLowRate(rate)); }

// With a high rate of 60, 30 and 59 are low, while 60, 120 and 0 are not.
bool UIOptionBase::IsLowRate(std::int32_t rate) const {
    // 0 or less: no rate chosen, the game runs at its own (high) rate.
    return rate > 0 && rate < m_iFrameRateHigh;
}

void UIOptionBase::OnChangedLanguage(StringLocalizer::LANGUAGE language) {
    if (Engine::UI::Text* label = m_txtLanguage.Get()) {
        // The name follows the argument but the face follows the localizer's current language, so
        // the two match only when both are the same language, as in the call from Start.
        label->text(StringLocalizer::GetLanguageName(language));
        // The name is in its own language: draw it in that language's face.
        const std::optional<std::string>& face = StringLocalizer::currentDefaultFont();
        label->language(face.value_or(std::string()));
    }
}

// Inverts the stored setting, not what the switch happens to show.
void UIOptionBase::OnClickSound() { OnClickSound(!SoundObjectBase::IsOn(TYPE::SOUNDS)); }
void UIOptionBase::OnClickSound(bool bOn) { SoundObjectBase::SetOn(TYPE::SOUNDS, bOn); }
void UIOptionBase::OnClickMusic() { OnClickMusic(!SoundObjectBase::IsOn(TYPE::MUSIC)); }
void UIOptionBase::OnClickMusic(bool bOn) { SoundObjectBase::SetOn(TYPE::MUSIC, bOn); }
void UIOptionBase::OnClickVibration() { HapticManager::isVibrationOn(!HapticManager::isVibrationOn()); }
void UIOptionBase::OnClickReduceMotion() { ReduceMotion::isOn(!ReduceMotion::isOn()); }

// Being low now is passed on as the wish for high: with the default rates 30 gives 60, 60 gives
// 30, and 0 gives 30.
void UIOptionBase::OnClickFrameRate() {
    if (m_frameRate != nullptr)
        OnClickFrameRate(IsLowRate(m_frameRate->Value()));
}

void UIOptionBase::OnClickFrameRate(bool argHigh) {
    if (m_frameRate != nullptr)
        m_frameRate->Value(argHigh ? m_iFrameRateHigh : m_iFrameRateLow);
}

void UIOptionBase::OnClickLanguage() { UIPopupLanguage::RequestOpen(); }

void UIOptionBase::OnClickLanguage(int index) {
    // Checked before the cast, so no number outside the range becomes a LANGUAGE value.
    if (index < 0 || index >= StringLocalizer::LANGUAGE_COUNT) {
        DebugEmpty::LogWarningFormat("UIOptionBase.OnClickLanguage({0}) - no such language", index);
        TellOnce("the options asked for a language number that is not one of the five; the language stays as it is");
        return;
    }
    StringLocalizer::currentLanguage(static_cast<StringLocalizer::LANGUAGE>(index));
}

void UIOptionBase::OnClickSave() {
    // The first call fetches the hook and the second pair of brackets runs it. Calling an empty
    // std::function throws, hence the test.
    if (askSaveCloud())
        askSaveCloud()();
}

void UIOptionBase::OnClickLoad() {
    // The hook is looked up at each click, so it may be set after the popup has started, unlike
    // the frame-rate preference.
    if (askLoadCloud())
        askLoadCloud()();
}

void UIOptionBase::OnClickRecord() { CloseSilently(); }
void UIOptionBase::OnClickCoupon() { CloseSilently(); }

} // namespace Tolvan
