/*
 * Assembles the online panels from code and hands their parts to the components that drive them.
 * Three builders start from MakeShell, which gives a holder for the component, a root to show and
 * hide, and a panel for the contents; the share notice needs only a holder and a band. Each
 * builder returns the component with its visible part switched off, and nullptr when there is no
 * parent.
 */
#include "framework/online/OnlinePanelsBuilder.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/RectLayout.h"
#include "framework/ui/UIPopupParts.h"
#include "framework/ui/UILocalizedText.h"

#include <functional>

namespace Tolvan {

namespace {

using Engine::Vector2;
using Engine::UI::RectTransform;
using RectLayout::Place;
using RectLayout::Stretch;
using UIPopupParts::MakeImage;
using UIPopupParts::Rect;

// A label as UIBuildParts makes it, showing the identifier `textID` in the current language.
Engine::UI::Text* MakeLabel(const char* name, Engine::Transform* parent, Vector2 min, Vector2 max, Engine::Color color,
                            int size, const std::string& textID = {}) {
    Engine::UI::Text* label = UIPopupParts::MakeLabel(name, parent, min, max, color, size);
    // An empty identifier leaves a plain label for its component to fill. Otherwise the identifier
    // goes in before UILocalizedText is added, so that component finds it already there.
    if (!textID.empty()) {
        label->text(textID);
        label->sceneObject()->AddComponent<UILocalizedText>();
    }
    return label;
}

// The image object is the button itself, and its label stretches over the whole of it. No click
// listener is attached here; that is left to the caller or to the component given the button.
Engine::UI::Button* MakeButton(const char* name, Engine::Transform* parent, Vector2 anchor, Vector2 position,
                               const std::string& textID, const UIMessageBoxStyle& style) {
    Engine::SceneObject* object = MakeImage(name, parent, style.buttonSprite, style.buttonColor);
    Place(Rect(object), anchor, position, style.buttonSize);
    auto* button = object->AddComponent<Engine::UI::Button>();
    MakeLabel("Label", object->transform(), Vector2::zero(), Vector2::one(), style.labelColor, style.buttonLabelSize,
              textID);
    return button;
}

// A holder filling `parent`, its root (returned) with the dimmed backdrop, and the panel.
struct Shell {
    // Carries the component and stays active while the panel is hidden, so that the component can
    // still be asked to show it.
    Engine::SceneObject* holder = nullptr;
    // The object switched on and off; backdrop and panel are its children and follow it.
    Engine::SceneObject* root = nullptr;
    Engine::SceneObject* panel = nullptr;
};

Shell MakeShell(const char* name, Engine::Transform* parent, Vector2 panelSize, const UIMessageBoxStyle& style) {
    // Registered ahead of the images below, which name these sprites.
    UIPopupParts::RegisterRoundedSprites(style.panelSprite, style.buttonSprite);
    Shell shell;
    shell.holder = Engine::UI::CreateUIObject(name, parent);
    Stretch(Rect(shell.holder));
    shell.root = Engine::UI::CreateUIObject("Root", shell.holder->transform());
    Stretch(Rect(shell.root));
    Stretch(Rect(MakeImage("Backdrop", shell.root->transform(), "", style.backdropColor)));
    shell.panel = MakeImage("Panel", shell.root->transform(), style.panelSprite, style.panelColor);
    Place(Rect(shell.panel), {0.5f, 0.5f}, Vector2::zero(), panelSize);
    return shell;
}

} // namespace

CrossPromotion* OnlinePanelsBuilder::BuildCrossPromotion(Engine::Transform* parent, const UIMessageBoxStyle& style) {
    if (parent == nullptr)
        return nullptr;
    const Shell shell = MakeShell("CrossPromotion", parent, {640.0f, 620.0f}, style);
    shell.holder->SetActive(false); // settings first, then the component wakes
    auto* cross = shell.holder->AddComponent<CrossPromotion>();
    cross->m_objPopup = shell.root->ref();
    // Made without an identifier, as the promoted game's name is not a fixed text; the component
    // gets the label to write into.
    cross->m_txtCrossGame = MakeLabel("GameName", shell.panel->transform(), {0.05f, 0.80f}, {0.95f, 0.96f},
                                      style.titleColor, style.titleSize);
    Engine::SceneObject* picture = MakeImage("Picture", shell.panel->transform(), "", Engine::Color::white());
    Place(Rect(picture), {0.5f, 0.5f}, {0.0f, 40.0f}, {540.0f, 300.0f});
    cross->ImgCrossGame = picture->GetComponent<Engine::UI::Image>();
    // The height offset is half the button plus 30 above the panel's lower edge: a button 80 high
    // gives 70. The two anchors lie 281.6 apart on the 640 wide panel (179.2 and 460.8), so a
    // wider style.buttonSize would make the buttons overlap.
    cross->m_btnCrossLink = MakeButton("Play", shell.panel->transform(), {0.28f, 0.0f},
                                       {0.0f, style.buttonSize.y * 0.5f + 30.0f}, "구글 플레이", style);
    Engine::UI::Button* close = MakeButton("Close", shell.panel->transform(), {0.72f, 0.0f},
                                           {0.0f, style.buttonSize.y * 0.5f + 30.0f}, "TXT_CLOSE", style);
    // The listener holds a Ref instead of the raw pointer, so a click that comes after the
    // component is gone does nothing.
    close->onClick().AddListener([self = Engine::Ref<CrossPromotion>(cross)] {
        if (CrossPromotion* live = self.Get())
            live->OnClickClose();
    });
    // Hidden before the holder wakes, so the popup is already closed when the component first
    // runs.
    shell.root->SetActive(false);
    shell.holder->SetActive(true);
    return cross;
}

UIScreenShot* OnlinePanelsBuilder::BuildScreenShot(Engine::Transform* parent,
                                                   std::vector<Engine::Ref<Engine::SceneObject>> hideWhileCapturing,
                                                   const UIMessageBoxStyle& style) {
    if (parent == nullptr)
        return nullptr;
    const Shell shell = MakeShell("ScreenShot", parent, {600.0f, 1000.0f}, style);
    // The holder is not switched off here as it is for the cross-promotion, so the component is
    // added before its settings. Its waking code cannot count on m_uiHandle being filled.
    auto* tool = shell.holder->AddComponent<UIScreenShot>();
    UIHndScreenShot& ui = tool->m_uiHandle;
    ui.m_objScreenShot = shell.root->ref();
    // The panel, not the dimmed backdrop, serves as the background here.
    ui.m_transBG = Rect(shell.panel);
    ui.m_fFrameSize = 0.92f;
    Engine::SceneObject* frame = MakeImage("Frame", shell.panel->transform(), style.panelSprite,
                                           Engine::Color{0.85f, 0.88f, 0.95f, 1.0f});
    Place(Rect(frame), {0.5f, 0.5f}, {0.0f, 60.0f}, {480.0f, 780.0f});
    ui.m_imgFrame = frame->GetComponent<Engine::UI::Image>();
    // The capture is shown at its own size, scaled down into the frame.
    Engine::SceneObject* picture = MakeImage("Capture", frame->transform(), "", Engine::Color::white());
    Place(Rect(picture), {0.5f, 0.5f}, Vector2::zero(), {100.0f, 100.0f});
    // The scale applies on top of the size the picture is given: 800 by 1200 shows as 480 by 720
    // and fits the 480 by 780 frame. Anything wider than 800 or taller than 1300 would reach past
    // it.
    picture->transform()->localScale({0.6f, 0.6f, 1.0f});
    ui.m_imgScreenShot = picture->GetComponent<Engine::UI::Image>();
    const float buttonY = style.buttonSize.y * 0.5f + 24.0f;
    ui.m_btnSave = MakeButton("Save", shell.panel->transform(), {0.18f, 0.0f}, {0.0f, buttonY}, "TXT_SAVE", style);
    ui.m_btnShare = MakeButton("Share", shell.panel->transform(), {0.5f, 0.0f}, {0.0f, buttonY}, "TXT_SHARE", style);
    ui.m_btnCancel = MakeButton("Cancel", shell.panel->transform(), {0.82f, 0.0f}, {0.0f, buttonY}, "TXT_CANCEL", style);
    // Three buttons must share a 600 wide panel, so the style's width is replaced by 170. Their
    // anchors fall at 108, 300 and 492, which is 192 apart and leaves gaps of 22. Changing the
    // panel width, the anchors or this width means checking that sum again.
    for (Engine::UI::Button* button : {ui.m_btnSave.Get(), ui.m_btnShare.Get(), ui.m_btnCancel.Get()})
        Rect(button->sceneObject())->sizeDelta({170.0f, style.buttonSize.y});
    ui.m_arrHideObjects = std::move(hideWhileCapturing);
    shell.root->SetActive(false);
    return tool;
}

UILeaderboardView* OnlinePanelsBuilder::BuildLeaderboard(Engine::Transform* parent, const UIMessageBoxStyle& style) {
    if (parent == nullptr)
        return nullptr;
    const Shell shell = MakeShell("Leaderboard", parent, {640.0f, 980.0f}, style);
    auto* view = shell.holder->AddComponent<UILeaderboardView>();
    view->m_objPanel = shell.root->ref();
    MakeLabel("Title", shell.panel->transform(), {0.05f, 0.88f}, {0.95f, 0.97f}, style.titleColor, style.titleSize,
              "TXT_LEADERBOARD_TITLE");
    // Rows, player and status labels start empty and are filled by the view; only the title has a
    // fixed identifier.
    view->m_txtRows = MakeLabel("Rows", shell.panel->transform(), {0.08f, 0.30f}, {0.92f, 0.86f}, style.messageColor,
                                style.messageSize);
    // Lines start at the top left, so a short list does not float in the middle of the area.
    view->m_txtRows.Get()->alignment(Engine::UI::TextAnchor::UpperLeft);
    view->m_txtPlayer = MakeLabel("Mine", shell.panel->transform(), {0.08f, 0.20f}, {0.92f, 0.29f},
                                  style.titleColor, style.messageSize);
    // Lies inside the rows' area: on the 980 high panel the rows span 294 to 842.8 and the status
    // 441 to 588. Text in both at once would overlap.
    view->m_txtStatus = MakeLabel("Status", shell.panel->transform(), {0.08f, 0.45f}, {0.92f, 0.60f},
                                  style.messageColor, style.messageSize);
    Engine::UI::Button* close = MakeButton("Close", shell.panel->transform(), {0.5f, 0.0f},
                                           {0.0f, style.buttonSize.y * 0.5f + 30.0f}, "TXT_CLOSE", style);
    close->onClick().AddListener([self = Engine::Ref<UILeaderboardView>(view)] {
        if (UILeaderboardView* live = self.Get())
            live->Close();
    });
    // Only the root is hidden; the holder stays active with the view on it.
    shell.root->SetActive(false);
    return view;
}

UIShareNotice* OnlinePanelsBuilder::BuildShareNotice(Engine::Transform* parent, const UIMessageBoxStyle& style) {
    if (parent == nullptr)
        return nullptr;
    // No shell here: without a backdrop or root, the notice does not dim the screen, and the band
    // itself is what gets shown and hidden.
    Engine::SceneObject* holder = Engine::UI::CreateUIObject("ShareNotice", parent);
    Stretch(Rect(holder));
    auto* notice = holder->AddComponent<UIShareNotice>();
    Engine::SceneObject* band = MakeImage("Band", holder->transform(), style.panelSprite, style.panelColor);
    Place(Rect(band), {0.5f, 0.0f}, {0.0f, 160.0f}, {620.0f, 90.0f});
    notice->m_txtNotice = MakeLabel("Text", band->transform(), Vector2::zero(), Vector2::one(), style.titleColor,
                                    style.messageSize);
    notice->m_objNotice = band->ref(); // the band goes and comes with its text
    band->SetActive(false);
    return notice;
}

} // namespace Tolvan
