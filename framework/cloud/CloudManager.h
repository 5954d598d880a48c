#pragma once
// The cloud manager connects the cloud values (CloudValue.h) to the game services' account and
// cloud save: it initialises the service before its first frame, decides when the values load
// (from the cloud, or from their local copies when automatic cloud load is off), pumps the
// service once a frame, writes the local copies when the application quits, and offers the
// player backup and restore through yes/no and OK message boxes. Results of its operations are
// RESULT_CODEs given to one-shot callback lists. Its state is static and lives for the process;
// the component is placed in the game scene. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class GameServices;
}

namespace Tolvan {

enum class RESULT_CODE : std::int32_t {
    SUCCESS = 0,
    ERROR_UNKNOWN = 1,
    ERROR_NOT_SIGNED_IN = 2,
    ERROR_NETWORK_FAILED = 3,
    ERROR_DATA_NOT_LOADED = 4,
};

// The manager's player-facing texts. CLOUD_NAME names the service in use, in single quotes.
struct CloudManagerTexts {
    std::string CLOUD_NAME;
    std::string APP_QUIT_TITLE = "Quit";
    std::string APP_QUIT_MESSAGE = "Are you really want to quit?";
    std::string CLIENT_UPDATE_NEEDED_TITLE = "Update";
    std::string CLIENT_UPDATE_NEEDED_MESSAGE = "Go to update";
    std::string CLOUD_SIGNED_IN_RESULT_TITLE;
    std::string CLOUD_NOT_SIGNED_IN_TITLE;
    std::string CLOUD_NOT_SIGNED_IN_MESSAGE;
    std::string CLOUD_SUCCESS_SIGNED_IN_MESSAGE = "Sign-in succeeded";
    std::string CLOUD_FAILED_SIGNED_IN_MESSAGE;
    std::string CLOUD_BACKUP_SUCCESS_TITLE = "Backup";
    std::string CLOUD_BACKUP_SUCCESS_MESSAGE;
    std::string CLOUD_LOAD_SUCCESS_TITLE = "Restore";
    std::string CLOUD_LOAD_SUCCESS_MESSAGE;
    std::string CLOUD_BACKUP_TITLE = "Backup";
    std::string CLOUD_BACKUP_MESSAGE = "Are you sure you want to back up your data to the cloud?";
    std::string CLOUD_LOAD_TITLE = "Restore";
    std::string CLOUD_LOAD_MESSAGE = "Do you want to recover data from the cloud?";
    std::string CLOUD_BACKUP_FAILED_TITLE = "Backup failed";
    std::string CLOUD_LOAD_FAILED_TITLE = "Restore failed";
    std::string RESTART_GAME_TITLE = "Exit the game";
    std::string RESTART_GAME_MESSAGE = "Relaunch the app.";
    std::string CHECK_NETWORK_CONNECTION_MESSAGE = "Please check your internet connection.";

    // The texts for a service called `serviceName` (e.g. "device cloud").
    explicit CloudManagerTexts(const std::string& serviceName);
};

class CloudManager : public CachedBehaviour {
public:
    using ResultCallback = EventEx::On<RESULT_CODE>;

    // Scene settings.
    bool cloudSaveEnabled = true;
    bool autoSignIn = true;
    bool autoCloudLoad = true;

    // The game services the manager and the cloud values use, owned for the process (until the
    // test reset). Set before the manager's first frame.
    static void SetGameServices(std::shared_ptr<Platform::GameServices> services);
    static Platform::GameServices* gameServices();
    // The same, shared with views that keep it (a leaderboard view holds it weakly).
    static std::shared_ptr<Platform::GameServices> sharedGameServices();
    // The texts, naming the service set (or a plain "cloud" without one).
    static const CloudManagerTexts& texts();

    // Whether the device reaches the network: true, false, or nullopt when no network status
    // component is there (the default). The failure rule reads it.
    static std::function<std::optional<bool>()>& networkReachable();
    // Sets an analytics user property (name, value); does nothing by default.
    static std::function<void(const std::string&, const std::string&)>& setUserProperty();

    static EventEx::Type<>& onCloudSaveRequested();
    static EventEx::Type<>& onCloudLoadRequested();
    static EventEx::Type<bool>& onCloudSaveComplete();
    static EventEx::Type<bool>& onCloudLoadComplete();
    // Each completed load (local, or a successful cloud load).
    static EventEx::Type<>& onLoadComplete();
    // The one-shot callback lists, called once when their operation completes and then emptied.
    static EventEx::Type<RESULT_CODE>& callbackSignIn();
    static EventEx::Type<RESULT_CODE>& callbackSaveCloud();
    static EventEx::Type<RESULT_CODE>& callbackLoadCloud();

    // The cloud values have been loaded once.
    static bool isDataLoaded();

    // Signs in (without a cloud load) and reports the result.
    static void SignInCloud(const ResultCallback& callback);
    // Uploads every loaded value: ERROR_DATA_NOT_LOADED before the first load, ERROR_NOT_SIGNED_IN
    // when signed out (neither calls the service).
    static void SaveCloud(const ResultCallback& callback);
    // Downloads the cloud save and loads every value from it; ERROR_NOT_SIGNED_IN when signed out.
    static void LoadCloud(const ResultCallback& callback);
    // Writes every loaded value's local copy; ERROR_DATA_NOT_LOADED (writing nothing) before the
    // first load.
    static RESULT_CODE SaveLocal();
    // Loads every value from its local copy.
    static void LoadLocal();

    // The player's backup and restore, each asked first in a yes/no box.
    static void AskSaveCloud();
    static void AskLoadCloud();
    // Signed in: true. Otherwise false, after asking to sign in when `argNotice`.
    static bool CheckSignedIn(bool argNotice);
    static void SignInWithPopup();
    static void SaveCloudWithPopup();
    static void LoadCloudWithPopup();
    // Clears isDataLoaded and loads scene 0 in place of the present one.
    static void ReloadScene();
    static void QuitApplication();

    // The service's events.
    void OnInitializeComplete();
    void OnSignedInChanged(bool bSignedIn);
    void OnSignInFailed();
    void OnCloudSaveComplete(bool bResult);
    void OnCloudLoadComplete(bool bResult);
    void OnCloudNewCloudValues(const std::vector<std::string>& internalIDs);

    static void OnSignedInResult(bool bSignedIn);
    static void OnPullComplete();
    static void OnPopupSignedInResult(RESULT_CODE eResult);
    static void OnPopupSaveComplete(RESULT_CODE eResult);
    static void OnPopupLoadComplete(RESULT_CODE eResult);

protected:
    // Before the first frame: Initialize.
    void Start() override;
    // Pumps the service.
    void Update() override;
    void OnApplicationQuit() override;

private:
    // The cloud values create their variables, the service's events are bound and the service
    // starts; without automatic cloud load the values load from their local copies at once, and
    // with it they do so when the service's start-up ends without a successful cloud load.
    void Initialize();
    static RESULT_CODE FailureCode(bool bSuccess);
};

} // namespace Tolvan
