// The cloud manager: when the values load, the guarded save and load, the failure rule, the
// backup and restore flows through their message boxes, the user-data holder's initialisation.
#include "CloudFixture.h"

#include "framework/cloud/CloudManager.h"
#include "framework/cloud/CloudObservableValue.h"
#include "framework/cloud/Leaderboards.h"
#include "framework/cloud/UserCloudBase.h"
#include "framework/persistence/SecurePrefs.h"
#include "framework/ui/UIMessageBoxBuilder.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Tolvan::CloudManager;
using Tolvan::CloudPersistence;
using Tolvan::CloudValue;
using Tolvan::RESULT_CODE;
using Tolvan::SecurePrefs;
using Tolvan::UIPopupOk;
using Tolvan::UIPopupYesNo;

// Runs the cloud manager without a window or a real service: a headless backend, a fake game
// service and both message boxes on one canvas. The tests start a manager, call its static
// functions, and judge the outcome by the result codes, the fake's counters and the text of the
// open box.
class Manager : public CloudTest::CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        Engine::HeadlessBackend::Install();
        fake = std::make_shared<CloudTest::FakeGameServices>();
        // Given after the base set-up, because that resets the framework statics. Tests that call
        // Fresh again for each case have to give the service again too.
        CloudManager::SetGameServices(fake);
        Engine::SceneObject* canvas = Engine::UI::CreateUIObject("PopupCanvas");
        canvas->AddComponent<Engine::UI::Canvas>();
        // Both boxes are built up front, since Showing looks them up through the static instance
        // of their type.
        Tolvan::UIMessageBoxBuilder::BuildOk(canvas->transform());
        Tolvan::UIMessageBoxBuilder::BuildYesNo(canvas->transform());
    }
    void TearDown() override {
        // The restore test really requests a quit; cancelling it here keeps the request from
        // reaching the next test.
        Engine::Application::CancelQuit();
        CloudFixture::TearDown();
    }

    // A manager with the given automatic cloud load, started and pumped for a few frames.
    CloudManager* Start(bool autoCloudLoad, bool autoSignIn = true) {
        // The flags are set after the component is added but before any frame has run, which is
        // early enough, as the manager starts its loading with the frames below.
        CloudManager* manager = Engine::SceneObject::Create("CloudManager")->AddComponent<CloudManager>();
        manager->autoCloudLoad = autoCloudLoad;
        manager->autoSignIn = autoSignIn;
        Frames(2);
        return manager;
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Engine::Runtime::Step();
    }
    // The callback holds the vector by reference, so the vector has to stay alive until the
    // pending results have come in.
    static CloudManager::ResultCallback Into(std::vector<RESULT_CODE>& codes) {
        return CloudManager::ResultCallback([&codes](RESULT_CODE code) { codes.push_back(code); });
    }
    // The title and message of the open box of type T, after a frame (labels fill on their
    // first frame); empty when it is closed.
    template <class T> static std::string Showing() {
        // This step also moves the game on by a frame, so work that was still pending may finish
        // while a test merely reads a box.
        Frames(1);
        T* box = T::instance();
        if (box == nullptr || !box->isOpend())
            return {};
        return box->m_txtTitle.Get()->text() + " | " + box->m_txtMessage.Get()->text();
    }
    static void CloseOk() {
        // Closing is a request, and the frame after it lets the box go away before a test looks
        // for the next one.
        UIPopupOk::RequestClose();
        Frames(1);
    }

    std::shared_ptr<CloudTest::FakeGameServices> fake;
};

TEST_F(Manager, WithoutAutomaticCloudLoadTheLocalCopiesLoadBeforeTheFirstFrame) {
    // Seeds this device's copy under the key the value uses. The value's own defaults are 0, so
    // the 12.5 read later can only have come from this store.
    SecurePrefs::SetFloat("CLOUD_BEST_RECORD", 12.5f);
    Tolvan::CloudObEncFloat best("CLOUD_BEST_RECORD", CloudPersistence::HIGHEST, 0.0f, 0.0f);
    int loads = 0;
    CloudManager::onLoadComplete().Add(Tolvan::EventEx::On<>([&loads] { ++loads; }));
    Start(false);
    EXPECT_EQ(best.value(), 12.5f);
    EXPECT_TRUE(CloudManager::isDataLoaded());
    // The two frames run by Start must announce the load once, not once per frame, and the service
    // is still initialised although no cloud load was asked for.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(fake->initializes, 1);
}

