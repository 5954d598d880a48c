#pragma once
// Tab buttons that share one selected value per tab family: T is the concrete tab class, so each
// family has its own selection. Clicking a tab selects its value (with a sound); every tab of the
// family shows its selected look exactly while its value is selected. A tab group also counts as
// selected for the values of its group. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"
#include "framework/sound/SoundManager.h"
#include "framework/sound/SoundObject.h"
#include "framework/ui/UIStatic.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <vector>

namespace Tolvan {

template <class T, class TValue> class UIButtonTab : public CachedBehaviour {
public:
    // The family's selected value. Process lifetime (reset for tests).
    static EventEx::Value<TValue>& selectedTab() { return UIStatic<T, EventEx::Value<TValue>>(); }

    // Scene settings.
    Engine::Ref<Engine::SceneObject> m_objSelected; // shown while this tab is selected
    TValue m_tabValue{};
    Engine::Ref<SoundObject> m_soundObject;
    Engine::AudioClipRef m_audioSound;
    bool m_bPlayDefaultSound = true;

    virtual void PlaySound(const Engine::AudioClipRef& argClip) {
        if (SoundObject* sound = m_soundObject.Get())
            sound->PlayOnce(argClip);
        else if (SoundManager::IsInstantiated())
            SoundManager::Instance()->PlayEffect(argClip);
    }
    virtual void PlaySoundOpen() {
        if (m_audioSound)
            PlaySound(m_audioSound);
        else if (m_bPlayDefaultSound && SoundManager::IsInstantiated())
            SoundManager::Instance()->PlayEffectOpen();
    }
    // Selects this tab's value with a sound; nothing when it is already selected.
    virtual void OnClick() {
        if (selectedTab().value() == m_tabValue)
            return;
        selectedTab().value(m_tabValue);
        PlaySoundOpen();
    }
    // Shows the selected look exactly while `argValue` is this tab's.
    virtual void OnSelectedTab(TValue argValue) {
        if (Engine::SceneObject* selected = m_objSelected.Get())
            selected->SetActive(IsSelectedBy(argValue));
    }

protected:
    virtual bool IsSelectedBy(const TValue& argValue) const { return argValue == m_tabValue; }

    void OnDestroy() override {
        selectedTab().DelObserver(EventEx::Bind<&UIButtonTab::OnSelectedTab>(this));
        if (Engine::UI::Button* button = m_button.Get())
            button->onClick().RemoveAllListeners();
    }
    // The button on this object calls OnClick (its other handlers removed); follows the selection.
    void Start() override {
        if (auto* button = GetComponent<Engine::UI::Button>()) {
            m_button = button;
            button->onClick().RemoveAllListeners();
            const Engine::Ref<UIButtonTab> self(this);
            button->onClick().AddListener([self] {
                if (UIButtonTab* tab = self.Get())
                    tab->OnClick();
            });
        }
        selectedTab().AddObserver(EventEx::Bind<&UIButtonTab::OnSelectedTab>(this), true);
    }

private:
    Engine::Ref<Engine::UI::Button> m_button;
};

template <class T, class TValue> class UIButtonTabGroup : public UIButtonTab<T, TValue> {
public:
    // Values for which this tab also counts as selected (scene setting).
    std::vector<TValue> m_tabGroup;

protected:
    bool IsSelectedBy(const TValue& argValue) const override {
        return argValue == this->m_tabValue ||
               std::find(m_tabGroup.begin(), m_tabGroup.end(), argValue) != m_tabGroup.end();
    }
};

} // namespace Tolvan
