/*
 * Keeps a spendable amount and its maximum in two shared observables, both 0 until Initialize sets
 * them. HasEnoughMana only tests, while UseMana subtracts without testing, so a caller that must
 * not go below 0 asks first. The parameterless UpdateMana measures the elapsed clock time and
 * passes it to the overload that regenerates.
 */
#include "framework/base/ManaValue.h"

#include "engine/core/Time.h"
#include "framework/base/ElapsedTime.h"
#include "engine/math/Math.h"

namespace Tolvan {

ManaValue::ManaValue()
    : m_fMaxMana(std::make_shared<ObservableType::ObEncFloat>(0.0f)),
      m_fCurMana(std::make_shared<ObservableType::ObEncFloat>(0.0f)) {}

float ManaValue::time() const { return Engine::Time::time(); }

void ManaValue::Initialize(float argMaxMana, float argRegenSpeed) {
    m_fMaxMana->Value(argMaxMana);
    m_fCurMana->Value(argMaxMana);
    m_fManaRegenPerSec = argRegenSpeed;
}

void ManaValue::ResetCurMana() { m_fCurMana->Value(m_fMaxMana->Value()); }

bool ManaValue::HasEnoughMana(float argAmount, bool argNoticeEvent) {
    if (argAmount <= 0.0f || argAmount <= m_fCurMana->Value())
        return true;
    if (argNoticeEvent)
        onNotEnoughMana.Call(argAmount);
    return false;
}

void ManaValue::UseMana(float argAmount) {
    if (argAmount == 0.0f)
        return;
    m_fCurMana->Value(m_fCurMana->Value() - argAmount);
    onUseMana.Call(argAmount);
}

void ManaValue::UpdateMana() { UpdateMana(detail::TakeElapsed(m_fLastUpdateTime, time())); }

void ManaValue::UpdateMana(float argDeltaTime) {
    const float maximum = m_fMaxMana->Value();
    const float cur = m_fCurMana->Value();
    // An amount already above the maximum, as after UseMana with a negative amount, is left alone,
    // not clamped down.
    if (argDeltaTime <= 0.0f || cur >= maximum)
        return;
    m_fCurMana->Value(Engine::Mathf::Clamp(cur + m_fManaRegenPerSec * argDeltaTime, 0.0f, maximum));
}

} // namespace Tolvan