TEST_F(Manager, AnAutomaticCloudLoadMergesTheCloudAndTheLocalCopiesFollow) {
    SecurePrefs::SetFloat("CLOUD_BEST_RECORD", 12.5f);
    // The cloud holds 30 and the device 12.5. Under HIGHEST the larger one wins, and it is also
    // written back to the device's store, so both agree afterwards.
    fake->cloud["CLOUD_BEST_RECORD"] = Platform::CloudEntry{30.0f, 1};
    Tolvan::CloudObEncFloat best("CLOUD_BEST_RECORD", CloudPersistence::HIGHEST, 0.0f, 0.0f);
    std::vector<std::string> guest;
    // Records each user property the manager sets, in order, so that repeats are visible.
    CloudManager::setUserProperty() = [&guest](const std::string& name, const std::string& value) {
        guest.push_back(name + "=" + value);
    };
    Start(true);
    EXPECT_TRUE(CloudManager::isDataLoaded());
    EXPECT_EQ(best.value(), 30.0f);
    EXPECT_EQ(SecurePrefs::GetFloat("CLOUD_BEST_RECORD"), 30.0f);
    EXPECT_EQ(guest, (std::vector<std::string>{"GUEST_USER=false", "GUEST_USER=false"}))
        << "signed in, then initialisation complete";
}

// Without the values of this device a signed-out or offline start would compare every run with
// zero, and a run below the stored best would overwrite it.
TEST_F(Manager, AStartWithoutACloudLoadPlaysAgainstTheLocalCopies) {
    struct Case {
        const char* what;
        bool autoSignIn;
        bool loadSucceeds;
    };
    // In the first case the load would have succeeded, so the missing sign-in alone holds it back;
    // in the second the player is signed in and the load itself fails. Both have to end with 12.5
    // from the device and with the data marked as loaded.
    for (const Case& c : {Case{"not signed in", false, true}, Case{"the cloud load failed", true, false}}) {
        // Clears what the previous case left in the statics, so the second case cannot pass on
        // values loaded by the first.
        Fresh();
        fake = std::make_shared<CloudTest::FakeGameServices>();
        fake->loadSucceeds = c.loadSucceeds;
        CloudManager::SetGameServices(fake);
        SecurePrefs::SetFloat("CLOUD_BEST_RECORD", 12.5f);
        Tolvan::CloudObEncFloat best("CLOUD_BEST_RECORD", CloudPersistence::HIGHEST, 0.0f, 0.0f);
        Start(true, c.autoSignIn);
        EXPECT_TRUE(CloudManager::isDataLoaded()) << c.what;
        EXPECT_EQ(best.value(), 12.5f) << c.what;
    }
}

TEST_F(Manager, SavesAreRefusedBeforeLoadingAndWhileSignedOut) {
    std::vector<RESULT_CODE> codes;
    // No manager exists yet, and the callback is still answered with a code instead of being
    // dropped.
    CloudManager::SaveCloud(Into(codes)); // before the service's start-up ends
    EXPECT_EQ(CloudManager::SaveLocal(), RESULT_CODE::ERROR_DATA_NOT_LOADED);
    Start(true, false); // not signed in: the local copies load
    ASSERT_TRUE(CloudManager::isDataLoaded());
    CloudManager::SaveCloud(Into(codes));
    CloudManager::LoadCloud(Into(codes));
    CloudManager::SaveCloud(nullptr); // no callback is fine
    EXPECT_EQ(codes, (std::vector<RESULT_CODE>{RESULT_CODE::ERROR_DATA_NOT_LOADED, RESULT_CODE::ERROR_NOT_SIGNED_IN,
                                               RESULT_CODE::ERROR_NOT_SIGNED_IN}));
    // The refusals happen before the service is reached, so it saw neither a save nor a load.
    EXPECT_EQ(fake->saves + fake->loads, 0);
    // The plain calls answer through their callback only; boxes belong to the variants with a
    // popup.
    EXPECT_EQ(Showing<UIPopupYesNo>(), "");
    EXPECT_EQ(Showing<UIPopupOk>(), "");
}

