// Heap allocations of the frames of the open options popup, headless: once it shows and its
// labels have been laid out, a frame (the canvas update, layout, the draw list of its panel,
// switches and labels, the event system) makes none, in Korean as in English, and neither do the
// frames that show a switch flipped. This program replaces operator new to count them, so
// it stands apart from the other UI tests.
#include "bench/support/AllocationCounter.h"
#include "bench/support/OptionsPopupScene.h"

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/DrawList.h"
#include "framework/persistence/SecurePrefs.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using LANGUAGE = Tolvan::StringLocalizer::LANGUAGE;

class OptionsPopupAllocationTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
        Tolvan::SecurePrefs::Reset();
        Engine::PlayerPrefs::Open(std::filesystem::path()); // in memory
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Engine::PlayerPrefs::Close();
        Tolvan::SecurePrefs::Reset();
        Engine::Screen::Reset();
    }

    // Allocations of `count` frames, each drawn into one kept list, after `settle` frames.
    long long Frames(int count, int settle = 10) {
        for (int i = 0; i < settle; ++i)
            Frame();
        const long long before = BenchSupport::g_allocations.load();
        for (int i = 0; i < count; ++i)
            Frame();
        return BenchSupport::g_allocations.load() - before;
    }
    void Frame() {
        Engine::Runtime::Step();
        Engine::UI::Canvas::BuildDrawList(m_list);
    }

    Engine::UI::DrawList m_list;
};

TEST_F(OptionsPopupAllocationTest, AFrameOfTheShownPopupAllocatesNothing) {
    for (LANGUAGE language : {LANGUAGE::KOREAN, LANGUAGE::ENGLISH}) {
        Fresh();
        Tolvan::UIOptionBase* options = BenchSupport::BuildOptionsPopupScene(language);
        ASSERT_TRUE(options->isOpend());
        EXPECT_EQ(Frames(120), 0) << Tolvan::StringLocalizer::GetLanguageTag(language);
        EXPECT_GT(m_list.texts().size(), 10u) << "the popup's labels are drawn";
    }
}

// The click itself stores the switch in the preference store; the frames that then show the
// other look allocate nothing.
TEST_F(OptionsPopupAllocationTest, TheFramesAfterASwitchFlipsAllocateNothing) {
    Tolvan::UIOptionBase* options = BenchSupport::BuildOptionsPopupScene(LANGUAGE::ENGLISH);
    options->OnClickMusic();
    Frames(0);
    options->OnClickMusic(); // both looks have been drawn once
    Frames(0);
    long long made = 0;
    for (int i = 0; i < 4; ++i) {
        options->OnClickMusic();
        made += Frames(5, 0);
    }
    EXPECT_EQ(made, 0);
}

} // namespace
