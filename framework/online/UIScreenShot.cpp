/*
 * Captures the screen in a routine, shows the picture in a panel and writes it as a PNG to the
 * pictures folder or the data folder. OpenScreenShot hides the listed objects, CoCapture stores
 * the picture in m_texCapture at the end of the frame, and its callback fills the panel and brings
 * the objects back. Save, share and cancel all drop the picture and close the panel, so the first
 * two must write it before they clear it.
 */
#include "framework/online/UIScreenShot.h"

#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/render/Sprite.h"
#include "framework/behaviour/SceneObjectExtensions.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/online/UIShareNotice.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/DeviceTime.h"
#include "platform/os/OsBridge.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace Tolvan {

namespace {

// An empty action leaves the button's present listeners in place. Otherwise they are removed
// first, so a second Initialize does not make one click run two actions.
void BindClick(const Engine::Ref<Engine::UI::Button>& button, std::function<void()> action) {
    Engine::UI::Button* live = button.Get();
    if (live == nullptr || !action)
        return;
    live->onClick().RemoveAllListeners();
    live->onClick().AddListener(std::move(action));
}

bool WritePng(const Engine::Texture2D& texture, const std::filesystem::path& file) {
    const std::string png = Engine::TextureCodec::EncodePng(texture);
    // Tested before the file is opened, because trunc would already have emptied an existing one.
    if (png.empty())
        return false;
    std::error_code failed;
    // The error code is not examined here: if the folder is still missing, the stream fails to
    // open and the result is false.
    std::filesystem::create_directories(file.parent_path(), failed);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closed before the test, since the last buffered bytes are written here and a failure of that
    // write shows only afterwards.
    out.close();
    return static_cast<bool>(out);
}

} // namespace

bool UIHndScreenShot::isOpenedScreenShot() const {
    const Engine::SceneObject* panel = m_objScreenShot.Get();
    return panel != nullptr && panel->activeSelf();
}

void UIHndScreenShot::ShowScreenShot(bool bShow) { SceneObjectExtensions::SafeSetActive(m_objScreenShot, bShow); }

void UIHndScreenShot::SetCaptureImage(const std::shared_ptr<const Engine::Texture2D>& texture) {
    // Without a texture the image is left as it was, but the steps below still run.
    if (Engine::UI::Image* image = m_imgScreenShot.Get(); image != nullptr && texture) {
        Engine::SpriteRegistry::RegisterTexture(SPRITE_NAME, texture);
        image->sprite(SPRITE_NAME);
        if (auto* rect = image->GetComponent<Engine::UI::RectTransform>()) {
            rect->pivot(m_pivot);
            rect->sizeDelta({static_cast<float>(texture->width), static_cast<float>(texture->height)});
        }
    }
    Engine::UI::Image* frame = m_imgFrame.Get();
    const Engine::UI::RectTransform* background = m_transBG.Get();
    if (frame != nullptr && background != nullptr)
        if (auto* rect = frame->GetComponent<Engine::UI::RectTransform>()) {
            const Engine::Rect area = background->rect();
            // A background of 1920 by 1080 with m_fFrameSize 0.5 gives a frame of 960 by 540.
            rect->sizeDelta({area.width * m_fFrameSize, area.height * m_fFrameSize});
        }
    // Outside the conditions above on purpose: the objects hidden for the capture must come back
    // even when there is no picture or no frame.
    ShowHideObjects(true);
}

void UIHndScreenShot::OpenScreenShot(const std::shared_ptr<const Engine::Texture2D>& texture) {
    ShowScreenShot(true);
    SetCaptureImage(texture);
}

void UIHndScreenShot::ShowHideObjects(bool bShow) { SceneObjectExtensions::SetActiveAll(m_arrHideObjects, bShow); }

void UIHndScreenShot::ShowSaveButton(bool bShow) {
    if (Engine::UI::Button* button = m_btnSave.Get())
        SceneObjectExtensions::SafeSetActive(button->sceneObject(), bShow);
}

void UIHndScreenShot::Initialize(std::function<void()> onClickSave, std::function<void()> onClickShare,
                                 std::function<void()> onClickCancel) {
    BindClick(m_btnSave, std::move(onClickSave));
    BindClick(m_btnShare, std::move(onClickShare));
    BindClick(m_btnCancel, std::move(onClickCancel));
}

void UIScreenShot::Start() {
    // Each handler holds a Ref rather than a bare pointer and asks it at the click, so it does
    // nothing once the Ref gives null.
    const auto bound = [self = Engine::Ref<UIScreenShot>(this)](void (UIScreenShot::*action)()) {
        return [self, action] {
            if (UIScreenShot* live = self.Get())
                (live->*action)();
        };
    };
    m_uiHandle.Initialize(bound(&UIScreenShot::OnClickSave), bound(&UIScreenShot::OnClickShare),
                          bound(&UIScreenShot::OnClickCancel));
}

void UIScreenShot::OpenScreenShot() {
    // Must come before the capture, so that the frame being read is drawn without these objects.
    m_uiHandle.ShowHideObjects(false);
    CaptureScreenShot([this] { m_uiHandle.OpenScreenShot(m_texCapture); });
    // The new capture lives only in memory until it is saved or shared, so this removes files of
    // earlier shares and not the picture being taken.
    ClearSavedScreenShots();
}