TEST_F(Manager, QuittingBeforeLoadingWritesNothing) {
    Tolvan::CloudObEncFloat best("CLOUD_BEST_RECORD", CloudPersistence::HIGHEST, 0.0f, 0.0f);
    // Created without Start, because Start would run frames and so load the data.
    Engine::SceneObject::Create("CloudManager")->AddComponent<CloudManager>();
    CloudValue::ReqInitialize();
    best.value(5.0f);
    // Quitting normally saves the values to the device. Here that would write a 5 over a stored
    // record that was never read, so nothing is written and the key stays absent.
    Engine::Runtime::SendApplicationQuit(); // before the first frame: nothing loaded
    EXPECT_FALSE(SecurePrefs::HasKey("CLOUD_BEST_RECORD"));
    // These frames complete the load, after which the second quit is allowed to write the 6.
    Frames(2);
    best.value(6.0f);
    Engine::Runtime::SendApplicationQuit();
    EXPECT_EQ(SecurePrefs::GetFloat("CLOUD_BEST_RECORD"), 6.0f);
}

TEST_F(Manager, AFailureIsANetworkFailureOnlyWhenTheNetworkIsKnownDown) {
    struct Case {
        // Has three states: reachable, not reachable, and empty when it is not known. Only a
        // definite false turns a failure into a network failure.
        std::optional<bool> reachable;
        RESULT_CODE expected;
    };
    for (const Case& c : {Case{std::nullopt, RESULT_CODE::ERROR_UNKNOWN}, Case{true, RESULT_CODE::ERROR_UNKNOWN},
                          Case{false, RESULT_CODE::ERROR_NETWORK_FAILED}}) {
        Fresh();
        fake = std::make_shared<CloudTest::FakeGameServices>();
        CloudManager::SetGameServices(fake);
        // The case is captured by copy, because the function is kept by the manager and must not
        // refer to the loop's variable.
        CloudManager::networkReachable() = [c] { return c.reachable; };
        Start(true);
        // Set after Start, so the start-up runs normally and the failure belongs to the saves
        // alone.
        fake->saveSucceeds = false;
        std::vector<RESULT_CODE> codes;
        // One callback object is used for both saves. The service is asked twice, as the count of
        // 2 shows, but the callback is answered once with a single code.
        const CloudManager::ResultCallback callback = Into(codes);
        CloudManager::SaveCloud(callback);
        CloudManager::SaveCloud(callback); // the same callback waits once
        Frames(1);
        EXPECT_EQ(codes, (std::vector<RESULT_CODE>{c.expected}));
        EXPECT_EQ(fake->saves, 2);
    }
}

TEST_F(Manager, SavingWhileSignedOutAsksToSignInAndDoesNotThenSave) {
    Start(false, false);
    CloudManager::SaveCloudWithPopup();
    EXPECT_EQ(Showing<UIPopupYesNo>(), "You need to sign-in to the 'test cloud' | Would you like to sign in to the 'test cloud'?");
    // Yes starts the sign-in, and two frames later its result replaces the question.
    UIPopupYesNo::instance()->OnClickYes();
    Frames(2);
    EXPECT_EQ(Showing<UIPopupOk>(), "'test cloud' | Sign-in succeeded");
    EXPECT_EQ(fake->signIns, 1);
    // The save that raised the question is not resumed after the sign-in, so the player has to ask
    // for it again.
    EXPECT_EQ(fake->saves, 0);

    // The success box is closed first, so the next text read belongs to the failed attempt.
    CloseOk();
    // Signs the fake out again and makes the next attempt fail, this time through the direct
    // sign-in call and without a question before it.
    fake->signedIn = false;
    fake->signInSucceeds = false;
    CloudManager::SignInWithPopup();
    Frames(2);
    EXPECT_EQ(Showing<UIPopupOk>(), "'test cloud' | Sign-in failed with 'test cloud'");
}

TEST_F(Manager, BackupAsksSavesAndTellsTheResult) {
    Tolvan::CloudObEncFloat best("CLOUD_BEST_RECORD", CloudPersistence::HIGHEST, 0.0f, 0.0f);
    Start(true);
    // Changed after the load, so the 42 found in the cloud later must have been carried there by
    // the backup.
    best.SetValue(42.0f);

    CloudManager::AskSaveCloud();
    EXPECT_EQ(Showing<UIPopupYesNo>(), "Backup | Are you sure you want to back up your data to the cloud?");
    // No only closes the question; the frames that follow give a wrongly started save the time to
    // show up.
    UIPopupYesNo::instance()->OnClickNo();
    Frames(2);
    EXPECT_EQ(fake->saves, 0) << "no: nothing";

    CloudManager::AskSaveCloud();
    UIPopupYesNo::instance()->OnClickYes();
    Frames(2);
    EXPECT_EQ(Showing<UIPopupOk>(), "Backup | Your data has been backed up to the 'test cloud'");
    EXPECT_EQ(std::get<float>(fake->cloud["CLOUD_BEST_RECORD"].value), 42.0f);

    CloseOk();
    fake->saveSucceeds = false;
    // The network is reported as definitely down, which makes the failed save a network failure.
    CloudManager::networkReachable() = [] { return std::optional<bool>(false); };
    // This variant skips the question and goes straight to the save and its result box.
    CloudManager::SaveCloudWithPopup();
    Frames(2);
    EXPECT_EQ(Showing<UIPopupOk>(), "Backup failed | Please check your internet connection.");
}

