/*
 * Checks the process-wide state behind Application: the data folder, the system language, the quit
 * flag, the frame rate, focus and pause. Folder and language depend on environment variables, so
 * ScopedEnv changes them for one scope and TempFolder supplies a place for the folders to be
 * created. Several ScopedEnv objects may cover the same variable, because they are destroyed in
 * reverse order and each restores what it found. State that is not scoped is set back by hand at
 * the end of a test, as later tests in the process would see it.
 */
#include "engine/device/Application.h"
#include "engine/core/CoreFixture.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using Engine::Application;
using Engine::SystemLanguage;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied before setenv runs, since the pointer from getenv may no longer
        // be valid once the variable changes.
        if (const char* old = std::getenv(name))
            m_old = old;
        // Null removes the variable, while an empty string sets it to empty. The language test
        // uses both.
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    // A copy would restore the variable a second time, possibly after an outer scope has already
    // put its own value back.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    // Holds no value when the variable was not set before. The destructor then unsets it instead
    // of leaving it empty.
    std::optional<std::string> m_old;
};

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zibber-app-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
        // holds the real name afterwards.
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The overload with an error code does not throw for file system errors, which would end
        // the program if they left a destructor.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

TEST(Application, DataFolderPrefersSetterThenOverrideThenXdgThenHome) {
    // Declared first and so destroyed last: the folder outlives the environment variables that
    // point into it.
    TempFolder temp;
    const auto home = temp.path() / "home";
    ScopedEnv homeEnv("HOME", home.c_str());
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv dir("ZIBBER_DATA_DIR", nullptr);

    // An empty path drops the folder in use, so the next read works it out from the environment
    // again. It has to follow each change of a variable below, or the earlier folder could still
    // be returned.
    Application::persistentDataPath({});
    EXPECT_EQ(Application::persistentDataPath(), home / ".local" / "share" / "zibber");
    EXPECT_TRUE(std::filesystem::is_directory(home / ".local" / "share" / "zibber"))
        << "created on first use";

    {
        ScopedEnv relative("XDG_DATA_HOME", "relative/data");
        Application::persistentDataPath({});
        EXPECT_EQ(Application::persistentDataPath(), home / ".local" / "share" / "zibber")
            << "a relative XDG_DATA_HOME is ignored";
    }
    const auto xdgData = temp.path() / "xdg";
    ScopedEnv xdgSet("XDG_DATA_HOME", xdgData.c_str());
    Application::persistentDataPath({});
    EXPECT_EQ(Application::persistentDataPath(), xdgData / "zibber");

    const auto overridden = temp.path() / "override" / "nested";
    // XDG_DATA_HOME is still set here, so this shows that ZIBBER_DATA_DIR wins over it.
    ScopedEnv dirSet("ZIBBER_DATA_DIR", overridden.c_str());
    Application::persistentDataPath({});
    EXPECT_EQ(Application::persistentDataPath(), overridden);
    EXPECT_TRUE(std::filesystem::is_directory(overridden));

    const auto forTest = temp.path() / "set";
    Application::persistentDataPath(forTest);
    EXPECT_TRUE(std::filesystem::is_directory(forTest));
    EXPECT_EQ(Application::persistentDataPath(), forTest);
    Application::persistentDataPath({});
    EXPECT_EQ(Application::persistentDataPath(), overridden) << "an empty path returns to the environment";
    // Leaves no path into the temporary folder behind for later tests.
    Application::persistentDataPath({});
}

