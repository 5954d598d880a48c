#pragma once
// An ad SDK whose answers the test gives, each from a thread of its own (joined before Fire
// returns), in any order a real SDK might give them. It writes down the requests it gets.

#include "platform/ads/AdSdk.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace AdsTest {

class ScriptedAdSdk final : public Platform::Ads::AdSdk {
public:
    using Listener = Platform::Ads::AdSdkListener;

    // Gives one answer on another thread.
    void Fire(const std::function<void(Listener&)>& answer) {
        std::thread([this, &answer] {
            std::lock_guard<std::mutex> guard(m_listenerLock);
            if (m_listener != nullptr)
                answer(*m_listener);
        }).join();
    }
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_requests;
    }

    void SetListener(Listener* listener) override {
        std::lock_guard<std::mutex> guard(m_listenerLock);
        m_listener = listener;
    }
    void InitializeWithConsentDialog(const std::string&, int) override { Note("consent dialog"); }
    void InitializeWithConsentState(const std::string&, int) override { Note("consent state"); }
    int GetConsentState() const override { return 0; }
    void SetConsentState(int) override {}
    std::string GetPrivacyPolicyURL() const override { return {}; }
    void LoadBannerPluginsForAdUnits(const std::vector<std::string>&) override {}
    void RequestBanner(const std::string&, Platform::Ads::BannerPosition, Platform::Ads::AdSize, const std::string&,
                       const std::string&) override {
        Note("banner");
    }
    void DestroyBanner(const std::string&) override {}
    void LoadInterstitialPluginsForAdUnits(const std::vector<std::string>&) override {}
    void RequestInterstitial(const std::string&, const std::string&, const std::string&) override {
        Note("request interstitial");
    }
    void ShowInterstitial(const std::string&) override { Note("show interstitial"); }
    void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>&) override {}
    void RequestRewardedVideo(const std::string&) override { Note("request video"); }
    void ShowRewardedVideo(const std::string&) override { Note("show video"); }

private:
    void Note(const char* request) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_requests.emplace_back(request);
    }
    std::mutex m_listenerLock; // held through an answer, as SetListener's promise asks
    Listener* m_listener = nullptr;
    std::mutex m_lock;
    std::vector<std::string> m_requests;
};

} // namespace AdsTest