TEST_F(Manager, ARestoreTellsTheResultThenEndsTheGame) {
    Tolvan::CloudObEncFloat best("CLOUD_BEST_RECORD", CloudPersistence::HIGHEST, 0.0f, 0.0f);
    Start(true);
    best.SetValue(20.0f);
    // The cloud is given a higher value than the 20 on the device, so under HIGHEST the restore
    // has to change the value to 50.
    fake->cloud["CLOUD_BEST_RECORD"] = Platform::CloudEntry{50.0f, 1};

    CloudManager::AskLoadCloud();
    EXPECT_EQ(Showing<UIPopupYesNo>(), "Restore | Do you want to recover data from the cloud?");
    UIPopupYesNo::instance()->OnClickYes();
    Frames(2);
    EXPECT_EQ(best.value(), 50.0f);
    EXPECT_EQ(Showing<UIPopupOk>(), "Restore | Restored with data from the 'test cloud'");
    // The quit waits for two boxes: closing the result brings up the notice to relaunch, and only
    // closing that one requests the quit.
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    CloseOk();
    EXPECT_EQ(Showing<UIPopupOk>(), "Exit the game | Relaunch the app.");
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    CloseOk();
    EXPECT_TRUE(Engine::Application::isQuitRequested());

    // Withdraws the request so the rest of the test goes on as if the game were running.
    Engine::Application::CancelQuit();
    fake->cloud["CLOUD_BEST_RECORD"] = Platform::CloudEntry{10.0f, 2}; // an older backup
    // The first attempt fails, so the 10 is not taken in yet.
    fake->loadSucceeds = false;
    CloudManager::LoadCloudWithPopup();
    Frames(2);
    // networkReachable is not set in this test, and a failed restore still asks the player to
    // check the connection.
    EXPECT_EQ(Showing<UIPopupOk>(), "Restore failed | Please check your internet connection.");
    // Now the load succeeds and offers 10 against the current 50; HIGHEST keeps the 50.
    fake->loadSucceeds = true;
    CloseOk();
    CloudManager::LoadCloud(nullptr);
    Frames(2);
    EXPECT_EQ(best.value(), 50.0f) << "a restored backup never lowers a HIGHEST value";
}

// Counts how often the holder is initialised. The count lives in a static function, so it survives
// a destroyed instance and would also pick up calls made on a duplicate.
class Holder : public Tolvan::UserCloudBase<Holder> {
public:
    static int& initialized() {
        static int count = 0;
        return count;
    }

protected:
    void Initialize() override { ++initialized(); }
};

TEST_F(Manager, TheUserDataHolderInitialisesAfterEveryLoad) {
    Holder::initialized() = 0;
    // Created before the manager, so the holder is already there when the first load completes.
    Holder::Instance();
    Engine::SceneObject::Create("CloudManager")->AddComponent<CloudManager>()->autoSignIn = false;
    EXPECT_FALSE(Holder::isInitialized().value());
    Frames(2); // no cloud load for a player not signed in: the local copies
    EXPECT_EQ(Holder::initialized(), 1);
    EXPECT_TRUE(Holder::isInitialized().value());
    // The player has to be signed in first, since LoadCloud is refused otherwise and the holder
    // would not run again.
    CloudManager::SignInCloud(nullptr);
    Frames(1);
    CloudManager::LoadCloud(nullptr);
    Frames(1);
    EXPECT_EQ(Holder::initialized(), 2) << "a restore runs it again";

    // The data is already loaded at this point, so a duplicate that got as far as initialising
    // would raise the count to 3.
    Engine::SceneObject::Create("Late")->AddComponent<Holder>(); // a duplicate is destroyed
    Frames(1);
    EXPECT_EQ(Holder::initialized(), 2);
    EXPECT_EQ(Tolvan::Leaderboards::GetPlatformID("SURVIVAL_TIME"), "");
}

} // namespace
