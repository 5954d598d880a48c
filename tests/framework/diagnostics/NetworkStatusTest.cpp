// The network status: its first reading at creation, polling twice a second of real time (also
// while the game is paused), going offline and back, and the connection check.

#include "framework/diagnostics/device/NetworkStatus.h"

#include "DeviceFixture.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tolvan::NETWORK_REACHABILITY;
using Tolvan::NetworkStatus;

class NetworkStatusTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        NetworkStatus::SetReachabilitySource([this] { return reachability; });
    }
    NETWORK_REACHABILITY reachability = NETWORK_REACHABILITY::REACHABLE_VIA_LOCAL_AREA_NETWORK;
};

TEST_F(NetworkStatusTest, GoingOfflineAndBackIsPublishedWithinHalfASecondOfRealTime) {
    std::vector<NETWORK_REACHABILITY> heard;
    NetworkStatus::currentStatus().AddObserver(Tolvan::EventEx::On<NETWORK_REACHABILITY>(
        [&heard](NETWORK_REACHABILITY status) { heard.push_back(status); }));
    ASSERT_NE(NetworkStatus::Instance(), nullptr);
    EXPECT_EQ(NetworkStatus::currentStatus().value(), NETWORK_REACHABILITY::REACHABLE_VIA_LOCAL_AREA_NETWORK);
    Frames(8, 0.125);
    EXPECT_EQ(heard.size(), 1u); // only the change from the start value; polls of the same say nothing

    Engine::Time::timeScale(0.0f); // paused: the poll counts real time
    reachability = NETWORK_REACHABILITY::NOT_REACHABLE;
    Frames(4, 0.125);
    EXPECT_EQ(NetworkStatus::currentStatus().value(), NETWORK_REACHABILITY::NOT_REACHABLE);
    reachability = NETWORK_REACHABILITY::REACHABLE_VIA_CARRIER_DATA_NETWORK;
    Frames(4, 0.125);
    EXPECT_EQ(heard,
              (std::vector<NETWORK_REACHABILITY>{NETWORK_REACHABILITY::REACHABLE_VIA_LOCAL_AREA_NETWORK,
                                                 NETWORK_REACHABILITY::NOT_REACHABLE,
                                                 NETWORK_REACHABILITY::REACHABLE_VIA_CARRIER_DATA_NETWORK}));
}

TEST_F(NetworkStatusTest, CheckingTheConnectionOfflineRaisesTheEventOnlyWhenAskedTo) {
    int failures = 0;
    NetworkStatus::onNetworkConnectionCheckingFailed().Add(
        Tolvan::EventEx::On<>([&failures] { ++failures; }));
    EXPECT_TRUE(NetworkStatus::CheckNetworkConnection(true));
    reachability = NETWORK_REACHABILITY::NOT_REACHABLE;
    EXPECT_FALSE(NetworkStatus::CheckNetworkConnection(false));
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(NetworkStatus::CheckNetworkConnection(true));
    EXPECT_EQ(failures, 1);
}

} // namespace