void UIScreenShot::ToggleScreenShot() {
    if (m_uiHandle.isOpenedScreenShot())
        m_uiHandle.ShowScreenShot(false);
    else
        OpenScreenShot();
}

void UIScreenShot::CaptureScreenShot(std::function<void()> onCaptureComplete) {
    // Keeps one capture at a time: a second call before the frame ends replaces the first, whose
    // callback then does not run.
    StopRoutine(m_coCapture);
    m_coCapture = StartRoutine(CoCapture(std::move(onCaptureComplete)));
}

Engine::Routine UIScreenShot::CoCapture(std::function<void()> onCaptureComplete) {
    // Cleared before the wait, so capture() gives null rather than the previous picture while this
    // one is pending.
    m_texCapture = nullptr;
    co_yield Engine::WaitForEndOfFrame{};
    m_texCapture = Engine::TextureCodec::ReadScreen();
    if (!m_texCapture)
        DebugEmpty::LogError("UIScreenShot.CaptureScreenShot() - the screen could not be read");
    // Called after a failed read too; OpenScreenShot relies on this to get its hidden objects
    // shown again.
    if (onCaptureComplete)
        onCaptureComplete();
}

void UIScreenShot::ClearScreenShot() { m_texCapture = nullptr; }

void UIScreenShot::ClearSavedScreenShots() {
    std::error_code failed;
    // With the error code, a folder that cannot be opened gives an end iterator and the loop body
    // does not run. The extension test is exact, so "a.PNG" stays.
    for (const auto& entry : std::filesystem::directory_iterator(Engine::Application::persistentDataPath(), failed)) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && entry.path().extension() == ".png")
            std::filesystem::remove(entry.path(), ignored);
    }
}

std::string UIScreenShot::GetSaveName() {
    const CivilTime now = DateTimeExtensions::ToCivil(DeviceTime::LocalNow());
    // With a four-digit year the name takes 30 characters and the terminator. Zero padding makes
    // names sort by time; two within the same second are equal, and WritePng then overwrites the
    // earlier file.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d_screenshot", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    return text;
}

std::filesystem::path UIScreenShot::GetSavePath() {
    return Engine::Application::persistentDataPath() / (GetSaveName() + "_screenshot.png");
}

std::filesystem::path UIScreenShot::SaveImageToGallery(const Engine::Texture2D& texture, const std::string& title,
                                                       const std::string& description) {
    (void)description; // a desktop's pictures folder keeps no descriptions
    const std::filesystem::path folder = Platform::OsBridge::PicturesFolder();
    if (folder.empty())
        return {};
    const std::filesystem::path file = folder / (title + ".png");
    return WritePng(texture, file) ? file : std::filesystem::path();
}

std::filesystem::path UIScreenShot::SaveScreenShotToGallery() {
    // Without a capture there is neither a file nor a notice; past this point the player is told
    // of success or failure.
    if (!m_texCapture)
        return {};
    std::filesystem::path file = SaveImageToGallery(*m_texCapture, GetSaveName(), "screenshot");
    if (file.empty())
        DebugEmpty::LogError("UIScreenShot.SaveScreenShotToGallery() - the picture was not saved");
    UIShareNotice::Show(file.empty() ? TXT_SAVE_FAILED : TXT_SAVED);
    return file;
}

std::filesystem::path UIScreenShot::SaveScreenShot() {
    if (!m_texCapture)
        return {};
    const std::filesystem::path file = GetSavePath();
    return WritePng(*m_texCapture, file) ? file : std::filesystem::path();
}

void UIScreenShot::OnClickSave() {
    SaveScreenShotToGallery();
    ClearScreenShot();
    m_uiHandle.ShowScreenShot(false);
}

void UIScreenShot::OnClickShare() {
    const std::filesystem::path file = SaveScreenShot();
    ClearScreenShot();
    m_uiHandle.ShowScreenShot(false);
    // The path is empty when there was no capture or the write failed; then no routine starts and
    // no notice appears.
    if (!file.empty())
        StartRoutine(CoShareWhenWritten(file));
}

// Takes the path by value because the routine can outlive the local variable of OnClickShare.
Engine::Routine UIScreenShot::CoShareWhenWritten(std::filesystem::path file) {
    const float until = Engine::Time::unscaledTime() + 3.0f;
    std::error_code failed;
    // Looks every 0.05 s for at most 3 s, in unscaled time so that a paused game does not stall
    // it. The test after the loop tells a found file from a timeout.
    while (!std::filesystem::exists(file, failed) && Engine::Time::unscaledTime() < until)
        co_yield Engine::WaitForSecondsRealtime{0.05f};
    if (!std::filesystem::exists(file, failed))
        co_return;
    // A desktop has no share sheet: the saved file's place goes to the clipboard.
    if (Platform::OsBridge::SetClipboardText(file.string()))
        UIShareNotice::Show(TXT_SHARED);
}

void UIScreenShot::OnClickCancel() {
    ClearScreenShot();
    m_uiHandle.ShowScreenShot(false);
}

} // namespace Tolvan
