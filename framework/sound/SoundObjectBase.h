#pragma once
// The base of every sound object (a music channel, an effect channel, an effect group): a
// registered component governed by one of the sound switches. The switches are integers in the
// preference store (1 on, 0 off, absent on) under the type's name; every object of a type
// follows its switch through the setting's onToggle, so one SetOn silences or restores them all.
// Main thread only.

#include "framework/behaviour/RegisteredBehaviour.h"
#include "framework/events/EventEx.h"

#include <array>
#include <cstdint>
#include <string>

namespace Tolvan {

class SoundObjectBase : public RegisteredBehaviour {
public:
    // Which switch governs an object; also the index of its setting.
    enum class TYPE : std::int32_t { NONE = 0, MUSIC = 1, SOUNDS = 2 };

    // One switch: its preference key and its change event. Lives for the process.
    class Setting {
    public:
        explicit Setting(std::string szTypeName) : m_szTypeName(std::move(szTypeName)) {}
        Setting(const Setting&) = delete;
        Setting& operator=(const Setting&) = delete;

        // The type's enumeration name ("NONE", "MUSIC", "SOUNDS"), also the preference key.
        const std::string& typeName() const { return m_szTypeName; }
        // The stored state: the integer under typeName is above 0; on when the key is absent.
        bool isOn() const;
        // Stores 1 or 0 and raises onToggle with bOn, only when bOn differs from the stored state.
        void isOn(bool bOn);

        // Raised with the new state of the switch (and by ManualSetting/RestoreSetting).
        EventEx::Type<bool> onToggle;

    private:
        std::string m_szTypeName;
    };

    // Number of settings: one per TYPE value.
    static constexpr std::size_t SETTING_COUNT = 3;
    // Every setting, index = type value; made on first use, kept for the process.
    static std::array<Setting, SETTING_COUNT>& s_settings();

    // The setting of eType, or nullptr for a value outside NONE..SOUNDS. Process lifetime.
    static Setting* Get(TYPE eType);
    // The stored switch of eType; false when eType has no setting.
    static bool IsOn(TYPE eType);
    // Sets the switch of eType (see Setting::isOn); nothing when eType has no setting.
    static void SetOn(TYPE eType, bool bOn);
    // Adds or removes a handler of the switch of eType; nothing when eType has no setting.
    static void AddObserver(TYPE eType, const EventEx::On<bool>& handler);
    static void DelObserver(TYPE eType, const EventEx::On<bool>& handler);
    // Raises every setting's onToggle with argIsOn, storing nothing: a temporary override.
    static void ManualSetting(bool argIsOn);
    // Raises every setting's onToggle with its stored state, ending a ManualSetting.
    static void RestoreSetting();

    // The key this object registers under (when isRegistered). Scene setting.
    std::string m_szName;
    // The switch that governs this object. Scene setting, read at the creation step.
    TYPE m_eType = TYPE::SOUNDS;

    // Follows the switch: on or off. Called at creation with the stored state and on every toggle.
    virtual void OnToggleSound(bool bOn) = 0;

protected:
    // Returns m_szName.
    std::string BehaviourKey() const override { return m_szName; }
    // Registers, takes the setting of m_eType, applies its state and follows its onToggle.
    // Derived classes find their sources first, then call this.
    void Awake() override;
    // Unregisters and stops following the switch.
    void OnDestroy() override;

    // The setting of m_eType, or nullptr when m_eType is out of range. Process lifetime.
    Setting* m_setting = nullptr;
};

// The enumeration name of a sound type ("NONE", "MUSIC", "SOUNDS"), "" outside the range.
const char* ToString(SoundObjectBase::TYPE eType);

} // namespace Tolvan
