/*
 * Builds the three controller panels as UI objects and keeps their controls placed for the
 * screen's shape. Build creates the panels, fills them, gives each a switch button and, last, adds
 * the layout component to the shared root with weak references to what was made. From then on that
 * component's Update places the controls again when the screen turns, while a switch click goes
 * through its panel to the shared controller preference, which the panels follow. FreeScreenRect
 * derives the free field from the same cross geometry that Relayout uses, so both must change
 * together.
 */
#include "game/controllers/ControllerPanels.h"

#include "game/screens/SafeAreaRect.h"
#include "game/screens/ScreenCanvas.h"

#include "engine/device/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/RectLayout.h"
#include "framework/ui/UILocalizedText.h"

#include <algorithm>

namespace Zibber {

namespace {

using Engine::Vector2;
using Engine::UI::RectTransform;
using Tolvan::RectLayout::Place;
using Tolvan::RectLayout::Stretch;
using Dir = Player::MOVE_DIRECTION;
using Type = UIController::TYPE;

// A click on a switch button chooses its panel's switch type.
class ControllerSwitchButton : public Tolvan::CachedBehaviour, public Engine::UI::IPointerClickHandler {
public:
    explicit ControllerSwitchButton(Engine::Ref<UIController> panel) : m_panel(panel) {}
    void OnPointerClick(Engine::UI::PointerEventData&) override {
        if (UIController* panel = m_panel.Get())
            panel->OnClickSwitch();
    }

private:
    Engine::Ref<UIController> m_panel;
};

// Shows an arrow button pressed while the hero holds its direction, whether a finger or a key
// holds it.
class ArrowPressedTint : public Tolvan::CachedBehaviour {
public:
    Engine::Ref<Engine::UI::Image> m_image;
    Dir m_eDirection = Dir::NONE;
    Engine::Color m_normal;
    Engine::Color m_pressed;

protected:
    void Update() override {
        Engine::UI::Image* image = m_image.Get();
        const Player* hero = Player::currentInstance();
        if (image == nullptr)
            return;
        // Polled from the hero's held directions rather than from pointer events, which is why
        // keys light the button too. Without a hero the button falls back to its normal colour.
        const Engine::Color color = hero != nullptr && hero->IsMoving(m_eDirection) ? m_pressed : m_normal;
        if (image->color() != color)
            image->color(color);
    }
};

// Registers the panels' own shapes, leaving a sprite the game registered under a name alone.
void RegisterSprites() {
    // The lookup by name also makes a second Build harmless here: it finds the shapes of the first
    // and registers nothing.
    auto add = [](const char* name, Engine::SpriteShape shape, float thickness, float corner) {
        if (Engine::SpriteRegistry::Find(name) != nullptr)
            return;
        Engine::SpriteDesc desc;
        desc.name = name;
        desc.shape = shape;
        desc.thickness = thickness;
        desc.cornerRadius = corner;
        desc.pixelWidth = desc.pixelHeight = 128;
        Engine::SpriteRegistry::Register(desc);
    };
    add(ControllerSprites::BUTTON, Engine::SpriteShape::RoundedBox, 0.0f, 0.35f);
    add(ControllerSprites::PAD_BASE, Engine::SpriteShape::Ring, 0.08f, 0.0f);
    add(ControllerSprites::PAD_KNOB, Engine::SpriteShape::Circle, 0.0f, 0.0f);
}

// The glyph on each arrow button, indexed by MOVE_DIRECTION.
constexpr std::array<const char*, 4> kArrowGlyphs{"\u25C0", "\u25B6", "\u25B2", "\u25BC"};

// The text identifier of each controller's player-facing name, indexed by TYPE.
constexpr std::array<const char*, 3> kTypeLabels{"TXT_CONTROLLER_ARROWS", "TXT_CONTROLLER_PAD",
                                                 "TXT_CONTROLLER_TILT"};

RectTransform* Rect(Engine::SceneObject* object) {
    return object->GetComponent<RectTransform>();
}

// An image under `parent`; `takesHits` false lets touches pass through to what lies below.
Engine::SceneObject* MakeImage(const char* name, Engine::Transform* parent, const std::string& sprite,
                               Engine::Color color, bool takesHits = true) {
    Engine::SceneObject* object = Engine::UI::CreateUIObject(name, parent);
    auto* image = object->AddComponent<Engine::UI::Image>();
    image->sprite(sprite);
    image->color(color);
    image->raycastTarget(takesHits);
    return object;
}

// With `bLocalized` the text is an identifier the label shows in the current language.
Tolvan::UILocalizedText* MakeLabel(Engine::Transform* parent, const std::string& text, Engine::Color color,
                                   int size, bool bLocalized = false) {
    Engine::SceneObject* object = Engine::UI::CreateUIObject("Label", parent);
    Stretch(Rect(object));
    auto* label = object->AddComponent<Engine::UI::Text>();
    label->text(text);
    label->color(color);
    label->fontSize(size);
    label->alignment(Engine::UI::TextAnchor::MiddleCenter);
    // The label is stretched over its whole parent, so the hit is left to the button's image
    // beneath it.
    label->raycastTarget(false);
    // The identifier is already in the text when the localising component is added. Plain labels
    // such as the arrow glyphs return null.
    return bLocalized ? object->AddComponent<Tolvan::UILocalizedText>() : nullptr;
}

// The types are assigned after the component is added, so this relies on Start running later: it
// is there that the panel subscribes and begins to compare m_eType with the chosen type.
UIController* MakePanel(const char* name, Engine::Transform* parent, Type type, Type switchType) {
    Engine::SceneObject* object = Engine::UI::CreateUIObject(name, parent);
    Stretch(Rect(object));
    auto* panel = object->AddComponent<UIController>();
    panel->m_eType = type;
    panel->m_eSwitchType = switchType;
    return panel;
}

// The label names the controller a click leads to, not the one in use: the arrow panel's button
// reads TXT_CONTROLLER_PAD. m_eSwitchType indexes the label table unchecked, so it must be set and
// name a controller before this call.
RectTransform* MakeSwitch(UIController* panel, const ControllerPanelsDesc& desc) {
    Engine::SceneObject* object =
        MakeImage("Switch", panel->transform(), desc.switchSprite, desc.switchColor);
    object->AddComponent<ControllerSwitchButton>(Engine::Ref<UIController>(panel));
    MakeLabel(object->transform(), kTypeLabels[static_cast<size_t>(panel->m_eSwitchType)], desc.labelColor,
              30, true);
    return Rect(object);
}

} // namespace

ControllerPanels::Built ControllerPanels::Build(Engine::UI::Canvas& canvas,
                                                const ControllerPanelsDesc& desc) {
    RegisterSprites();
    Built built;
    built.canvas = &canvas;
    Engine::SceneObject* rootObject = Engine::UI::CreateUIObject("ControllerPanels", canvas.transform());
    rootObject->AddComponent<SafeAreaRect>(); // the controls keep clear of cut-outs
    Engine::Transform* root = rootObject->transform();

    // The switch types form a ring, arrows to pad to tilt and back to arrows, so repeated clicks
    // reach each controller. The panels array below must keep the order of TYPE.
    UIController* arrows = MakePanel("ArrowPanel", root, Type::ARROW_KEY, Type::VIRTUAL_PAD);
    UIController* pad = MakePanel("PadPanel", root, Type::VIRTUAL_PAD, Type::GYRO);
    UIController* gyro = MakePanel("GyroPanel", root, Type::GYRO, Type::ARROW_KEY);
    built.panels = {arrows, pad, gyro};

    // The loop index becomes the MOVE_DIRECTION, so these names, kArrowGlyphs and the offsets in
    // Relayout must all keep the order left, right, up, down.
    const std::array<const char*, 4> arrowNames{"Left", "Right", "Up", "Down"};
    for (size_t i = 0; i < arrowNames.size(); ++i) {
        Engine::SceneObject* object =
            MakeImage(arrowNames[i], arrows->transform(), desc.arrowSprite, desc.arrowColor);
        auto* button = object->AddComponent<UIControllerArrowButton>();
        button->m_eDirection = static_cast<Dir>(i);
        auto* tint = object->AddComponent<ArrowPressedTint>();
        tint->m_image = object->GetComponent<Engine::UI::Image>();
        tint->m_eDirection = button->m_eDirection;
        tint->m_normal = desc.arrowColor;
        tint->m_pressed = desc.arrowPressedColor;
        MakeLabel(object->transform(), kArrowGlyphs[i], desc.labelColor, 56);
        built.arrows[i] = button;
    }

    // The touch area is an invisible image so it takes the touches over its whole rectangle.
    Engine::SceneObject* area = MakeImage("TouchArea", pad->transform(), {}, Engine::Color::clear());
    // Base and knob take no hits, which leaves the touches to the area that carries the pad
    // component. The knob is a child of the base and so travels with it when the base moves.
    Engine::SceneObject* base =
        MakeImage("Base", area->transform(), desc.padBaseSprite, desc.padBaseColor, false);
    Place(Rect(base), {0.5f, 0.5f}, Vector2::zero(), {desc.padBaseSize, desc.padBaseSize});
    Engine::SceneObject* knob =
        MakeImage("Knob", base->transform(), desc.padKnobSprite, desc.padKnobColor, false);
    Place(Rect(knob), {0.5f, 0.5f}, Vector2::zero(), {desc.padKnobSize, desc.padKnobSize});
    // Added to the area and not to the panel, because Relayout resizes the pad's own scene object
    // as the touch area.
    auto* stick = area->AddComponent<UIControllerVirtualPad>();
    stick->m_tranTouchArea = Rect(area);
    stick->m_tranStickRange = Rect(base);
    stick->m_tranStick = Rect(knob);
    stick->m_bSetCenterOnTouch = desc.padSetCenterOnTouch;
    stick->m_fStickDistance = desc.padStickDistance;
    stick->m_fMinDistance = desc.padMinDistance;
    stick->m_bUseSpeed = desc.padUseSpeed;
    built.pad = stick;

    auto* tilt = gyro->sceneObject()->AddComponent<UIControllerGyro>();
    tilt->m_fSkipRange = desc.gyroSkipRange;
    built.gyro = tilt;
    // The hint is a bare holder without an image; Relayout sizes it and the stretched label fills
    // it.
    Engine::SceneObject* hint = Engine::UI::CreateUIObject("Hint", gyro->transform());
    built.tiltHintText = MakeLabel(hint->transform(), "TXT_TILT_HINT", desc.labelColor, 32, true);
    built.tiltHint = Rect(hint);

    for (size_t i = 0; i < built.panels.size(); ++i)
        built.switches[i] = MakeSwitch(built.panels[i].Get(), desc);

    // Comes after the controls because it copies the finished set of references. The root is
    // stored in built before that copy, so m_built holds it too, and the arrow size must be set
    // before Relayout, which would otherwise use the default of 140.
    auto* layout = rootObject->AddComponent<ControllerPanels>();
    built.root = layout;
    layout->m_built = built;
    layout->m_fArrowSize = desc.arrowSize;
    layout->Relayout();
    return built;
}

ControllerPanels::Built ControllerPanels::BuildOverlay(const ControllerPanelsDesc& desc, int sortingOrder) {
    return Build(*ScreenCanvas::Create("ControllerCanvas", sortingOrder), desc);
}

// Only a change of orientation counts: going from 720 x 1280 to 1080 x 1920 places nothing anew,
// since the placement depends on the orientation and the arrow size, not on pixels.
void ControllerPanels::Update() {
    if (!m_bLaidOut || landscapeScreen() != m_bLandscape)
        Relayout();
}

// The text changes even when tilt is not chosen, so a player who reaches the tilt panel later
// through the switch buttons still reads it.
void ControllerPanels::ShowTiltUnavailable() {
    if (Tolvan::UILocalizedText* hint = m_built.tiltHintText.Get())
        hint->SetTextID("TXT_TILT_UNAVAILABLE");
    // Writing the preference notifies the panels, which hides the tilt panel and shows the arrows.
    // Another choice is left as it is.
    if (UIController::controllerType().Value() == UIController::TYPE::GYRO)
        UIController::controllerType().Value(UIController::TYPE::ARROW_KEY);
}

// A square screen counts as portrait.
bool ControllerPanels::landscapeScreen() {
    return Engine::Screen::width() > Engine::Screen::height();
}

void ControllerPanels::Relayout() {
    m_bLandscape = landscapeScreen();
    m_bLaidOut = true;
    // Portrait: the arrow cross at the bottom centre, the pad's area across the lower part.
    // Landscape: the cross in the lower-left corner, the pad's area over the left side.
    const Vector2 crossAnchor = m_bLandscape ? Vector2{0.0f, 0.0f} : Vector2{0.5f, 0.0f};
    // The 1.07 leaves a gap between neighbours: with size 140 the step is 149.8, so the left
    // button's inner side lies 79.8 from the centre, clear of the up button's side at 70.
    const float step = m_fArrowSize * 1.07f;
    const Vector2 crossCentre = CrossCentre(m_bLandscape, m_fArrowSize);
    const std::array<Vector2, 4> offsets{Vector2{-step, 0.0f}, Vector2{step, 0.0f}, Vector2{0.0f, step},
                                         Vector2{0.0f, -step}};
    for (size_t i = 0; i < m_built.arrows.size(); ++i)
        if (UIControllerArrowButton* arrow = m_built.arrows[i].Get())
            Place(Rect(arrow->sceneObject()), crossAnchor, crossCentre + offsets[i],
                  {m_fArrowSize, m_fArrowSize});

    if (UIControllerVirtualPad* pad = m_built.pad.Get()) {
        Stretch(Rect(pad->sceneObject()), Vector2::zero(),
                m_bLandscape ? Vector2{0.45f, 0.8f} : Vector2{1.0f, 0.45f});
        // A touch may have moved the base, and an offset from the old area need not suit the new
        // one.
        if (RectTransform* base = pad->m_tranStickRange.Get())
            base->anchoredPosition(Vector2::zero()); // back to the area's centre
    }

    // The same place in each panel, so the button stays under the finger while the player steps
    // through the controllers.
    for (const Engine::Ref<RectTransform>& button : m_built.switches)
        if (RectTransform* rect = button.Get())
            Place(rect, {1.0f, 0.0f}, {-100.0f, 60.0f}, {170.0f, 80.0f});

    // The tilt hint sits where the cross would be, clear of the hero's range.
    if (RectTransform* hint = m_built.tiltHint.Get()) {
        if (m_bLandscape)
            Place(hint, {0.0f, 0.0f}, {crossCentre.x, crossCentre.y}, {step * 2.8f, 160.0f});
        else
            Place(hint, {0.5f, 0.0f}, {0.0f, crossCentre.y}, {600.0f, 80.0f});
    }
}

// With size 140 the step is 149.8, giving (284.62, 284.62) in landscape and (0, 247.17) in
// portrait, where the down button's lower side ends 27.37 above the anchor. The factor 1.07 is
// repeated in Relayout and FreeScreenRect and must be the same in all three.
Vector2 ControllerPanels::CrossCentre(bool bLandscape, float arrowSize) {
    const float step = arrowSize * 1.07f;
    return bLandscape ? Vector2{step * 1.9f, step * 1.9f} : Vector2{0.0f, step * 1.65f};
}

// Asks the screen for its shape instead of reading m_bLandscape, so the result is right even
// before Update has reacted to a turn. Without a canvas, one canvas unit counts as one pixel.
Engine::Rect ControllerPanels::FreeScreenRect(float topReserve) const {
    const Engine::Rect usable = SafeAreaRect::UsableArea();
    const Engine::UI::Canvas* canvas = m_built.canvas.Get();
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    // The cross's far edge from the safe area's corner, in pixels: the band every controller
    // keeps (the pad and tilt panels use the same band, so switching does not move the field).
    const float step = m_fArrowSize * 1.07f;
    const Vector2 centre = CrossCentre(landscapeScreen(), m_fArrowSize);
    // In portrait with size 140 and scale 1.5 this is (247.17 + 149.8 + 70) * 1.5, about 700
    // pixels. On a usable height of 1920 that is below the cap of 960, so about 1220 pixels stay
    // free before the top reserve.
    const float band = (std::max(centre.x, centre.y) + step + m_fArrowSize * 0.5f) * scale;
    const float top = std::min(topReserve * scale, usable.height * 0.25f);
    Engine::Rect free = usable;
    if (landscapeScreen()) {
        const float cut = std::min(band, usable.width * 0.5f);
        free.x += cut;
        free.width -= cut;
        free.height -= top;
    } else {
        // The origin is at the bottom, so the band moves y up as well as shortening the height,
        // while the top reserve only shortens it.
        const float cut = std::min(band, usable.height * 0.5f);
        free.y += cut;
        free.height -= cut + top;
    }
    return free;
}

} // namespace Zibber
