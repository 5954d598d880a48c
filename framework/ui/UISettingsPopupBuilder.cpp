/*
 * Each build function answers nullptr without a parent, makes a frame through MakeFrame, fills its
 * panel with the helpers below and calls frame.Wake() before returning the popup. The style
 * travels unchanged through the helpers, which read colours and sizes from it. What the popup
 * needs later (switch faces, the language label, the contents) is stored in its fields before the
 * wake. Click handlers hold an Engine::Ref rather than the popup itself, so a click after its
 * death does nothing.
 */
#include "framework/ui/UISettingsPopupBuilder.h"

#include "framework/ui/RectLayout.h"
#include "framework/ui/UIButtonLanguage.h"
#include "framework/ui/UILocalizedText.h"
#include "framework/ui/UIPopupParts.h"
#include "framework/ui/UIRectTransform.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

#include <functional>
#include <string>
#include <utility>

namespace Tolvan {

namespace {

using Engine::Vector2;
using UIPopupParts::ButtonLook;
using UIPopupParts::MakeButton;
using UIPopupParts::MakeLabel;
using LANGUAGE = StringLocalizer::LANGUAGE;

// Sprite, label colour and label size come from the message box style; the caller chooses only the
// button's colour.
ButtonLook Look(const UISettingsPopupStyle& style, Engine::Color color) {
    return ButtonLook{style.box.buttonSprite, color, style.box.labelColor, style.box.buttonLabelSize};
}

// A localised label.
Engine::UI::Text* MakeTextLabel(const char* name, Engine::Transform* parent, Vector2 min, Vector2 max,
                                Engine::Color color, int size, const std::string& textID) {
    // The identifier is written as the label's text before UILocalizedText is added, so it is
    // already there whenever the component reads it.
    Engine::UI::Text* label = MakeLabel(name, parent, min, max, color, size);
    label->text(textID);
    label->sceneObject()->AddComponent<UILocalizedText>();
    return label;
}

// A band of the options' contents, `index` rows from the top, with its name on the left.
Engine::Transform* MakeRow(Engine::Transform* contents, int index, const std::string& textID,
                           const UISettingsPopupStyle& style) {
    // Anchors and pivot lie on the top edge of the contents, so the y offset is the distance down
    // to the row's own top. With rowHeight 92, index 2 gives -184 and the row covers 184 to 276
    // below the top. A width delta of 0 keeps the row as wide as the contents.
    Engine::SceneObject* row = Engine::UI::CreateUIObject("Row", contents);
    Engine::UI::RectTransform* rect = UIPopupParts::Rect(row);
    rect->anchorMin({0.0f, 1.0f});
    rect->anchorMax({1.0f, 1.0f});
    rect->pivot({0.5f, 1.0f});
    rect->sizeDelta({0.0f, style.rowHeight});
    rect->anchoredPosition({0.0f, -style.rowHeight * static_cast<float>(index)});
    // An empty identifier leaves the row without a name, as for the cloud buttons, which use its
    // whole width.
    if (!textID.empty()) {
        Engine::UI::Text* label =
            MakeTextLabel("Name", row->transform(), {0.04f, 0.0f}, {0.69f, 1.0f}, style.rowLabelColor, style.rowLabelSize, textID);
        label->alignment(Engine::UI::TextAnchor::MiddleLeft);
    }
    return row->transform();
}

// A switch at the right of a row: one look for on and one for off, children of one button.
ObjectToggle MakeSwitch(Engine::Transform* row, const UISettingsPopupStyle& style, std::function<void()> onClick) {
    // The button gets no text and a clear colour of its own; what the player sees are the two
    // faces laid over it.
    Engine::UI::Button* button = MakeButton("Switch", row, {0.82f, 0.5f}, Vector2::zero(), style.switchSize, {},
                                            Look(style, Engine::Color::clear()), std::move(onClick));
    ObjectToggle toggle;
    const struct {
        const char* name;
        const char* textID;
        Engine::Color color;
    } looks[] = {{"On", "TXT_ON", style.switchOnColor}, {"Off", "TXT_OFF", style.switchOffColor}};
    // The look's name also decides where the face is stored: "On" goes to m_objOn, anything else
    // to m_objOff. Renaming "On" here alone would send both faces to m_objOff and leave m_objOn
    // unset. Neither face is shown or hidden here.
    for (const auto& look : looks) {
        Engine::SceneObject* face = UIPopupParts::MakeImage(look.name, button->transform(), style.box.buttonSprite, look.color);
        RectLayout::Stretch(UIPopupParts::Rect(face));
        // The face covers the whole button, so its image is kept out of hit tests and leaves them
        // to the button's own clear image.
        face->GetComponent<Engine::UI::Image>()->raycastTarget(false);
        MakeTextLabel("Label", face->transform(), Vector2::zero(), Vector2::one(), style.box.labelColor,
                      style.box.buttonLabelSize - 4, look.textID);
        (std::string_view(look.name) == "On" ? toggle.m_objOn : toggle.m_objOff) = face;
    }
    return toggle;
}

// The options' rows: five switches, the language and the cloud buttons.
constexpr int kOptionRows = 7;
// Canvas units at the top of the options panel for its title.
constexpr float kTitleBand = 90.0f;

// A window between the title and the close button in which the rows scroll when the panel is
// too low for them (a landscape screen); answers the scrolled contents, `rows` rows high.
Engine::UI::RectTransform* MakeScrolledContents(Engine::Transform* panel, int rows, const UISettingsPopupStyle& style) {
    // The bottom inset is the close button's height plus 60, which leaves 30 below and 30 above
    // it; the top inset is the title band. In the default 920 high panel the window gets 920 - 90
    // - 60 = 770 less the button's height, so 7 rows of 92 (644) fit without scrolling while the
    // button is at most 126 high.
    Engine::SceneObject* viewport = UIPopupParts::MakeImage("Viewport", panel, {}, Engine::Color::clear());
    Engine::UI::RectTransform* window = UIPopupParts::Rect(viewport);
    RectLayout::Stretch(window, {0.03f, 0.0f}, {0.97f, 1.0f});
    window->offsetMin({0.0f, style.box.buttonSize.y + 60.0f});
    window->offsetMax({0.0f, -kTitleBand});
    viewport->AddComponent<Engine::UI::RectMask2D>(); // the clear image takes the drags between rows
    auto* scroll = viewport->AddComponent<Engine::UI::ScrollRect>();
    scroll->horizontal(false);
    scroll->movementType(Engine::UI::ScrollRect::MovementType::Clamped);
    Engine::UI::RectTransform* contents = UIPopupParts::Rect(Engine::UI::CreateUIObject("Contents", viewport->transform()));
    // With anchors and pivot at the window's top, position zero shows the first row, and a greater
    // height only extends the contents downwards.
    contents->anchorMin({0.0f, 1.0f});
    contents->anchorMax({1.0f, 1.0f});
    contents->pivot({0.5f, 1.0f});
    // The height comes from `rows`, not from the children, so it must match the number of rows the
    // caller makes.
    contents->sizeDelta({0.0f, style.rowHeight * static_cast<float>(rows)});
    contents->anchoredPosition(Vector2::zero());
    scroll->content(contents);
    return contents;
}

// In landscape the panel keeps its width and takes the screen's height, less a margin.
void FitPanelToLandscape(Engine::Transform* panel, Vector2 size) {
    // Both x anchors are 0.5, so the offsets alone set the width: a size.x of 660 gives -330 and
    // 330. The y anchors 0.03 and 0.97 with zero offsets give 94% of the parent's height, so
    // size.y plays no part in this layout.
    auto* swap = panel->sceneObject()->AddComponent<UIRectTransform>();
    swap->m_defaultOrientation = Engine::ScreenOrientation::PORTRAIT;
    TransformSetting landscape;
    landscape.m_orientation = Engine::ScreenOrientation::LANDSCAPE_LEFT;
    landscape.m_anchorMin = {0.5f, 0.03f};
    landscape.m_anchorMax = {0.5f, 0.97f};
    landscape.m_offsetMin = {-size.x * 0.5f, 0.0f};
    landscape.m_offsetMax = {size.x * 0.5f, 0.0f};
    swap->m_arrSettings.push_back(landscape);
}

// A popup of class T in the message boxes' look with a panel of `size`.
template <class T>
UIPopupParts::PopupFrame<T> MakeFrame(const char* name, Engine::Transform* parent, const UISettingsPopupStyle& style,
                                      Vector2 size) {
    const UIMessageBoxStyle& box = style.box;
    return UIPopupParts::MakePopup<T>(name, parent, box.backdropColor, box.panelSprite, box.panelColor, size);
}

// A click handler that reaches the popup only while it lives.
template <class T> std::function<void()> Call(T* popup, void (T::*method)()) {
    // Callers name T explicitly so that a derived popup converts to the base that declares the
    // method: ReqClose is bound through UIPopupBase for both the options and the pause popup.
    const Engine::Ref<T> ref(popup);
    return [ref, method] {
        if (T* live = ref.Get())
            (live->*method)();
    };
}

// The face tag a language's own name is drawn in, when the localiser tells one.
std::string FaceOf(LANGUAGE language) {
    // The localiser is asked for only once it is known to exist. The face is empty both without a
    // localiser and when it has no option for the language.
    if (!StringLocalizer::IsInstantiated())
        return {};
    const StringLocalizer::Option* option = StringLocalizer::Instance()->GetOption(language);
    return option != nullptr ? option->font() : std::string();
}

} // namespace

UIOptionBase* UISettingsPopupBuilder::BuildOptions(Engine::Transform* parent, const UISettingsPopupStyle& style) {
    if (parent == nullptr)
        return nullptr;
    const UIMessageBoxStyle& box = style.box;
    const auto frame = MakeFrame<UIOptionBase>("PopupOptions", parent, style, style.optionsPanelSize);
    UIOptionBase* options = frame.popup;
    // The title and the close button keep their heights; the rows take what lies between.
    Engine::UI::Text* title =
        MakeTextLabel("Title", frame.panel, {0.05f, 1.0f}, {0.95f, 1.0f}, box.titleColor, box.titleSize, "TXT_OPTION_TITLE");
    // Both y anchors lie on the panel's top edge, so the offsets alone give the title its height:
    // from -90 to -10, 80 units, whatever the panel's height in either orientation.
    Engine::UI::RectTransform* titleRect = UIPopupParts::Rect(title->sceneObject());
    titleRect->offsetMin({0.0f, -kTitleBand});
    titleRect->offsetMax({0.0f, -10.0f});

    FitPanelToLandscape(frame.panel, style.optionsPanelSize);
    Engine::UI::RectTransform* contents = MakeScrolledContents(frame.panel, kOptionRows, style);
    options->m_rtContents = contents;
    Engine::Transform* rows = contents->transform();

    // Each MakeRow call below takes the next index, and their number must equal kOptionRows. A row
    // added without raising it would hang below the contents' end, where the clamped scrolling
    // does not reach.
    int index = 0;
    options->m_togSound = MakeSwitch(MakeRow(rows, index++, "TXT_OPTION_SOUND", style), style,
                                     Call<UIOptionBase>(options, &UIOptionBase::OnClickSound));
    options->m_togMusic = MakeSwitch(MakeRow(rows, index++, "TXT_OPTION_MUSIC", style), style,
                                     Call<UIOptionBase>(options, &UIOptionBase::OnClickMusic));
    options->m_togVibration = MakeSwitch(MakeRow(rows, index++, "TXT_OPTION_VIBRATION", style), style,
                                         Call<UIOptionBase>(options, &UIOptionBase::OnClickVibration));
    options->m_togFrame = MakeSwitch(MakeRow(rows, index++, "TXT_OPTION_FRAME", style), style,
                                     Call<UIOptionBase>(options, &UIOptionBase::OnClickFrameRate));
    options->m_togReduceMotion = MakeSwitch(MakeRow(rows, index++, "TXT_OPTION_REDUCE_MOTION", style), style,
                                            Call<UIOptionBase>(options, &UIOptionBase::OnClickReduceMotion));

    Engine::Transform* languageRow = MakeRow(rows, index++, "TXT_OPTION_LANGUAGE", style);
    // The button is made without text because its label is the separate one below. That label
    // comes from MakeLabel, without an identifier or UILocalizedText, and is handed to the popup
    // through m_txtLanguage.
    Engine::UI::Button* language =
        MakeButton("Language", languageRow, {0.78f, 0.5f}, Vector2::zero(), {230.0f, style.switchSize.y}, {},
                   Look(style, box.buttonColor), Call<UIOptionBase>(options, &UIOptionBase::OnClickLanguage));
    options->m_txtLanguage = MakeLabel("Name", language->transform(), Vector2::zero(), Vector2::one(), box.labelColor,
                                       box.buttonLabelSize - 4);

    // In the default panel the contents are 660 x 0.94 = 620.4 wide. The anchors 0.27 and 0.73 are
    // then 285.4 apart, which leaves about 5 units between two 280 wide buttons; a wider cloudSize
    // or a narrower panel makes them overlap.
    Engine::Transform* cloudRow = MakeRow(rows, index++, {}, style);
    const Vector2 cloudSize{280.0f, style.switchSize.y};
    MakeButton("Save", cloudRow, {0.27f, 0.5f}, Vector2::zero(), cloudSize, "TXT_OPTION_SAVE",
               Look(style, box.buttonColor), [ref = Engine::Ref<UIOptionBase>(options)] {
                   if (UIOptionBase* live = ref.Get())
                       live->OnClickSave();
               });
    MakeButton("Load", cloudRow, {0.73f, 0.5f}, Vector2::zero(), cloudSize, "TXT_OPTION_LOAD",
               Look(style, box.buttonColor), [ref = Engine::Ref<UIOptionBase>(options)] {
                   if (UIOptionBase* live = ref.Get())
                       live->OnClickLoad();
               });

    // The parent is the panel, not the contents, so the button stays in place while the rows
    // scroll. Its y of half the height plus 30 keeps a centred button 30 units off the panel's
    // bottom edge, matching the window's bottom inset.
    MakeButton("Close", frame.panel, {0.5f, 0.0f}, {0.0f, box.buttonSize.y * 0.5f + 30.0f}, box.buttonSize, "TXT_CLOSE",
               Look(style, box.buttonColor), Call<UIPopupBase>(options, &UIPopupBase::ReqClose));
    // Waking comes after all fields and children are in place, so whatever the popup does then
    // finds them; keep additions above this line.
    frame.Wake();
    return options;
}

UIPopupLanguage* UISettingsPopupBuilder::BuildLanguage(Engine::Transform* parent, const UISettingsPopupStyle& style) {
    if (parent == nullptr)
        return nullptr;
    const UIMessageBoxStyle& box = style.box;
    const auto frame = MakeFrame<UIPopupLanguage>("PopupLanguage", parent, style, style.languagePanelSize);
    FitPanelToLandscape(frame.panel, style.languagePanelSize);
    MakeTextLabel("Title", frame.panel, {0.05f, 0.86f}, {0.95f, 0.97f}, box.titleColor, box.titleSize, "TXT_LANGUAGE");
    // The order players look for them in: the game's own language first.
    const LANGUAGE languages[] = {LANGUAGE::KOREAN, LANGUAGE::ENGLISH, LANGUAGE::JAPANESE,
                                  LANGUAGE::CHINESE_SIMPLIFIED, LANGUAGE::CHINESE_TRADITIONAL};
    // One button height plus a gap of 16. With the default 92 the step is 108, so the buttons sit
    // at -150, -258 and so on down from the panel's top.
    const float step = style.rowHeight + 16.0f;
    // The loop is bounded by LANGUAGE_COUNT, not by the array, so `languages` needs at least that
    // many entries; a new language must be added there too.
    for (int i = 0; i < StringLocalizer::LANGUAGE_COUNT; ++i) {
        const LANGUAGE language = languages[i];
        Engine::UI::Button* button =
            MakeButton("LanguageButton", frame.panel, {0.5f, 1.0f},
                       {0.0f, -150.0f - step * static_cast<float>(i)}, {400.0f, style.rowHeight}, {},
                       Look(style, style.switchOffColor), nullptr);
        Engine::UI::Text* name = MakeLabel("Name", button->transform(), Vector2::zero(), Vector2::one(), box.labelColor,
                                           box.buttonLabelSize);
        name->language(FaceOf(language));
        // The button itself was made without a click handler; this component ties it to its
        // language. The normal colour equals the one the button was built with, so an unselected
        // button keeps its look.
        auto* choice = button->sceneObject()->AddComponent<UIButtonLanguage>();
        choice->m_language = language;
        choice->m_txtLanguage = name;
        choice->m_imgBackground = button->sceneObject()->GetComponent<Engine::UI::Image>();
        choice->m_colSelected = box.buttonColor;
        choice->m_colNormal = style.switchOffColor;
    }
    frame.Wake();
    return frame.popup;
}

// No landscape layout is added to this panel, unlike those of the other two popups.
UIPopupPause* UISettingsPopupBuilder::BuildPause(Engine::Transform* parent, const UISettingsPopupStyle& style) {
    if (parent == nullptr)
        return nullptr;
    const UIMessageBoxStyle& box = style.box;
    const auto frame = MakeFrame<UIPopupPause>("PopupPause", parent, style, style.pausePanelSize);
    MakeTextLabel("Title", frame.panel, {0.05f, 0.72f}, {0.95f, 0.95f}, box.titleColor, box.titleSize, "TXT_PAUSED");
    MakeTextLabel("Message", frame.panel, {0.06f, 0.40f}, {0.94f, 0.72f}, box.messageColor, box.messageSize,
                  "TXT_PAUSE_MESSAGE");
    // Both buttons share this height. Their anchors 0.28 and 0.72 are 264 units apart in the
    // default 600 wide panel, so box.buttonSize.x must stay below that to keep them from touching.
    const float y = box.buttonSize.y * 0.5f + 30.0f;
    MakeButton("Continue", frame.panel, {0.28f, 0.0f}, {0.0f, y}, box.buttonSize, "TXT_CONTINUE",
               Look(style, box.buttonColor), Call<UIPopupBase>(frame.popup, &UIPopupBase::ReqClose));
    // The handler captures nothing, as RequestOpen is static; it does not ask the pause popup to
    // close.
    MakeButton("Options", frame.panel, {0.72f, 0.0f}, {0.0f, y}, box.buttonSize, "TXT_OPTION_TITLE",
               Look(style, style.switchOffColor), [] { UIOptionBase::RequestOpen(); });
    frame.Wake();
    return frame.popup;
}

} // namespace Tolvan