TEST(Application, LocaleValuesMapToLanguagesAndCodes) {
    struct Case {
        const char* locale;
        SystemLanguage language;
        const char* code;
    };
    // For Chinese a script decides before a region: zh-Hans-HK is simplified although zh_HK alone
    // is traditional, and plain zh counts as simplified. A language without its own enum value is
    // OTHER but keeps its code in lower case, so DE_de gives "de". Values that name no language
    // give UNKNOWN and an empty code.
    const Case cases[] = {
        {"ko_KR.UTF-8", SystemLanguage::KOREAN, "ko"},
        {"en_US.UTF-8", SystemLanguage::ENGLISH, "en"},
        {"ja_JP.eucJP@x", SystemLanguage::JAPANESE, "ja"},
        {"zh_CN.UTF-8", SystemLanguage::CHINESE_SIMPLIFIED, "zh-Hans"},
        {"zh", SystemLanguage::CHINESE_SIMPLIFIED, "zh-Hans"},
        {"zh_TW", SystemLanguage::CHINESE_TRADITIONAL, "zh-Hant"},
        {"zh_HK.UTF-8", SystemLanguage::CHINESE_TRADITIONAL, "zh-Hant"},
        {"zh-Hant-SG", SystemLanguage::CHINESE_TRADITIONAL, "zh-Hant"},
        {"zh-Hans-HK", SystemLanguage::CHINESE_SIMPLIFIED, "zh-Hans"},
        {"DE_de", SystemLanguage::OTHER, "de"},
        {"C.UTF-8", SystemLanguage::UNKNOWN, ""},
        {"POSIX", SystemLanguage::UNKNOWN, ""},
        {"", SystemLanguage::UNKNOWN, ""},
        {"12_34", SystemLanguage::UNKNOWN, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Application::LanguageOfLocale(c.locale), c.language) << c.locale;
        EXPECT_EQ(Application::LanguageCodeOfLocale(c.locale), c.code) << c.locale;
    }
}

TEST(Application, SystemLanguageTakesTheFirstSetVariable) {
    ScopedEnv language("LANGUAGE", "::ko:en");
    ScopedEnv all("LC_ALL", "ja_JP.UTF-8");
    ScopedEnv messages("LC_MESSAGES", "zh_TW");
    ScopedEnv lang("LANG", "en_US.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::KOREAN) << "the first non-empty LANGUAGE entry";
    {
        // Each step takes away the variable that decided so far, which shows the order LANGUAGE,
        // LC_ALL, LC_MESSAGES, LANG. An empty value is passed over just like an unset one. The
        // guards must stay alive until the end of the block, as each step builds on the ones
        // before.
        ScopedEnv cleared("LANGUAGE", "");
        EXPECT_EQ(Application::systemLanguageCode(), "ja");
        ScopedEnv noAll("LC_ALL", nullptr);
        EXPECT_EQ(Application::systemLanguage(), SystemLanguage::CHINESE_TRADITIONAL);
        ScopedEnv noMessages("LC_MESSAGES", "");
        EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ENGLISH);
        ScopedEnv noLang("LANG", nullptr);
        EXPECT_EQ(Application::systemLanguage(), SystemLanguage::UNKNOWN);
    }
}

TEST(Application, IdentityAndRuntimeState) {
    EXPECT_EQ(Application::productName(), "Zibber");
    EXPECT_EQ(Application::identifier(), "com.tolvan.zibber");
    EXPECT_EQ(Application::version(), ZIBBER_TEST_VERSION);
    EXPECT_EQ(Application::platform(), "Linux");

    EXPECT_FALSE(Application::isQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::isQuitRequested());
    // Quit only raises a flag that stays up, so it is cleared again for the tests that follow.
    Application::CancelQuit();
    EXPECT_FALSE(Application::isQuitRequested());

    EXPECT_TRUE(Application::isFocused());
    const int before = Application::targetFrameRate();
    Application::targetFrameRate(30);
    EXPECT_EQ(Engine::Time::targetFrameRate(), 30) << "one setting shared with the frame loop";
    Application::targetFrameRate(before);
}

// GoogleTest wants one fixture class for each suite name. The Application suite uses plain TEST,
// so tests that need the core fixture get a suite of their own.
class ApplicationPauseTest : public ::CoreTest::CoreTest {};

TEST_F(ApplicationPauseTest, PauseChangesReachTheComponentsOnce) {
    Engine::SceneObject::Create("Listener")->AddComponent<::CoreTest::Recorder>("r");
    // Throws away the calls recorded during setup, so the comparison below sees only those caused
    // by pausing.
    Take();
    EXPECT_FALSE(Application::isPaused());
    Application::SetPaused(true);
    // Repeating the current state must not notify again: three calls to SetPaused give two
    // recorded calls.
    Application::SetPaused(true);
    EXPECT_TRUE(Application::isPaused());
    Application::SetPaused(false);
    EXPECT_EQ(Take(), (::CoreTest::Calls{"r:Pause", "r:Resume"}));
    Application::SetFocused(false);
    EXPECT_FALSE(Application::isFocused());
    // Focus is global state, and IdentityAndRuntimeState expects to find it set.
    Application::SetFocused(true);
}

} // namespace
