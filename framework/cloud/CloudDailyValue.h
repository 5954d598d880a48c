#pragma once
// A cloud value that returns to its default at midnight and reports the cool time left since its
// last change: CloudDailyObservableValue over an observable, and CloudDailyObEncInt over ObEncInt.
// Beside the value it keeps a date-time companion cloud variable under its key followed by
// "_DATE" (policy HIGHEST): when the value last changed. Its clock is the owner's timer; its
// owner calls Update() regularly (every frame), and nothing moves while it does not. Main thread
// only.

#include "framework/cloud/CloudObservableValue.h"
#include "framework/time/DateTimeExtensions.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Tolvan {

template <class TValue, class TObservable>
class CloudDailyObservableValue : public CloudObservableValue<TValue, TObservable> {
    using Base = CloudObservableValue<TValue, TObservable>;

public:
    static constexpr const char* POSTFIX_DATE_KEY = "_DATE";

    // The observable's value = newValue, stamped with now.
    void value(const TValue& newValue) override {
        this->m_observer.Value(newValue);
        m_localDateTime = now();
    }
    using Base::value;

    // Runs the daily reset check, then (with a cool time) the cool-time count.
    void Update() { m_updater.Call(); }

    // Seconds until the next daily reset and of the cool time left, as last computed.
    float remainInitSec() const { return m_fRemainInitSec; }
    float remainCoolSec() const { return m_fRemainCoolSec; }
    // The same in whole seconds (rounded up, never below 0), observable.
    ObservableType::ObEncInt& observerRemainInit() { return m_iRemainInitSec; }
    ObservableType::ObEncInt& observerRemainCool() { return m_iRemainCoolSec; }
    // The owner's clock.
    DateTime now() const { return m_timer.Call(); }
    // When the value last changed (the minimum date-time if never).
    DateTime localDateTime() const { return m_localDateTime; }

    // The companion date-time variable first, then the value's own.
    void Initialize(const std::string& key, CloudPersistence type, const TValue& value,
                    const TValue& defaultValue) override {
        m_cloudDateTime = CloudValue::CreateVariable(key + POSTFIX_DATE_KEY, CloudPersistence::HIGHEST,
                                                     detail::ToCloudScalar(DateTime::MinValue()),
                                                     detail::ToCloudScalar(DateTime::MinValue()));
        Base::Initialize(key, type, value, defaultValue);
    }

    void CommitCloud() override {
        Base::CommitCloud();
        if (m_cloudDateTime)
            m_cloudDateTime->Write(detail::ToCloudScalar(m_localDateTime), CloudValue::NowMs());
    }
    // Takes both variables' values as they are; the date is not restamped.
    void PullCloud() override {
        if (this->m_cloudValue) {
            if (const auto held = detail::FromCloudScalar<TValue>(this->m_cloudValue->value()))
                this->m_observer.Value(*held);
            else
                CloudValue::ReportWrongType(this->key());
        }
        if (m_cloudDateTime)
            if (const auto held = detail::FromCloudScalar<DateTime>(m_cloudDateTime->value()))
                m_localDateTime = *held;
    }
    void PushLocal() override {
        if (this->m_cloudValue)
            this->m_localPusher.Call(this->key(), this->value());
        if (m_cloudDateTime)
            detail::CloudLocalStore<DateTime>::Push(m_cloudDateTime->key(), m_localDateTime);
    }
    void PullLocal() override {
        if (this->m_cloudValue)
            this->m_observer.Value(this->m_localPuller.Call(this->key(), this->defaultValue()));
        if (m_cloudDateTime)
            m_localDateTime = detail::CloudLocalStore<DateTime>::Pull(m_cloudDateTime->key(), DateTime::MinValue());
    }

protected:
    CloudDailyObservableValue(std::string key, CloudPersistence type, TValue value, TValue defaultValue,
                              EventEx::Check<DateTime> timer, float cooltime)
        : Base(std::move(key), type, value, defaultValue), m_fCooltime(cooltime),
          m_timer(std::move(timer)) {
        m_updater.Add(EventEx::Bind<&CloudDailyObservableValue::UpdateDailyInit>(this));
        if (cooltime > 0.0f)
            m_updater.Add(EventEx::Bind<&CloudDailyObservableValue::UpdateCooltime>(this));
    }

    void Detach() override {
        Base::Detach();
        m_cloudDateTime.reset();
        m_localDateTime = DateTime::MinValue();
    }

private:
    static int WholeSecondsUp(float seconds) {
        return seconds > 0.0f ? static_cast<int>(std::min(std::ceil(seconds), 2147483520.0f)) : 0;
    }

    void UpdateDailyInit() {
        const DateTime current = now();
        m_fRemainInitSec = DateTimeExtensions::RemainSecondsUntilTomorrow(current);
        m_iRemainInitSec.Value(WholeSecondsUp(m_fRemainInitSec));
        if (DateTimeExtensions::HasDayPassed(m_localDateTime, current))
            this->SetValue(this->defaultValue());
    }

    void UpdateCooltime() {
        if (!(this->value() < this->defaultValue()))
            return;
        const auto coolTicks = static_cast<std::int64_t>(static_cast<double>(m_fCooltime) * DateTime::TicksPerSecond);
        m_fRemainCoolSec = DateTimeExtensions::RemainSeconds(now(), DateTime(m_localDateTime.Ticks() + coolTicks));
        m_iRemainCoolSec.Value(WholeSecondsUp(m_fRemainCoolSec));
    }

    std::shared_ptr<Platform::CloudVariable> m_cloudDateTime;
    DateTime m_localDateTime = DateTime::MinValue();
    float m_fCooltime = 0.0f;
    float m_fRemainInitSec = 0.0f;
    float m_fRemainCoolSec = 0.0f;
    ObservableType::ObEncInt m_iRemainInitSec;
    ObservableType::ObEncInt m_iRemainCoolSec;
    EventEx::TypeCheck<DateTime> m_timer;
    EventEx::Type<> m_updater;
};

// A daily int; its local copies are the int under the key and the tick count under the key
// followed by "_DATE".
class CloudDailyObEncInt final : public CloudDailyObservableValue<std::int32_t, ObservableType::ObEncInt> {
public:
    CloudDailyObEncInt(std::string key, CloudPersistence type, std::int32_t value, std::int32_t defaultValue,
                       EventEx::Check<DateTime> timer, float cooltime)
        : CloudDailyObservableValue(std::move(key), type, value, defaultValue, std::move(timer), cooltime) {
        Attach();
    }
};

} // namespace Tolvan
