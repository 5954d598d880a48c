/*
 * Drives loading, saving and signing in for the cloud values, with one process-wide state behind
 * static methods and a scene component that feeds it service events. A request queues its callback
 * in a one-shot list and calls the service; the matching completion handler moves the values, then
 * empties the list and answers with a RESULT_CODE. Saving, locally or to the cloud, is refused
 * until a first load has finished, so unloaded values can't replace stored ones. The popup methods
 * wrap the same requests in message boxes.
 */
#include "framework/cloud/CloudManager.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/cloud/CloudValue.h"
#include "framework/ui/UIPopupOk.h"
#include "framework/ui/UIPopupYesNo.h"

#include "engine/core/Scene.h"
#include "engine/device/Application.h"

#include "platform/gameservices/GameServices.h"

#include <utility>

namespace Tolvan {

// The other initialisers read CLOUD_NAME, which works because it is the first member declared:
// members are initialised in declaration order, whatever the order here. For "device cloud" it
// becomes 'device cloud' with the quotes included.
CloudManagerTexts::CloudManagerTexts(const std::string& serviceName)
    : CLOUD_NAME("'" + serviceName + "'"), CLOUD_SIGNED_IN_RESULT_TITLE(CLOUD_NAME),
      CLOUD_NOT_SIGNED_IN_TITLE("You need to sign-in to the " + CLOUD_NAME),
      CLOUD_NOT_SIGNED_IN_MESSAGE("Would you like to sign in to the " + CLOUD_NAME + "?"),
      CLOUD_FAILED_SIGNED_IN_MESSAGE("Sign-in failed with " + CLOUD_NAME),
      CLOUD_BACKUP_SUCCESS_MESSAGE("Your data has been backed up to the " + CLOUD_NAME),
      CLOUD_LOAD_SUCCESS_MESSAGE("Restored with data from the " + CLOUD_NAME) {}

namespace {

struct Statics {
    std::shared_ptr<Platform::GameServices> services;
    CloudManagerTexts texts{"cloud"};
    // The default answers "unknown", so until a status source is set a failed operation reports
    // ERROR_UNKNOWN and not a network failure.
    std::function<std::optional<bool>()> networkReachable = [] { return std::optional<bool>(); };
    std::function<void(const std::string&, const std::string&)> setUserProperty = [](const std::string&,
                                                                                     const std::string&) {};
    EventEx::Type<> onCloudSaveRequested;
    EventEx::Type<> onCloudLoadRequested;
    EventEx::Type<bool> onCloudSaveComplete;
    EventEx::Type<bool> onCloudLoadComplete;
    EventEx::Type<> onLoadComplete;
    EventEx::Type<RESULT_CODE> callbackSignIn;
    EventEx::Type<RESULT_CODE> callbackSaveCloud;
    EventEx::Type<RESULT_CODE> callbackLoadCloud;
    bool isDataLoaded = false;
};

// Created on first use and never deleted. The reset assigns a fresh Statics into the same object,
// so references handed out by the accessors still point at live storage, though their contents
// start over.
Statics& State() {
    static Statics* statics = [] {
        RegisterStaticReset([] {
            // CloudValue holds a plain pointer to the service, so it is cleared before the
            // assignment below drops this state's share of the service.
            CloudValue::SetGameServices(nullptr);
            State() = Statics{};
        });
        return new Statics();
    }();
    return *statics;
}

// Calls the one-shot list with `code` after emptying it, so a callback may ask again.
void Complete(EventEx::Type<RESULT_CODE>& list, RESULT_CODE code) {
    const EventEx::On<RESULT_CODE> callbacks = list.Get();
    list.DeleteAll();
    callbacks.Invoke(code);
}

// Answers a refused request directly, without touching the one-shot lists, so callbacks of an
// operation still under way keep waiting for their own result.
void Answer(const CloudManager::ResultCallback& callback, RESULT_CODE code) {
    if (!callback.isEmpty())
        callback.Invoke(code);
}

EventEx::On<> Call(void (*function)()) { return EventEx::On<>(function); }

// A service event that reaches the manager's handler while the manager lives.
template <auto Method, class... Args> std::function<void(Args...)> ToManager(Engine::Ref<CloudManager> self) {
    return [self](Args... args) {
        if (CloudManager* manager = self.Get())
            (manager->*Method)(args...);
    };
}

} // namespace

// The shared pointer kept here is what keeps the service alive behind the plain pointer given to
// CloudValue. The texts are rebuilt too, since several contain the service's name.
void CloudManager::SetGameServices(std::shared_ptr<Platform::GameServices> services) {
    Statics& state = State();
    state.services = std::move(services);
    state.texts = CloudManagerTexts(state.services ? state.services->displayName() : "cloud");
    CloudValue::SetGameServices(state.services.get());
}

Platform::GameServices* CloudManager::gameServices() { return State().services.get(); }
std::shared_ptr<Platform::GameServices> CloudManager::sharedGameServices() { return State().services; }
const CloudManagerTexts& CloudManager::texts() { return State().texts; }
std::function<std::optional<bool>()>& CloudManager::networkReachable() { return State().networkReachable; }
std::function<void(const std::string&, const std::string&)>& CloudManager::setUserProperty() {
    return State().setUserProperty;
}

EventEx::Type<>& CloudManager::onCloudSaveRequested() { return State().onCloudSaveRequested; }
EventEx::Type<>& CloudManager::onCloudLoadRequested() { return State().onCloudLoadRequested; }
EventEx::Type<bool>& CloudManager::onCloudSaveComplete() { return State().onCloudSaveComplete; }
EventEx::Type<bool>& CloudManager::onCloudLoadComplete() { return State().onCloudLoadComplete; }
EventEx::Type<>& CloudManager::onLoadComplete() { return State().onLoadComplete; }
EventEx::Type<RESULT_CODE>& CloudManager::callbackSignIn() { return State().callbackSignIn; }
EventEx::Type<RESULT_CODE>& CloudManager::callbackSaveCloud() { return State().callbackSaveCloud; }
EventEx::Type<RESULT_CODE>& CloudManager::callbackLoadCloud() { return State().callbackLoadCloud; }
bool CloudManager::isDataLoaded() { return State().isDataLoaded; }

// Only a definite "offline" gives ERROR_NETWORK_FAILED; both "online" and "unknown" give
// ERROR_UNKNOWN. The function is tested first because callers get a mutable reference and may have
// assigned an empty one.
RESULT_CODE CloudManager::FailureCode(bool bSuccess) {
    if (bSuccess)
        return RESULT_CODE::SUCCESS;
    const std::function<std::optional<bool>()>& reachable = State().networkReachable;
    const std::optional<bool> online = reachable ? reachable() : std::nullopt;
    return online.has_value() && !*online ? RESULT_CODE::ERROR_NETWORK_FAILED : RESULT_CODE::ERROR_UNKNOWN;
}

void CloudManager::Start() { Initialize(); }

void CloudManager::Update() {
    if (Platform::GameServices* services = gameServices())
        services->Poll();
}

// Before the first load SaveLocal refuses and writes nothing, so quitting early leaves the stored
// copies as they were.
void CloudManager::OnApplicationQuit() { SaveLocal(); }

void CloudManager::Initialize() {
    // Comes before the service is started, so that the variables have been requested by the time a
    // load event asks to pull into them.
    CloudValue::ReqInitialize();
    if (Platform::GameServices* services = gameServices()) {
        // The service outlives no scene: events for a manager that has gone are dropped.
        const Engine::Ref<CloudManager> self(this);
        Platform::GameServicesEvents events;
        events.onInitializeComplete = ToManager<&CloudManager::OnInitializeComplete>(self);
        events.onSignedInChanged = ToManager<&CloudManager::OnSignedInChanged, bool>(self);
        events.onSignInFailed = ToManager<&CloudManager::OnSignInFailed>(self);
        events.onCloudSaveComplete = ToManager<&CloudManager::OnCloudSaveComplete, bool>(self);
        events.onCloudLoadComplete = ToManager<&CloudManager::OnCloudLoadComplete, bool>(self);
        events.onNewCloudValues =
            ToManager<&CloudManager::OnCloudNewCloudValues, const std::vector<std::string>&>(self);
        // The handlers are bound before Initialize so that an event raised during start-up already
        // has a receiver.
        services->SetEvents(std::move(events));
        services->Initialize(cloudSaveEnabled, autoSignIn, autoCloudLoad);
    }
    if (!autoCloudLoad)
        LoadLocal();
}

void CloudManager::LoadLocal() {
    CloudValue::ReqPullLocal();
    OnPullComplete();
}

void CloudManager::OnPullComplete() {
    // Set before the event is raised, so a listener of onLoadComplete can already call SaveLocal
    // or SaveCloud without being refused.
    State().isDataLoaded = true;
    State().onLoadComplete.Call();
}

RESULT_CODE CloudManager::SaveLocal() {
    if (!isDataLoaded())
        return RESULT_CODE::ERROR_DATA_NOT_LOADED;
    CloudValue::ReqPushLocal();
    return RESULT_CODE::SUCCESS;
}

void CloudManager::SignInCloud(const ResultCallback& callback) {
    Platform::GameServices* services = gameServices();
    // Queued before the service is called, so a result delivered at once still finds the callback.
    // Without a service the request completes immediately as a failure.
    State().callbackSignIn.Add(callback);
    if (services == nullptr) {
        OnSignedInResult(false);
        return;
    }
    services->SignIn([](bool bSignedIn) { OnSignedInResult(bSignedIn); });
}

// Answers every callback waiting in the list, so overlapping sign-in requests share the first
// result. Being static, it works even if the manager component has gone meanwhile.
void CloudManager::OnSignedInResult(bool bSignedIn) { Complete(State().callbackSignIn, FailureCode(bSignedIn)); }

void CloudManager::SaveCloud(const ResultCallback& callback) {
    if (!isDataLoaded()) {
        Answer(callback, RESULT_CODE::ERROR_DATA_NOT_LOADED);
        return;
    }
    if (!CheckSignedIn(false)) {
        Answer(callback, RESULT_CODE::ERROR_NOT_SIGNED_IN);
        return;
    }
    // The values are written to their cloud variables before Save, so the service uploads the
    // present state. CheckSignedIn returned true only because a service exists, hence no null
    // check on gameServices() below.
    CloudValue::ReqCommitCloud();
    State().callbackSaveCloud.Add(callback);
    State().onCloudSaveRequested.Call();
    gameServices()->Save();
    // Runs without waiting for the upload's result, so the local copies are written even when the
    // cloud save later fails.
    CloudValue::ReqPushLocal();
}

void CloudManager::OnCloudSaveComplete(bool bResult) {
    Complete(State().callbackSaveCloud, FailureCode(bResult));
    State().onCloudSaveComplete.Call(bResult);
}

void CloudManager::LoadCloud(const ResultCallback& callback) {
    // Unlike SaveCloud this needs no earlier load, because it replaces the values instead of
    // storing them.
    if (!CheckSignedIn(false)) {
        Answer(callback, RESULT_CODE::ERROR_NOT_SIGNED_IN);
        return;
    }
    State().callbackLoadCloud.Add(callback);
    State().onCloudLoadRequested.Call();
    gameServices()->Load();
}

void CloudManager::OnCloudLoadComplete(bool bResult) {
    if (bResult) {
        // Cloud values are pulled first and then pushed, so the local copies match the restored
        // data before listeners and callbacks run. On a failure, values that are already loaded
        // stay untouched.
        CloudValue::ReqPullCloud();
        CloudValue::ReqPushLocal();
        OnPullComplete();
    } else if (!isDataLoaded()) {
        LoadLocal(); // as at the end of start-up: the values on this device, not zeros
    }
    // Reports the cloud result itself: after a fallback to the local copies the callbacks still
    // get a failure code.
    Complete(State().callbackLoadCloud, FailureCode(bResult));
    State().onCloudLoadComplete.Call(bResult);
}

bool CloudManager::CheckSignedIn(bool argNotice) {
    if (Platform::GameServices* services = gameServices(); services != nullptr && services->isSignedIn())
        return true;
    // The box only opens here and the method returns false at once. Agreeing to it signs in and
    // shows the result, but does not resume the backup or restore that was asked for; the player
    // asks again.
    if (argNotice)
        UIPopupYesNo::RequestOpen(texts().CLOUD_NOT_SIGNED_IN_TITLE, texts().CLOUD_NOT_SIGNED_IN_MESSAGE,
                                  Call(&CloudManager::SignInWithPopup), EventEx::On<>());
    return false;
}

void CloudManager::SignInWithPopup() { SignInCloud(ResultCallback(&CloudManager::OnPopupSignedInResult)); }

void CloudManager::OnPopupSignedInResult(RESULT_CODE eResult) {
    const CloudManagerTexts& t = texts();
    const std::string& message = eResult == RESULT_CODE::SUCCESS                ? t.CLOUD_SUCCESS_SIGNED_IN_MESSAGE
                                 : eResult == RESULT_CODE::ERROR_NETWORK_FAILED ? t.CHECK_NETWORK_CONNECTION_MESSAGE
                                                                                : t.CLOUD_FAILED_SIGNED_IN_MESSAGE;
    UIPopupOk::RequestOpen(t.CLOUD_SIGNED_IN_RESULT_TITLE, message);
}

void CloudManager::AskSaveCloud() {
    UIPopupYesNo::RequestOpen(texts().CLOUD_BACKUP_TITLE, texts().CLOUD_BACKUP_MESSAGE,
                              Call(&CloudManager::SaveCloudWithPopup), EventEx::On<>());
}

void CloudManager::SaveCloudWithPopup() {
    if (CheckSignedIn(true))
        SaveCloud(ResultCallback(&CloudManager::OnPopupSaveComplete));
}

void CloudManager::OnPopupSaveComplete(RESULT_CODE eResult) {
    const CloudManagerTexts& t = texts();
    if (eResult == RESULT_CODE::SUCCESS)
        UIPopupOk::RequestOpen(t.CLOUD_BACKUP_SUCCESS_TITLE, t.CLOUD_BACKUP_SUCCESS_MESSAGE);
    else
        UIPopupOk::RequestOpen(t.CLOUD_BACKUP_FAILED_TITLE, t.CHECK_NETWORK_CONNECTION_MESSAGE);
}

void CloudManager::AskLoadCloud() {
    UIPopupYesNo::RequestOpen(texts().CLOUD_LOAD_TITLE, texts().CLOUD_LOAD_MESSAGE,
                              Call(&CloudManager::LoadCloudWithPopup), EventEx::On<>());
}

void CloudManager::LoadCloudWithPopup() {
    if (CheckSignedIn(true))
        LoadCloud(ResultCallback(&CloudManager::OnPopupLoadComplete));
}

void CloudManager::OnPopupLoadComplete(RESULT_CODE eResult) {
    const CloudManagerTexts& t = texts();
    if (eResult != RESULT_CODE::SUCCESS) {
        UIPopupOk::RequestOpen(t.CLOUD_LOAD_FAILED_TITLE, t.CHECK_NETWORK_CONNECTION_MESSAGE);
        return;
    }
    // A restore always ends the game: the player starts it again with the restored values.
    UIPopupOk::RequestOpen(t.CLOUD_LOAD_SUCCESS_TITLE, t.CLOUD_LOAD_SUCCESS_MESSAGE, Call(+[] {
                               // The second box opens when the first is confirmed, and confirming
                               // it quits. The restored values are already in the local copies by
                               // then, because OnCloudLoadComplete pushes them before calling
                               // back.
                               UIPopupOk::RequestOpen(texts().RESTART_GAME_TITLE, texts().RESTART_GAME_MESSAGE,
                                                      Call(&CloudManager::QuitApplication));
                           }));
}

void CloudManager::ReloadScene() {
    // The static state outlives the scene, so the flag is cleared by hand; saves are then refused
    // until the values have been loaded again.
    State().isDataLoaded = false;
    Engine::SceneManager::LoadScene(0);
}

void CloudManager::QuitApplication() { Engine::Application::Quit(); }

void CloudManager::OnInitializeComplete() {
    Platform::GameServices* services = gameServices();
    // Reports the state once at start-up, so the user property is set even if the sign-in state
    // never changes.
    OnSignedInChanged(services != nullptr && services->isSignedIn());
    // A player who is not signed in, or whose first cloud load failed, still plays against the
    // values kept on this device: left unloaded at zero, a lower run would overwrite the best.
    if (!isDataLoaded())
        LoadLocal();
}

void CloudManager::OnSignedInChanged(bool bSignedIn) {
    if (const auto& set = State().setUserProperty)
        set("GUEST_USER", bSignedIn ? "false" : "true");
}

void CloudManager::OnSignInFailed() {}

void CloudManager::OnCloudNewCloudValues(const std::vector<std::string>&) {}

} // namespace Tolvan
