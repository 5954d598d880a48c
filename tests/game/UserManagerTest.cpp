// The best record: a new best stored at once, every run submitted in milliseconds, the result
// showing the best in the run's own frame, and the best of an earlier game back after a restart.
#include "GameplayFixture.h"
#include "framework/cloud/FakeGameServices.h"

#include "game/GameTexts.h"
#include "game/PlayView.h"
#include "game/UserManager.h"
#include "game/WindowScene.h"

#include "framework/cloud/CloudManager.h"
#include "framework/persistence/SecurePrefs.h"
#include "framework/ui/TextFormat.h"

#include "engine/device/Application.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/gameservices/DeviceCloud.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

using Zibber::PlayManager;
using Zibber::UserManager;

// Gives each test its own folder, used both as the persistent data path and as the home of
// prefs.db. Restart keeps that folder while replacing the world and reopening the store, so what a
// test finds afterwards must have come from disk.
class BestRecord : public GameplayTest::ResourcesFixture {
protected:
    void SetUp() override {
        ResourcesFixture::SetUp();
        // The counter separates tests within one process and the process id separates processes:
        // the third test set up in a process gets a name ending in "-2".
        static std::atomic<int> counter{0};
        m_folder = std::filesystem::temp_directory_path() /
                   ("zibber-best-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Engine::Application::persistentDataPath(m_folder);
        OpenStore();
    }
    void TearDown() override {
        ResourcesFixture::TearDown();
        Engine::PlayerPrefs::Close();
        Tolvan::SecurePrefs::Reset();
        Engine::Application::persistentDataPath({});
        // With an error code the removal does not throw, so a file that cannot be deleted does not
        // fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // Also used by Restart on the same prefs.db, so values saved before it can be read back.
    void OpenStore() {
        Tolvan::SecurePrefs::Reset();
        Engine::PlayerPrefs::Open(m_folder / "prefs.db");
    }
    // The window's game scene over the device cloud in the scratch folder, a few frames in.
    Engine::Ref<Zibber::PlayView> StartGame() {
        Engine::HeadlessBackend::Install();
        Zibber::GameScene::RegisterComponentTypes(); // the bullet templates' components
        Zibber::WindowSceneDesc window;
        window.controllerPanels = false;
        window.sound = false;
        Zibber::GameSceneDesc desc = Zibber::WindowScene::Desc(window);
        desc.heroInvincible = true; // runs end when the test says
        // The callback below writes to this local by reference, so it has to run before StartGame
        // returns; it holds its own copy of the window description.
        Engine::Ref<Zibber::PlayView> view;
        desc.onBuilt = [&view, window](const Zibber::GameSceneObjects& built) {
            view = Zibber::WindowScene::Decorate(built, window);
        };
        Zibber::GameScene::Build(desc);
        Zibber::BulletSpawnData::LoadTable(); // a timeline, so a run lasts
        Frames(3);
        return view;
    }
    // The process ends as the game's does, and a new one starts over the same folder.
    void Restart() {
        // The quit is sent while the world and the open store still exist, so whatever saves on
        // quit can still write. Only then is the world replaced and the store closed and reopened.
        // Views from before are stale; take a new one from StartGame.
        Engine::Runtime::SendApplicationQuit();
        WorldFixture::Fresh();
        Engine::PlayerPrefs::Close();
        OpenStore();
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Engine::Runtime::Step();
    }
    // The whole label must match, not a part of it.
    static bool Shows(const Zibber::PlayView& view, const std::string& text) {
        for (const Zibber::PlayLabel& label : view.labels())
            if (label.text == text)
                return true;
        return false;
    }
    // Built from the text table and the view's own formatter, so the tests do not depend on the
    // wording or the number format.
    static std::string BestText(float seconds) {
        return Tolvan::FormatIndexed(Zibber::GameTexts::Text("TXT_BEST_TIME"), Zibber::PlayView::FormatRecord(seconds));
    }

    std::filesystem::path m_folder;
};

TEST_F(BestRecord, OnlyABetterRunIsStoredButEveryRunIsSubmittedInMilliseconds) {
    auto fake = std::make_shared<CloudTest::FakeGameServices>();
    UserManager::Instance();
    Tolvan::CloudManager::SetGameServices(fake);
    // Switched off before the first frame is stepped.
    Engine::SceneObject::Create("CloudManager")->AddComponent<Tolvan::CloudManager>()->autoCloudLoad = false;
    Frames(1);
    int heard = 0;
    const Tolvan::EventEx::Handler<void(Tolvan::ObservableType::ObEncFloat&)> observer([&heard](auto&) { ++heard; });
    UserManager::bestRecord().AddObserver(observer);

    // The same 12.5 s arrives twice, once through the event and once directly. The second is no
    // improvement, so the observer hears one change, yet both are submitted.
    PlayManager::onRecordPlay().Call(12.5f); // as the play manager raises it
    UserManager::RecordPlay(12.5f);
    // 7.0009 s is 7000.9 ms and is expected as 7000: the fraction is cut, not rounded.
    UserManager::RecordPlay(7.0009f);
    UserManager::RecordPlay(0.0f);
    EXPECT_EQ(UserManager::bestRecord().Value(), 12.5f);
    EXPECT_EQ(heard, 1);
    UserManager::bestRecord().DelObserver(observer); // the record outlives the test
    // Read before another frame is stepped, so the write cannot be waiting for one.
    EXPECT_EQ(Tolvan::SecurePrefs::GetFloat(UserManager::CLOUD_BEST_RECORD), 12.5f) << "stored at once";
    Frames(1);
    const std::vector<std::pair<std::string, std::int64_t>> expected{
        {"SURVIVAL_TIME", 12500}, {"SURVIVAL_TIME", 12500}, {"SURVIVAL_TIME", 7000}, {"SURVIVAL_TIME", 0}};
    EXPECT_EQ(fake->submitted, expected);
}

TEST_F(BestRecord, TheResultShowsTheNewBestAndARestartBringsItBack) {
    Engine::Ref<Zibber::PlayView> view = StartGame();
    ASSERT_TRUE(Tolvan::CloudManager::isDataLoaded()) << "the device cloud signed in and loaded";
    PlayManager::ReqStartPlay();
    Frames(20);
    ASSERT_EQ(PlayManager::playStatus().value(), Zibber::PLAY_STATUS::PLAYING);
    PlayManager::ReqExitPlay(); // a run left during play records nothing
    Frames(1);
    EXPECT_EQ(UserManager::bestRecord().Value(), 0.0f);

    PlayManager::ReqStartPlay();
    Frames(30);
    PlayManager::ReqResultPlay();
    // Narrowed to float like the record itself, which lets the checks below compare exactly. The
    // record is read before any further frame, so ReqResultPlay itself must have set it; the label
    // is given one frame to follow.
    const float time = static_cast<float>(PlayManager::playTime());
    ASSERT_GT(time, 0.0f);
    EXPECT_EQ(UserManager::bestRecord().Value(), time);
    Frames(1);
    EXPECT_TRUE(Shows(*view.Get(), BestText(time)));

    Restart();
    view = StartGame();
    // No run was played since the restart, so the value can only come from what was saved in the
    // folder.
    EXPECT_EQ(UserManager::bestRecord().Value(), time);
    EXPECT_TRUE(Shows(*view.Get(), BestText(time))) << "the lobby shows the earlier game's best";
}

TEST_F(BestRecord, AReloadedSceneBacksUpThroughTheSameServices) {
    Engine::HeadlessBackend::Install();
    Zibber::GameSceneDesc desc;
    desc.heroInvincible = true;
    Zibber::GameScene::Register(desc);
    Engine::SceneManager::LoadScene(Zibber::GameScene::BUILD_INDEX);
    Frames(3);
    UserManager::RecordPlay(30.0f);
    // The second load comes after the record was made, so the save below is asked of a scene that
    // did not see the run.
    Engine::SceneManager::LoadScene(Zibber::GameScene::BUILD_INDEX);
    Frames(3);
    // Stays empty until the callback runs, so a save that never answers fails the check just as an
    // error code does.
    std::optional<Tolvan::RESULT_CODE> saved;
    Tolvan::CloudManager::SaveCloud(Tolvan::CloudManager::ResultCallback([&saved](Tolvan::RESULT_CODE code) { saved = code; }));
    Frames(2);
    ASSERT_EQ(saved, Tolvan::RESULT_CODE::SUCCESS);

    // A separate cloud object over the same folder reads the saved data independently of the
    // running game. Its variable is created with zeros and is filled only after Initialize and
    // Poll, so 30 must come from the database.
    Platform::DeviceCloud cloud(m_folder); // what the database holds
    auto best = cloud.CreateVariable(UserManager::CLOUD_BEST_RECORD, Platform::CloudPolicy::Highest, 0.0f, 0.0f);
    cloud.Initialize(true, true, true);
    cloud.Poll();
    EXPECT_EQ(std::get<float>(best->value()), 30.0f);
}

TEST_F(BestRecord, ADamagedDeviceCloudFallsBackToTheLocalBest) {
    Tolvan::SecurePrefs::SetFloat(UserManager::CLOUD_BEST_RECORD, 12.5f);
    {
        // The inner block closes the stream, so all 8192 bytes are on disk before StartGame opens
        // the cloud.
        std::ofstream damaged(m_folder / Platform::DeviceCloud::FILE_NAME, std::ios::binary);
        damaged << std::string(8192, '\x5a');
    }
    testing::internal::CaptureStderr();
    StartGame();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(UserManager::bestRecord().Value(), 12.5f);
    EXPECT_EQ(Tolvan::SecurePrefs::GetFloat(UserManager::CLOUD_BEST_RECORD), 12.5f) << "the load did not lower it";
    EXPECT_NE(said.find("Device cloud:"), std::string::npos) << said;
    // The damaged file is expected to be kept under a name containing ".corrupt-", not deleted;
    // one such entry in the folder is enough.
    bool movedAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        movedAside |= entry.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_TRUE(movedAside);
}

} // namespace
