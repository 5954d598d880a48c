#pragma once
// A regenerating resource: spent by amounts, refilled at a rate per second up to its maximum as
// the owner updates it. Seconds of game time unless a derived class replaces the clock. Main
// thread only.

#include "framework/events/EventEx.h"
#include "framework/events/ObservableType.h"

#include <memory>

namespace Tolvan {

class ManaValue {
public:
    // Raised with the amount asked for when there is not enough (if the asker wants notice).
    EventEx::Type<float> onNotEnoughMana;
    // Raised with the amount after it has been spent.
    EventEx::Type<float> onUseMana;

    ManaValue();
    virtual ~ManaValue() = default;
    ManaValue(const ManaValue&) = delete;
    ManaValue& operator=(const ManaValue&) = delete;

    // Sets the maximum, fills up to it, and sets the regeneration per second.
    void Initialize(float argMaxMana, float argRegenSpeed);
    // Amount regained per second.
    void SetRegenSpeed(float argRegenSpeed) { m_fManaRegenPerSec = argRegenSpeed; }
    // Fills up to the maximum.
    void ResetCurMana();
    // True when argAmount <= 0 or at most the current amount; otherwise false, raising
    // onNotEnoughMana with argAmount when argNoticeEvent.
    bool HasEnoughMana(float argAmount, bool argNoticeEvent);
    // Spends argAmount (nothing for 0; no lower bound, and a negative amount adds), then raises
    // onUseMana with it.
    void UseMana(float argAmount);
    // Regenerates for the clock time since the previous call (since the clock's zero at first).
    void UpdateMana();
    // Regenerates for argDeltaTime seconds: nothing when it is <= 0 or the current amount is at
    // the maximum; the result is kept within 0 .. maximum.
    void UpdateMana(float argDeltaTime);

    // The maximum and the current amount; shared, observers may watch.
    const std::shared_ptr<ObservableType::ObEncFloat>& max() const { return m_fMaxMana; }
    const std::shared_ptr<ObservableType::ObEncFloat>& current() const { return m_fCurMana; }
    // The clock UpdateMana() reads: game time in seconds.
    virtual float time() const;

protected:
    std::shared_ptr<ObservableType::ObEncFloat> m_fMaxMana;
    std::shared_ptr<ObservableType::ObEncFloat> m_fCurMana;
    float m_fManaRegenPerSec = 0.0f; // per second
    float m_fLastUpdateTime = 0.0f;  // seconds on time()'s clock
};

} // namespace Tolvan
