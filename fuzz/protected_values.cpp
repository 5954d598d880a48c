// A protected preference text replaced by arbitrary text, as an editor of the preference file
// could: every typed read answers the default (or, for the one text that was sealed, its value),
// and nothing crashes.

#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/persistence/PrefsData.h"
#include "framework/persistence/PrefsValue.h"
#include "framework/persistence/SecurePrefs.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

enum class Controller { ARROW_KEY = 0, VIRTUAL_PAD = 1, GYRO = 2 };

// One data folder and an in-memory engine store for the whole run; the sealed text of a known
// value, to tell a real seal from a forged one.
struct Setup {
    Setup() {
        folder = std::filesystem::temp_directory_path() / ("zibber-fuzz-protected-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        Engine::Application::persistentDataPath(folder);
        Engine::PlayerPrefs::Open(std::filesystem::path());
        Tolvan::SecurePrefs::SetInt("FUZZ_INT", 42);
        sealedInt = Engine::PlayerPrefs::GetString(Tolvan::SecurePrefs::StoredKey("FUZZ_INT"));
    }
    std::filesystem::path folder;
    std::string sealedInt;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"FUZZ_INT", "FUZZ_TEXT", "PREFS_CONTROLLER_TYPE"})
        Engine::PlayerPrefs::SetString(Tolvan::SecurePrefs::StoredKey(key), text);

    const std::int32_t number = Tolvan::SecurePrefs::GetInt("FUZZ_INT", -1);
    if (number != (text == setup.sealedInt ? 42 : -1))
        std::abort();
    if (Tolvan::SecurePrefs::GetFloat("FUZZ_INT", 0.5f) != 0.5f || Tolvan::SecurePrefs::GetLong("FUZZ_TEXT", 3) != 3)
        std::abort();
    if (Tolvan::SecurePrefs::TryGetString("FUZZ_TEXT").has_value())
        std::abort();
    Tolvan::PrefsData<Controller> controller("PREFS_CONTROLLER_TYPE", Controller::GYRO);
    if (controller.Value() != Controller::GYRO)
        std::abort();
    // The text form of a PrefsData read straight from the arbitrary text.
    (void)Tolvan::PrefsData<Controller>::ToPrefsValue(text, Controller::ARROW_KEY);
    return 0;
}
