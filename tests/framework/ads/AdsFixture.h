#pragma once
// A fresh world whose real-time clock the test sets, the local ad SDK in test mode behind the ad
// manager, and helpers that let the SDK's thread answer and the frame step drain the queue.

#include "support/WorldFixture.h"

#include "framework/ads/AdManager.h"

#include "platform/ads/LocalAdSdk.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

#include <memory>
#include <string>

namespace AdsTest {

inline const std::string kInterstitialUnit = "0123456789abcdef0123456789abcdef";
inline const std::string kBannerUnit = "fedcba9876543210fedcba9876543210";
inline const std::string kRewardedUnit = "00112233445566778899aabbccddeeff";

// A backend whose clock stands where the test puts it (seconds since start-up).
class ManualClock final : public Engine::Backend {
public:
    double now = 0.0;
    void PollEvents() override {}
    void Render() override {}
    void Present() override {}
    double Now() override { return now; }
    bool ShouldQuit() override { return false; }
    int ScreenWidth() const override { return 360; }
    int ScreenHeight() const override { return 640; }
};

class AdsFixture : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        TestSupport::WorldFixture::SetUp();
        clock = static_cast<ManualClock*>(Engine::Runtime::SetBackend(std::make_unique<ManualClock>()));
        Platform::Ads::LocalAdSdkDesc desc;
        desc.testMode = true;
        desc.interstitialCloseDelay = 0.0;
        desc.rewardedSeconds = 0.0;
        sdk = std::make_shared<Platform::Ads::LocalAdSdk>(desc);
        Tolvan::AdManager::SetSdk(sdk);
    }
    void TearDown() override {
        TestSupport::WorldFixture::TearDown();
        sdk.reset();
    }

    // The manager in the scene with the test units; its start-up runs in the next frame.
    Tolvan::AdManager* MakeManager(int interval = 3) {
        auto* manager = Engine::SceneObject::Create("AdManager")->AddComponent<Tolvan::AdManager>();
        manager->m_szInterstitialUnitId = kInterstitialUnit;
        manager->m_szBannerUnitId = kBannerUnit;
        manager->m_szRewardedUnitId = kRewardedUnit;
        manager->m_iInterstitialInterval = interval;
        return manager;
    }
    // The manager started with a fixed consent and every first answer given and drained.
    Tolvan::AdManager* StartInitialized(int interval = 3) {
        Tolvan::AdManager::IS_FORCED_SET = true;
        Tolvan::AdManager* manager = MakeManager(interval);
        Settle();
        return manager;
    }
    // A frame, then the SDK's answers due now, then a frame that drains what they queued.
    void Settle() {
        Engine::Runtime::Step();
        sdk->WaitIdle();
        Engine::Runtime::Step();
    }

    ManualClock* clock = nullptr;
    std::shared_ptr<Platform::Ads::LocalAdSdk> sdk;
};

} // namespace AdsTest
