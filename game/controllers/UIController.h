#pragma once
// One controller panel of the play screen (arrow buttons, virtual pad or tilt). The chosen
// controller type lives in one preference value shared by every panel; each panel shows its
// scene object only while the chosen type is its own, and its switch button chooses another.
// A panel must be active when the scene starts, since it subscribes before its first frame.
// Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/persistence/PrefsData.h"

#include <optional>
#include <string>

namespace Zibber {

class UIController : public Tolvan::CachedBehaviour {
public:
    // The three controllers; stored by value in the preference store.
    enum class TYPE : int {
        ARROW_KEY = 0,
        VIRTUAL_PAD = 1,
        GYRO = 2,
    };

    // The preference key of the chosen controller.
    static constexpr const char* PREFS_CONTROLLER_TYPE = "PREFS_CONTROLLER_TYPE";

    // The single source of the chosen controller, default ARROW_KEY; lives for the process. It
    // reads the protected store once, on first use; every write stores the choice at once and
    // tells every subscriber, even when the value is unchanged.
    static Tolvan::PrefsData<TYPE>& controllerType();

    // The type this panel stands for. Scene setting.
    TYPE m_eType = TYPE::VIRTUAL_PAD;
    // The type chosen by this panel's switch button. Scene setting.
    TYPE m_eSwitchType = TYPE::ARROW_KEY;

    // Shows this panel's scene object when `type` is its own, hides it otherwise. A value that
    // names no controller counts as ARROW_KEY.
    void OnControllerType(TYPE type);
    // The switch button's handler: chooses m_eSwitchType for every panel.
    void OnClickSwitch();

protected:
    void Start() override;
    void OnDestroy() override;
};

// The controller type for a stored number, or none when the number names no controller.
std::optional<UIController::TYPE> ControllerTypeFromInt(int value);
// The command-line name of a controller type ("arrow", "pad", "gyro").
const char* ControllerTypeName(UIController::TYPE type);
// The controller type for its command-line name, or none for an unknown name.
std::optional<UIController::TYPE> ControllerTypeFromName(const std::string& name);

} // namespace Zibber
