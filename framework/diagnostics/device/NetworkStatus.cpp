/*
 * Reads the reachability from an installed source or else the device, and publishes it through one
 * static value. OnAwake takes the first reading, then Start hands the repeated ones to an interval
 * processor. CheckNetworkConnection takes its own reading and leaves the published status alone.
 */
#include "framework/diagnostics/device/NetworkStatus.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/routines/IntervalProcessor.h"

#include <utility>

namespace Tolvan {

namespace {

struct Statics {
    EventEx::Value<NETWORK_REACHABILITY> currentStatus{NETWORK_REACHABILITY::NOT_REACHABLE};
    EventEx::Type<> onCheckingFailed;
    std::function<NETWORK_REACHABILITY()> source;
};

Statics& NetworkState() {
    static Statics statics;
    // The registered reset replaces the whole state, so an installed source is dropped too and
    // readings come from the device again.
    static const bool registered = (RegisterStaticReset([] { NetworkState() = Statics(); }), true);
    (void)registered;
    return statics;
}

} // namespace

EventEx::Value<NETWORK_REACHABILITY>& NetworkStatus::currentStatus() {
    return NetworkState().currentStatus;
}

EventEx::Type<>& NetworkStatus::onNetworkConnectionCheckingFailed() {
    return NetworkState().onCheckingFailed;
}

void NetworkStatus::SetReachabilitySource(std::function<NETWORK_REACHABILITY()> source) {
    NetworkState().source = std::move(source);
}

NETWORK_REACHABILITY NetworkStatus::ReadReachability() {
    const auto& source = NetworkState().source;
    // An empty std::function throws when called, so it is tested first.
    return source ? source() : Platform::ReadDeviceReachability();
}

bool NetworkStatus::CheckNetworkConnection(bool argNotice) {
    if (ReadReachability() != NETWORK_REACHABILITY::NOT_REACHABLE)
        return true;
    if (argNotice)
        NetworkState().onCheckingFailed.Call();
    return false;
}

void NetworkStatus::UpdateNetworkStatus() {
    currentStatus().value(ReadReachability());
}

void NetworkStatus::OnAwake() {
    UpdateNetworkStatus();
}

void NetworkStatus::Start() {
    IntervalProcessor* processor = IntervalProcessor::CreateProcessor(
        sceneObject(), checkStatusInterval, {EventEx::Bind<&NetworkStatus::UpdateNetworkStatus>(this)});
    // Without a processor there is no polling, and the status keeps its last reading until
    // UpdateNetworkStatus is called again.
    if (processor != nullptr)
        processor->isRealtime(true);
}

} // namespace Tolvan
