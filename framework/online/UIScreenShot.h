#pragma once
// The screenshot tool: captures the screen at the end of the frame (without the objects listed
// to hide), shows it in a panel, and saves it to the user's pictures folder or shares it. On a
// desktop, sharing saves the PNG in the data folder and puts its path on the clipboard with a
// short notice. Main thread only.

#include "engine/core/Routine.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/behaviour/CachedBehaviour.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tolvan {

// The panel's scene references.
struct UIHndScreenShot {
    static constexpr const char* SPRITE_NAME = "UIScreenShot_Capture";

    Engine::Ref<Engine::SceneObject> m_objScreenShot;
    Engine::Ref<Engine::UI::Image> m_imgScreenShot;
    Engine::Ref<Engine::UI::Image> m_imgFrame;
    Engine::Vector2 m_pivot{0.5f, 0.5f};
    float m_fFrameSize = 1.0f;
    Engine::Ref<Engine::UI::RectTransform> m_transBG;
    Engine::Ref<Engine::UI::Button> m_btnSave;
    Engine::Ref<Engine::UI::Button> m_btnShare;
    Engine::Ref<Engine::UI::Button> m_btnCancel;
    std::vector<Engine::Ref<Engine::SceneObject>> m_arrHideObjects;

    bool isOpenedScreenShot() const;
    void ShowScreenShot(bool bShow);
    // The picture at its own size with m_pivot, the frame at the background's size times
    // m_fFrameSize; then the hidden objects come back.
    void SetCaptureImage(const std::shared_ptr<const Engine::Texture2D>& texture);
    void OpenScreenShot(const std::shared_ptr<const Engine::Texture2D>& texture);
    void ShowHideObjects(bool bShow);
    void ShowSaveButton(bool bShow);
    // Each button that is set gets its action as its only click handler.
    void Initialize(std::function<void()> onClickSave, std::function<void()> onClickShare,
                    std::function<void()> onClickCancel);
};

class UIScreenShot : public CachedBehaviour {
public:
    static constexpr const char* TXT_SAVED = "TXT_SCREENSHOT_SAVED";
    static constexpr const char* TXT_SAVE_FAILED = "TXT_SCREENSHOT_SAVE_FAILED";
    static constexpr const char* TXT_SHARED = "TXT_SCREENSHOT_SHARED";

    UIHndScreenShot m_uiHandle;

    std::shared_ptr<const Engine::Texture2D> capture() const { return m_texCapture; }
    bool isCapturing() const { return IsRoutineRunning(m_coCapture); }

    // Hides the listed objects, captures, shows the panel, and deletes earlier screenshots of
    // the data folder.
    void OpenScreenShot();
    void ToggleScreenShot();
    void CaptureScreenShot(std::function<void()> onCaptureComplete);
    void ClearScreenShot();
    // Deletes every ".png" file directly in the persistent data folder.
    static void ClearSavedScreenShots();
    void OnClickSave();
    void OnClickShare();
    void OnClickCancel();

    // "yyyy-MM-dd_HH-mm-ss_screenshot" in local time.
    static std::string GetSaveName();
    // The data folder's "<GetSaveName()>_screenshot.png".
    static std::filesystem::path GetSavePath();
    // Writes the PNG into the user's pictures folder; the file written, or empty.
    std::filesystem::path SaveScreenShotToGallery();
    // Writes the PNG to GetSavePath(); the file written, or empty.
    std::filesystem::path SaveScreenShot();
    static std::filesystem::path SaveImageToGallery(const Engine::Texture2D& texture, const std::string& title,
                                                    const std::string& description);

protected:
    void Start() override;

private:
    Engine::Routine CoCapture(std::function<void()> onCaptureComplete);
    Engine::Routine CoShareWhenWritten(std::filesystem::path file);

    std::shared_ptr<const Engine::Texture2D> m_texCapture;
    Engine::RoutineHandle m_coCapture;
};

} // namespace Tolvan
