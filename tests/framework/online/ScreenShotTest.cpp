/*
 * Tests the screenshot tool from capture to cancel, save and share, with the screen, the clipboard
 * and the user's pictures folder replaced by ones the test controls. MakeTool builds the panel by
 * hand and has to run before a capture, because the fake screen reader looks at the object it
 * creates. A capture takes some frames, so the tests step the world until the tool reports it is
 * done and only then click a button. Files end up below the test's own data folder, which the base
 * fixture removes.
 */
#include "OnlineFixture.h"

#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "framework/online/UIScreenShot.h"
#include "platform/os/OsBridge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

class ScreenShotTest : public OnlineTest::OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // The user's pictures folder, through the XDG user-dirs file.
        m_config = m_data / "config";
        std::filesystem::create_directories(m_config);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(m_config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << (m_data / "Pictures").string() << "\"\n";
        // The old value is copied because setenv may invalidate the pointer that getenv returned.
        // An empty value is later treated like a variable that was not set.
        if (const char* previous = std::getenv("XDG_CONFIG_HOME"))
            m_previousConfig = previous;
        ::setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
        Platform::OsBridge::SetClipboardWriter([this](std::string_view text) {
            m_clipboard = text;
            return true;
        });
        // The screen as rendered: remembers whether the listed object was showing.
        Engine::TextureCodec::SetScreenReader([this]() -> std::shared_ptr<const Engine::Texture2D> {
            m_hiddenWhenRead = !m_hide->activeSelf();
            auto texture = std::make_shared<Engine::Texture2D>();
            texture->width = 4;
            texture->height = 2;
            // Four by two pixels with four bytes each make 32 bytes.
            texture->rgba.assign(32, 200);
            return texture;
        });
    }
    void TearDown() override {
        // The reader and the clipboard hook capture this fixture, so they are removed before it is
        // destroyed.
        Engine::TextureCodec::SetScreenReader({});
        Platform::OsBridge::SetClipboardWriter({});
        if (m_previousConfig.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", m_previousConfig.c_str(), 1);
        // The registry is global and would carry the captured sprite over into the next test.
        Engine::SpriteRegistry::Clear();
        OnlineFixture::TearDown();
    }

    Tolvan::UIScreenShot* MakeTool() {
        m_hide = Engine::UI::CreateUIObject("ScreenshotButton");
        Engine::SceneObject* object = Engine::UI::CreateUIObject("ScreenShot");
        auto* tool = object->AddComponent<Tolvan::UIScreenShot>();
        Tolvan::UIHndScreenShot& ui = tool->m_uiHandle;
        Engine::SceneObject* panel = Engine::UI::CreateUIObject("Panel", object->transform());
        ui.m_objScreenShot = panel->ref();
        ui.m_imgScreenShot = Engine::UI::CreateUIObject("Picture", panel->transform())->AddComponent<Engine::UI::Image>();
        ui.m_btnSave = Engine::UI::CreateUIObject("Save", panel->transform())->AddComponent<Engine::UI::Button>();
        ui.m_btnShare = Engine::UI::CreateUIObject("Share", panel->transform())->AddComponent<Engine::UI::Button>();
        ui.m_btnCancel = Engine::UI::CreateUIObject("Cancel", panel->transform())->AddComponent<Engine::UI::Button>();
        // The tool has to hide the listed objects before the screen is read and show them again
        // afterwards.
        ui.m_arrHideObjects = {m_hide->ref()};
        panel->SetActive(false);
        Engine::Runtime::Step();
        return tool;
    }

    std::filesystem::path m_config;
    std::string m_previousConfig;
    std::string m_clipboard;
    Engine::SceneObject* m_hide = nullptr;
    bool m_hiddenWhenRead = false;
};

TEST_F(ScreenShotTest, OpeningCapturesWithoutTheHiddenObjectsAndClearsEarlierScreenshots) {
    std::filesystem::create_directories(m_data);
    std::ofstream(m_data / "old_screenshot.png") << "x";
    std::ofstream(m_data / "keep.txt") << "x";
    Tolvan::UIScreenShot* tool = MakeTool();
    tool->OpenScreenShot();
    // Earlier screenshots are deleted as soon as the tool is opened, before the new capture has
    // finished. Other files in the folder stay.
    EXPECT_FALSE(std::filesystem::exists(m_data / "old_screenshot.png"));
    EXPECT_TRUE(std::filesystem::exists(m_data / "keep.txt"));
    ASSERT_TRUE(StepUntil([&] { return !tool->isCapturing(); }));
    EXPECT_TRUE(m_hiddenWhenRead);
    EXPECT_TRUE(m_hide->activeSelf()); // shown again with the panel
    EXPECT_TRUE(tool->m_uiHandle.isOpenedScreenShot());
    ASSERT_NE(tool->capture(), nullptr);
    EXPECT_EQ(tool->m_uiHandle.m_imgScreenShot.Get()->sprite(), Tolvan::UIHndScreenShot::SPRITE_NAME);
    // The picture takes its width from the captured texture, which is 4 pixels wide.
    EXPECT_EQ(tool->m_uiHandle.m_imgScreenShot.Get()->GetComponent<Engine::UI::RectTransform>()->sizeDelta().x, 4.0f);

    // Cancelling closes the panel and also drops the captured texture.
    tool->m_uiHandle.m_btnCancel.Get()->onClick().Invoke();
    EXPECT_FALSE(tool->m_uiHandle.isOpenedScreenShot());
    EXPECT_EQ(tool->capture(), nullptr);
}

TEST_F(ScreenShotTest, SavingGoesToThePicturesFolderAndSharingToTheDataFolderAndClipboard) {
    Tolvan::UIScreenShot* tool = MakeTool();
    tool->OpenScreenShot();
    ASSERT_TRUE(StepUntil([&] { return !tool->isCapturing(); }));
    tool->m_uiHandle.m_btnSave.Get()->onClick().Invoke();
    EXPECT_FALSE(tool->m_uiHandle.isOpenedScreenShot());
    // The name is made from the clock, which stands still in these tests, so asking again after
    // the save gives the same name.
    const std::filesystem::path saved = m_data / "Pictures" / (Tolvan::UIScreenShot::GetSaveName() + ".png");
    EXPECT_TRUE(std::filesystem::is_regular_file(saved)) << saved;
    EXPECT_EQ(Tolvan::UIScreenShot::GetSaveName(), "2026-05-14_09-00-00_screenshot");

    // Saving closed the panel, so sharing needs a new capture.
    tool->OpenScreenShot();
    ASSERT_TRUE(StepUntil([&] { return !tool->isCapturing(); }));
    tool->m_uiHandle.m_btnShare.Get()->onClick().Invoke();
    const std::filesystem::path shared = Tolvan::UIScreenShot::GetSavePath();
    // The shared file's name adds its own ending to the save name, which already ends in
    // "_screenshot", so the word appears twice.
    EXPECT_EQ(shared.filename(), "2026-05-14_09-00-00_screenshot_screenshot.png");
    // The clipboard text may arrive some frames after the click, so the test waits for it before
    // it reads the file.
    ASSERT_TRUE(StepUntil([&] { return !m_clipboard.empty(); }));
    EXPECT_EQ(m_clipboard, shared.string());
    std::string error;
    std::ifstream in(shared, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Decoding the file shows that a complete image was written and not just a file with the right
    // name.
    EXPECT_NE(Engine::TextureCodec::Decode(png, error), nullptr) << error;
}

} // namespace
