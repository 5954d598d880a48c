// The game over missing or broken tables: the player is told once, on standard error, which
// table failed and why in the words of `zibber tables check`, and a run that ends because the
// spawn table ran out is not shown as a hit.
#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"
#include "game/scene/GameScene.h"
#include "game/run/PlayManager.h"
#include "game/screens/PlayView.h"
#include "game/screens/UIResult.h"
#include "game/scene/WindowScene.h"

#include "ControllerFixture.h"
#include "TableText.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Zibber::PLAY_STATUS;
using Zibber::PlayManager;

// The scene keeps its language in the fixture's scratch store and reads the shipped texts.
class TableNoticeTest : public ControllerTestSupport::ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        // The process id keeps test programs running side by side out of each other's folder.
        // Tests in one process share the name, so leftovers are removed before the folder is made.
        m_root = fs::temp_directory_path() / ("zibber-notice-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "Tables");
        // Only the texts are copied. BulletData.csv and SpawnData.csv do not exist until a test
        // writes them, so a test that skips one gets the missing-file case.
        fs::copy_file(fs::path(ZIBBER_RESOURCES_DIR) / "Tables/Localization.csv",
                      m_root / "Tables/Localization.csv");
        m_previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(m_root);
        Engine::Screen::Reset();
        Engine::HeadlessBackend::Install(Engine::HeadlessDesc{1.0 / 60.0, 720, 1280});
    }
    void TearDown() override {
        ControllerFixture::TearDown();
        Engine::Screen::Reset();
        // The root goes back before the scratch folder is deleted, so it never names a folder that
        // is gone.
        Engine::Resources::SetRoot(m_previousRoot);
        // Both tables are static and outlive the test, so they are emptied here for whichever test
        // runs next.
        Zibber::BulletData::LoadTable(std::nullopt);
        Zibber::BulletSpawnData::LoadTable(std::nullopt);
        fs::remove_all(m_root);
    }
    // Binary mode keeps the CRLF breaks byte for byte. The parent folder must already exist,
    // because a stream that fails to open drops the text without an error.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(m_root / relative, std::ios::binary) << text;
    }

    // Builds the window's scene and plays one run to its result; answers the view.
    static Engine::Ref<Zibber::PlayView> PlayOneRun() {
        Zibber::WindowSceneDesc desc;
        desc.controllerPanels = false;
        desc.sound = false;
        Zibber::GameScene::ApplyLayerSettings();
        Zibber::GameScene::Build(Zibber::WindowScene::Desc(desc));
        Engine::Runtime::Step();
        Zibber::BulletData::LoadTable(std::nullopt); // no rows left by an earlier test of the program
        Zibber::BulletData::LoadTable();
        Zibber::BulletSpawnData::LoadTable(); // what the first run start does
        PlayManager::ReqStartPlay();
        // The frame limit turns a run that never ends into a failed expectation below instead of a
        // hang. With an empty spawn table the run should leave PLAYING well within 30 frames.
        for (int frame = 0; frame < 30 && PlayManager::playStatus().value() == PLAY_STATUS::PLAYING; ++frame)
            Engine::Runtime::Step();
        // This has to be EXPECT: gtest's ASSERT macros return without a value and so do not
        // compile in a function that returns one.
        EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::RESULT);
        Engine::Runtime::Step();
        return Engine::Ref<Zibber::PlayView>(Engine::FindObjectOfType<Zibber::PlayView>());
    }
    // The result screen's title.
    static std::string ResultTitle() {
        const Zibber::UIResult* result = Zibber::UIResult::instance();
        if (result == nullptr || result->m_txtTitle.empty() || result->m_txtTitle.front().Get() == nullptr)
            return "<none>";
        return result->m_txtTitle.front().Get()->text();
    }

    fs::path m_root;
    fs::path m_previousRoot;
};

TEST_F(TableNoticeTest, BrokenTablesAreToldOnceAndTheirEndIsNoHit) {
    // The row is well formed; the capital K in "Key" is the only fault. Together with the absent
    // BulletData.csv this gives two different reasons for an empty table in one run.
    Write("Tables/SpawnData.csv", TestSupport::Crlf({"Key,GroupID,SpawnTiming,LoopInterval,LoopEnd,LoopAngleAdder,RandomGroupID",
                                                      "1,1,0,0,0,0,"}));
    ::testing::internal::CaptureStderr();
    const auto view = PlayOneRun();
    Zibber::BulletData::LoadTable();
    Zibber::BulletSpawnData::LoadTable(); // loading again tells nothing new
    const std::string told = ::testing::internal::GetCapturedStderr();

    const std::string tables = (m_root / "Tables").generic_string();
    EXPECT_EQ(told, "zibber: the table Tables/BulletData is empty, so no volley fires a bullet: BulletData.csv: "
                    "missing in " + tables + ": the table stays empty\n"
                    "zibber: the table Tables/SpawnData is empty, so every run ends at once: SpawnData.csv:1: "
                    "precache failed: the header lacks \"key\" (it has \"Key\" (names are case-sensitive)); it must "
                    "name the columns key,GroupID,SpawnTiming,LoopInterval,LoopEnd,LoopAngleAdder,RandomGroupID; "
                    "the table stays empty\n");
    ASSERT_TRUE(view);
    EXPECT_EQ(ResultTitle(), "End of the level");
}

TEST_F(TableNoticeTest, AHeaderThatLoadsNoRowIsToldToo) {
    Write("Tables/BulletData.csv", TestSupport::Crlf({TestSupport::kBulletHeader}));
    // Here both headers are right. The bullet table has nothing below its header, and the spawn
    // table's one row uses the reserved key -1, so it does not count as a row either.
    Write("Tables/SpawnData.csv", TestSupport::Crlf({TestSupport::kSpawnHeader, "-1,1,0,0,0,0,"}));
    ::testing::internal::CaptureStderr();
    PlayOneRun();
    const std::string told = ::testing::internal::GetCapturedStderr();
    // Only this fragment is searched for, so further lines on standard error do no harm. Its
    // closing line break pins that the reason ends there.
    EXPECT_NE(told.find("the table Tables/BulletData is empty, so no volley fires a bullet: BulletData.csv: the "
                        "table has no rows\n"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("the table Tables/SpawnData is empty, so every run ends at once: SpawnData.csv: the table "
                        "has no rows\n"),
              std::string::npos)
        << told;
}

} // namespace
