/*
 * Fans static requests out to the living cloud values through shared event lists. The constructor
 * joins the four data lists and the destructor leaves them; a derived constructor ends with
 * Attach, which runs the value's initialisation or queues it for ReqInitialize. Load requests mark
 * values as loaded, and save requests pass over those not yet marked. The working order is
 * therefore SetGameServices, ReqInitialize, a pull, and only then commits and pushes.
 */
#include "framework/cloud/CloudValue.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"

#include "platform/clock/DeviceClock.h"
#include "platform/gameservices/GameServices.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace Tolvan {

namespace {

struct Statics {
    bool isInitialized = false;
    EventEx::Type<> onInitialized;
    EventEx::Type<> onCommitCloud;
    EventEx::Type<> onPullCloud;
    EventEx::Type<> onPushLocal;
    EventEx::Type<> onPullLocal;
    Platform::GameServices* services = nullptr;
    std::vector<CloudValue*> living; // in order of construction, for the test reset
    std::set<std::string> wrongTypeReported;
};

// Built on first use, so a cloud value that is itself a static in another source file can register
// whatever the initialisation order.
Statics& State() {
    // Never destroyed: values held in other statics leave the lists from their destructors.
    static Statics* statics = new Statics();
    return *statics;
}

} // namespace

CloudValue::CloudValue() {
    static const bool registered = [] {
        RegisterStaticReset(&CloudValue::ResetStatics);
        return true;
    }();
    (void)registered;
    Statics& state = State();
    state.onCommitCloud.Add(EventEx::Bind<&CloudValue::SaveCloud>(this));
    state.onPullCloud.Add(EventEx::Bind<&CloudValue::LoadCloud>(this));
    state.onPushLocal.Add(EventEx::Bind<&CloudValue::SaveLocal>(this));
    state.onPullLocal.Add(EventEx::Bind<&CloudValue::LoadLocal>(this));
    state.living.push_back(this);
}

CloudValue::~CloudValue() {
    Statics& state = State();
    state.onCommitCloud.Delete(EventEx::Bind<&CloudValue::SaveCloud>(this));
    state.onPullCloud.Delete(EventEx::Bind<&CloudValue::LoadCloud>(this));
    state.onPushLocal.Delete(EventEx::Bind<&CloudValue::SaveLocal>(this));
    state.onPullLocal.Delete(EventEx::Bind<&CloudValue::LoadLocal>(this));
    state.onInitialized.Delete(EventEx::Bind<&CloudValue::OnInitialized>(this));
    // ResetStatics calls Detach through these pointers, so a destroyed value must not stay in the
    // list.
    state.living.erase(std::remove(state.living.begin(), state.living.end(), this), state.living.end());
}

void CloudValue::Attach() {
    if (State().isInitialized)
        RunInitialize();
    else
        State().onInitialized.Add(EventEx::Bind<&CloudValue::OnInitialized>(this));
}

void CloudValue::SaveCloud() {
    // Until a load, memory may hold only its starting zero, and committing that could replace real
    // progress.
    if (m_bLoaded)
        CommitCloud();
    else
        DebugEmpty::LogWarningFormat("CloudValue.SaveCloud() is failed! not loaded yet : key = {0}", key());
}

void CloudValue::SaveLocal() {
    if (m_bLoaded)
        PushLocal();
    else
        DebugEmpty::LogWarningFormat("CloudValue.SaveLocal() is failed! not loaded yet : key = {0}", key());
}

void CloudValue::LoadCloud() {
    // Raised before the pull, so an observer told of the new value already finds isLoaded true.
    m_bLoaded = true;
    PullCloud();
}

void CloudValue::LoadLocal() {
    m_bLoaded = true;
    PullLocal();
}

bool CloudValue::isInitialized() { return State().isInitialized; }
EventEx::Type<>& CloudValue::onInitialized() { return State().onInitialized; }
EventEx::Type<>& CloudValue::onCommitCloud() { return State().onCommitCloud; }
EventEx::Type<>& CloudValue::onPullCloud() { return State().onPullCloud; }
EventEx::Type<>& CloudValue::onPushLocal() { return State().onPushLocal; }
EventEx::Type<>& CloudValue::onPullLocal() { return State().onPullLocal; }

void CloudValue::ReqInitialize() {
    Statics& state = State();
    if (state.isInitialized)
        return;
    // Set before the call, so a value built inside a handler initialises at once in Attach and
    // does not join the list being run and then emptied.
    state.isInitialized = true;
    state.onInitialized.Call();
    state.onInitialized.DeleteAll();
}

void CloudValue::ReqCommitCloud() { State().onCommitCloud.Call(); }
void CloudValue::ReqPullCloud() { State().onPullCloud.Call(); }
void CloudValue::ReqPushLocal() { State().onPushLocal.Call(); }
void CloudValue::ReqPullLocal() { State().onPullLocal.Call(); }

void CloudValue::SetGameServices(Platform::GameServices* services) { State().services = services; }
Platform::GameServices* CloudValue::gameServices() { return State().services; }

std::int64_t CloudValue::NowMs() {
    // A tick is 100 ns, so 10000 make a millisecond; 25000 ticks past the epoch give 2, the
    // remainder dropped.
    return (Platform::DeviceClock::UtcNowTicks() - Platform::DeviceClock::UnixEpochTicks) / 10000;
}

std::shared_ptr<Platform::CloudVariable> CloudValue::CreateVariable(const std::string& key, CloudPersistence type,
                                                                    const Platform::CloudScalar& value,
                                                                    const Platform::CloudScalar& defaultValue) {
    // The cast carries the bare number across, so CloudPolicy must number its policies as
    // CloudPersistence does: 0 latest, 1 highest, 2 lowest.
    const auto policy = static_cast<Platform::CloudPolicy>(type);
    if (Platform::GameServices* services = State().services)
        if (auto variable = services->CreateVariable(key, policy, value, defaultValue))
            return variable;
    // Reached without services and also when they return null, so the caller gets a variable to
    // write to and merge into either way.
    return std::make_shared<Platform::CloudVariable>(key, policy, value, defaultValue);
}

void CloudValue::ReportWrongType(const std::string& key) {
    if (!State().wrongTypeReported.insert(key).second)
        return;
    std::fprintf(stderr, "zibber: the cloud save holds \"%s\" as another type; the value on this device is kept\n",
                 key.c_str());
}

void CloudValue::ResetStatics() {
    Statics& state = State();
    state.isInitialized = false;
    state.services = nullptr;
    // Emptied first, since values still waiting are queued again below; otherwise they would be
    // queued twice.
    state.onInitialized.DeleteAll();
    state.wrongTypeReported.clear();
    // The values that live on (owners' statics) start over as built, as in a new process.
    for (CloudValue* value : state.living) {
        value->Detach();
        state.onInitialized.Add(EventEx::Bind<&CloudValue::OnInitialized>(value));
    }
}

} // namespace Tolvan
