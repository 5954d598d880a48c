// The daily-count variant of the rewarded-video button over a real daily value (cloud-kept, with
// an in-memory store and a game-services double): the uses left out of the daily maximum, the
// in-count and no-count looks, the time to the reset, and letting the counter go.
#include "framework/cloud/CloudFixture.h"

#include "framework/ads/UIButtonRvDailyCount.h"
#include "framework/cloud/CloudDailyValue.h"
#include "framework/time/DateTimeExtensions.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Engine::SceneObject;
using Tolvan::CloudDailyObEncInt;
using Tolvan::CloudValue;
using Tolvan::DateTime;
using Tolvan::UIButtonRvDailyCount;

// Half past nine in the evening: the daily reset is two and a half hours away.
DateTime Evening() { return *Tolvan::DateTimeExtensions::FromCivil(Tolvan::CivilTime{2030, 6, 15, 21, 30, 0, 0}); }

class DailyCountButtonTest : public CloudTest::CloudFixture {
protected:
    UIButtonRvDailyCount* MakeButton() {
        SceneObject* holder = SceneObject::Create("Daily");
        auto* rv = holder->AddComponent<UIButtonRvDailyCount>();
        rv->m_txtRemainCount = SceneObject::Create("Count", holder->transform())->AddComponent<Engine::UI::Text>();
        rv->m_txtInitTime = SceneObject::Create("Reset", holder->transform())->AddComponent<Engine::UI::Text>();
        rv->m_objInCount = SceneObject::Create("InCount", holder->transform());
        rv->m_objNoCount = SceneObject::Create("NoCount", holder->transform());
        rv->m_btnInCount = rv->m_objInCount.Get()->AddComponent<Engine::UI::Button>();
        return rv;
    }
    static std::string Count(UIButtonRvDailyCount* rv) { return rv->m_txtRemainCount.Get()->text(); }
    static bool InCount(UIButtonRvDailyCount* rv) { return rv->m_objInCount.Get()->activeSelf(); }
    static bool NoCount(UIButtonRvDailyCount* rv) { return rv->m_objNoCount.Get()->activeSelf(); }

    // The counter outlives the button, which the teardown destroys.
    std::unique_ptr<CloudDailyObEncInt> m_daily;
};

TEST_F(DailyCountButtonTest, ShowsTheUsesLeftOutOfTheDailyMaximumAndTheTimeToTheReset) {
    m_daily = std::make_unique<CloudDailyObEncInt>("CLOUD_TEST_DAILY", Tolvan::CloudPersistence::LATEST, 5, 5,
                                                   Tolvan::EventEx::Check<DateTime>(&Evening), 0.0f);
    CloudDailyObEncInt& daily = *m_daily;
    CloudValue::ReqInitialize();
    CloudValue::ReqPullLocal();
    daily.Update(); // never changed: back to its default, stamped now
    daily.value(2);
    UIButtonRvDailyCount* rv = MakeButton();
    rv->SetDailyValue(&daily);
    EXPECT_EQ(Count(rv), "2/5");
    EXPECT_TRUE(InCount(rv));
    EXPECT_FALSE(NoCount(rv));
    EXPECT_EQ(rv->m_txtInitTime.Get()->text(), "2:30:00");

    daily.value(0);
    EXPECT_EQ(Count(rv), "0/5");
    EXPECT_FALSE(InCount(rv));
    EXPECT_TRUE(NoCount(rv));

    int inCount = 0;
    rv->m_eventOnInCount.AddListener([&inCount] { ++inCount; });
    Engine::Runtime::Step(); // the button's start binds the in-count button
    rv->m_btnInCount.Get()->onClick().Invoke();
    EXPECT_EQ(inCount, 1);

    rv->Clear();
    daily.value(4);
    EXPECT_EQ(Count(rv), "0/5") << "a cleared button follows nothing";
    rv->m_szRemainCountFormat = "CUR_VALUE left of MAX_VALUE";
    rv->SetDailyValue(&daily);
    EXPECT_EQ(Count(rv), "4 left of 5");
}

} // namespace
