/*
 * Ties sound objects to shared switches: a write to a setting goes to the preference store and
 * then through onToggle to each subscribed object's OnToggleSound. An object joins in Awake, after
 * being given the stored state once, and leaves in OnDestroy. ManualSetting and RestoreSetting
 * raise the same events without touching the store, so what objects follow can differ for a while
 * from what IsOn reports.
 */
#include "framework/sound/SoundObjectBase.h"

#include "framework/behaviour/StaticReset.h"

#include "engine/prefs/PlayerPrefs.h"

namespace Tolvan {

namespace {
// The stored value of an absent switch: on.
constexpr std::int32_t kDefaultOn = 1;
} // namespace

const char* ToString(SoundObjectBase::TYPE eType) {
    switch (eType) {
    case SoundObjectBase::TYPE::NONE:
        return "NONE";
    case SoundObjectBase::TYPE::MUSIC:
        return "MUSIC";
    case SoundObjectBase::TYPE::SOUNDS:
        return "SOUNDS";
    }
    return "";
}

bool SoundObjectBase::Setting::isOn() const {
    return Engine::PlayerPrefs::GetInt(m_szTypeName, kDefaultOn) > 0;
}

void SoundObjectBase::Setting::isOn(bool bOn) {
    // An absent key reads as on, so isOn(true) on an empty store writes nothing and the key stays
    // absent.
    if (isOn() == bOn)
        return;
    Engine::PlayerPrefs::SetInt(m_szTypeName, bOn ? 1 : 0);
    onToggle.Call(bOn);
}

std::array<SoundObjectBase::Setting, SoundObjectBase::SETTING_COUNT>& SoundObjectBase::s_settings() {
    // Never destroyed: objects torn down during static destruction still unsubscribe safely.
    static auto* settings = [] {
        // A fresh test world forgets the handlers; the switches themselves live in the store.
        RegisterStaticReset([] {
            for (Setting& setting : s_settings())
                setting.onToggle.DeleteAll();
        });
        // The order must match the numeric values of TYPE, because Get uses the value as the
        // index: MUSIC is 1 and so comes second. A new type needs an entry here and a larger
        // SETTING_COUNT.
        return new std::array<Setting, SETTING_COUNT>{
            Setting(ToString(TYPE::NONE)), Setting(ToString(TYPE::MUSIC)), Setting(ToString(TYPE::SOUNDS))};
    }();
    return *settings;
}

SoundObjectBase::Setting* SoundObjectBase::Get(TYPE eType) {
    const auto index = static_cast<std::int32_t>(eType);
    if (index < 0 || index >= static_cast<std::int32_t>(SETTING_COUNT))
        return nullptr;
    return &s_settings()[static_cast<std::size_t>(index)];
}

bool SoundObjectBase::IsOn(TYPE eType) {
    const Setting* setting = Get(eType);
    return setting != nullptr && setting->isOn();
}

void SoundObjectBase::SetOn(TYPE eType, bool bOn) {
    if (Setting* setting = Get(eType))
        setting->isOn(bOn);
}

void SoundObjectBase::AddObserver(TYPE eType, const EventEx::On<bool>& handler) {
    if (Setting* setting = Get(eType))
        setting->onToggle.Add(handler);
}

void SoundObjectBase::DelObserver(TYPE eType, const EventEx::On<bool>& handler) {
    if (Setting* setting = Get(eType))
        setting->onToggle.Delete(handler);
}

// During an override, SetOn with the state already stored returns early and raises nothing, so it
// does not end the override; RestoreSetting does.
void SoundObjectBase::ManualSetting(bool argIsOn) {
    for (Setting& setting : s_settings())
        setting.onToggle.Call(argIsOn);
}

void SoundObjectBase::RestoreSetting() {
    // Each setting sends its own state: with MUSIC stored as 0 and SOUNDS as 1, music objects
    // receive false and sound objects true.
    for (Setting& setting : s_settings())
        setting.onToggle.Call(setting.isOn());
}

void SoundObjectBase::Awake() {
    RegisteredBehaviour::Awake();
    m_setting = Get(m_eType);
    if (m_setting == nullptr)
        return;
    // Applied directly because onToggle fires on changes only; without this call the object would
    // ignore a switch that was already off when it was created.
    OnToggleSound(m_setting->isOn());
    m_setting->onToggle.Add(EventEx::Bind<&SoundObjectBase::OnToggleSound>(this));
}

void SoundObjectBase::OnDestroy() {
    RegisteredBehaviour::OnDestroy();
    // Uses the pointer kept from Awake, so the handler is removed from the right setting even if
    // m_eType has changed since. It is null when Awake found no setting and nothing was
    // subscribed.
    if (m_setting != nullptr)
        m_setting->onToggle.Delete(EventEx::Bind<&SoundObjectBase::OnToggleSound>(this));
}

} // namespace Tolvan
