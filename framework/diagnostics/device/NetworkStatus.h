#pragma once
// The device's internet reachability, polled twice a second of real time and published as a
// value event, so that the cloud side can tell a network failure from other failures and the ad
// side can react to going on- or offline. The reading comes from the operating system
// (platform/network) unless a test installs its own source. Main thread only.

#include "framework/behaviour/SingletonBehaviour.h"
#include "framework/events/EventEx.h"

#include "platform/network/Reachability.h"

#include <functional>

namespace Tolvan {

using NETWORK_REACHABILITY = Platform::NETWORK_REACHABILITY;

class NetworkStatus : public SingletonBehaviour<NetworkStatus> {
public:
    // The last reachability read (not reachable before the first reading); observers hear changes.
    static EventEx::Value<NETWORK_REACHABILITY>& currentStatus();
    // Raised by CheckNetworkConnection(true) while offline.
    static EventEx::Type<>& onNetworkConnectionCheckingFailed();

    // Where readings come from: the device's (empty) or a test's.
    static void SetReachabilitySource(std::function<NETWORK_REACHABILITY()> source);
    // Reads the reachability now.
    static NETWORK_REACHABILITY ReadReachability();

    // True when the device is reachable now; otherwise raises onNetworkConnectionCheckingFailed
    // when argNotice and answers false.
    static bool CheckNetworkConnection(bool argNotice);

    // currentStatus = a reading now.
    void UpdateNetworkStatus();

    // Seconds of real time between two readings.
    float checkStatusInterval = 0.5f;

protected:
    void OnAwake() override;
    // Adds the interval processor that polls, on this scene object.
    void Start() override;
};

} // namespace Tolvan
