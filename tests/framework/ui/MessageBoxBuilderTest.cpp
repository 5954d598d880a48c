#include "framework/sound/SoundFixture.h"

#include "framework/ui/TextEx.h"
#include "framework/ui/UIMessageBoxBuilder.h"
#include "framework/ui/UIPopupOk.h"
#include "framework/ui/UIPopupYesNo.h"

#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Engine::Runtime;
using Engine::SceneObject;
using Tolvan::UIMessageBoxBuilder;
using Tolvan::UIPopupOk;
using Tolvan::UIPopupYesNo;
using Tolvan::EventEx::On;

// An overlay canvas with an event system and a sound manager whose effect channel plays the
// default open and close effects; taps land on the built buttons.
class MessageBoxBuilder : public SoundTest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        Engine::Screen::Reset();
        Engine::Screen::SetResolution(1080, 1920);
        Engine::InputFeed::Reset();
        SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
        SceneObject* canvas = Engine::UI::CreateUIObject("Canvas");
        canvas->AddComponent<Engine::UI::CanvasScaler>();
        m_canvas = canvas->AddComponent<Engine::UI::Canvas>();

        SceneObject* object = SceneObject::Create("SoundManager");
        object->SetActive(false);
        auto* manager = object->AddComponent<Tolvan::SoundManager>();
        manager->m_soundEffect = MakeChannel(SoundTest::TYPE::SOUNDS);
        manager->m_audioFxOpen = Clip("open");
        manager->m_audioFxClose = Clip("close");
        object->SetActive(true);
        m_effect = manager->m_soundEffect.Get()->audioSource();
    }
    void TearDown() override {
        SoundFixture::TearDown();
        Engine::InputFeed::Reset();
        Engine::Screen::Reset();
    }

    // How a press reaches a button: a finger or the mouse, held over a frame or pressed and
    // released before the next frame begins (a quick click).
    enum class Press { HeldTouch, QuickTouch, HeldClick, QuickClick };

    // Presses the middle of the named button of the box.
    static void Tap(Tolvan::UIPopupBase& box, const char* button, Press press = Press::HeldTouch) {
        Engine::Transform* found = box.root()->transform()->Find(std::string("Panel/") + button);
        ASSERT_NE(found, nullptr) << button;
        auto* rect = found->GetComponent<Engine::UI::RectTransform>();
        const Engine::Rect screen = Engine::UI::RectTransformUtility::ScreenRect(*rect, nullptr);
        const Engine::Vector2 middle{screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f};
        const bool touch = press == Press::HeldTouch || press == Press::QuickTouch;
        if (touch)
            Engine::InputFeed::TouchDown(0, middle);
        else
            Engine::InputFeed::MouseButtonDown(0, middle);
        if (press == Press::HeldTouch || press == Press::HeldClick)
            Runtime::Step();
        if (touch)
            Engine::InputFeed::TouchUp(0, middle);
        else
            Engine::InputFeed::MouseButtonUp(0, middle);
        Runtime::Step();
        Runtime::Step(); // a touch lifted in the frame it began ends in the next
    }

    On<> Record(std::string line) {
        return On<>([this, line] { m_heard.push_back(line); });
    }

    Engine::UI::Canvas* m_canvas = nullptr;
    Engine::AudioSource* m_effect = nullptr;
    std::vector<std::string> m_heard;
};

TEST_F(MessageBoxBuilder, TheOkButtonClosesTheBoxWithTheDefaultSounds) {
    UIPopupOk* box = UIMessageBoxBuilder::BuildOk(m_canvas->transform());
    Runtime::Step();
    EXPECT_FALSE(box->isOpend());
    EXPECT_EQ(UIPopupOk::GetPopup(), box);

    ASSERT_EQ(UIPopupOk::RequestOpen("TXT_TITLE", "TXT_HIT", Record("ok")), box);
    EXPECT_EQ(m_effect->oneShotCount(), 1u) << "the open effect";
    EXPECT_EQ(Tolvan::TextEx::GetTextID(*box->m_txtTitle.Get()), "TXT_TITLE");

    Tap(*box, "Ok");
    EXPECT_FALSE(box->isOpend());
    EXPECT_EQ(m_heard, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(m_effect->oneShotCount(), 2u) << "the close effect";
}

// Every way a press arrives closes the box once, also when the box's close callback opens the
// box again (a restore's "exit the game" after its "restored"): the click that closed the first
// does not also close the second, and the next one does.
TEST_F(MessageBoxBuilder, AQuickClickClosesTheBoxLikeAHeldPress) {
    UIPopupOk* box = UIMessageBoxBuilder::BuildOk(m_canvas->transform());
    Runtime::Step();
    for (const Press press : {Press::HeldTouch, Press::QuickTouch, Press::HeldClick, Press::QuickClick}) {
        SCOPED_TRACE(static_cast<int>(press));
        m_heard.clear();
        UIPopupOk::RequestOpen("TXT_TITLE", "TXT_HIT", On<>([this] {
                                   m_heard.push_back("first");
                                   UIPopupOk::RequestOpen("TXT_TITLE", "TXT_HIT", Record("second"));
                               }));
        Runtime::Step();
        Tap(*box, "Ok", press);
        EXPECT_TRUE(box->isOpend()) << "the second box";
        EXPECT_EQ(m_heard, (std::vector<std::string>{"first"}));
        Tap(*box, "Ok", press);
        EXPECT_FALSE(box->isOpend());
        EXPECT_EQ(m_heard, (std::vector<std::string>{"first", "second"}));
    }
}

TEST_F(MessageBoxBuilder, EachYesNoButtonRunsItsOwnCallback) {
    UIPopupYesNo* box = UIMessageBoxBuilder::BuildYesNo(m_canvas->transform());
    Runtime::Step();
    for (const char* button : {"Yes", "No"}) {
        m_heard.clear();
        ASSERT_EQ(UIPopupYesNo::RequestOpen("TXT_TITLE", "TXT_HIT", Record("Yes"), Record("No")), box);
        Tap(*box, button);
        EXPECT_FALSE(box->isOpend()) << button;
        EXPECT_EQ(m_heard, (std::vector<std::string>{button}));
    }
}

// The words of a label's lines, split at spaces.
std::vector<std::string> Words(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        std::size_t start = 0;
        while (start <= line.size()) {
            const std::size_t space = std::min(line.find(' ', start), line.size());
            if (space > start)
                words.push_back(line.substr(start, space - start));
            start = space + 1;
        }
    }
    return words;
}

// Measured as a proportional font is, its lines a little more than the font size apart, a title
// longer than a line (the cloud's sign-in question) and a long message show whole, on the lines
// their labels have room for, instead of losing the words past the first line.
TEST_F(MessageBoxBuilder, LongTitlesAndMessagesShowWhole) {
    const Engine::UI::FixedAdvanceTextMeasurer fontLike(0.5f, 1.17f);
    struct Installed {
        explicit Installed(const Engine::UI::TextMeasurer& measurer) { Engine::UI::TextMeasurer::Install(&measurer); }
        ~Installed() { Engine::UI::TextMeasurer::Install(nullptr); }
    } installed(fontLike);
    UIPopupYesNo* yesNo = UIMessageBoxBuilder::BuildYesNo(m_canvas->transform());
    UIPopupOk* ok = UIMessageBoxBuilder::BuildOk(m_canvas->transform());
    Runtime::Step();
    const std::string message = "Are you sure you want to back up your data to the 'Zibber server' now, before "
                                "you play on another device?";
    for (const char* service : {"'device cloud'", "'Zibber server'"}) {
        const std::string title = std::string("You need to sign-in to the ") + service;
        for (Tolvan::UIPopupBase* box : {static_cast<Tolvan::UIPopupBase*>(yesNo), static_cast<Tolvan::UIPopupBase*>(ok)}) {
            SCOPED_TRACE(title + (box == ok ? " (OK box)" : " (yes/no box)"));
            if (box == ok)
                UIPopupOk::RequestOpen(title, message);
            else
                UIPopupYesNo::RequestOpen(title, message, On<>(), On<>());
            Runtime::Step();
            Engine::UI::Text* titleLabel = box == ok ? ok->m_txtTitle.Get() : yesNo->m_txtTitle.Get();
            Engine::UI::Text* messageLabel = box == ok ? ok->m_txtMessage.Get() : yesNo->m_txtMessage.Get();
            ASSERT_NE(titleLabel, nullptr);
            ASSERT_NE(messageLabel, nullptr);
            EXPECT_EQ(Words(titleLabel->ComputeLayout().lines), Words({title}));
            EXPECT_EQ(Words(messageLabel->ComputeLayout().lines), Words({message}));
            EXPECT_GE(titleLabel->ComputeLayout().fontSize, 30) << "it shrinks only as far as it must";
            if (box == ok)
                UIPopupOk::RequestClose();
            else
                yesNo->OnClickNo();
            Runtime::Step();
        }
    }
}

TEST_F(MessageBoxBuilder, ABoxTakesTheTouchesMeantForTheScreenBelow) {
    SceneObject* below = Engine::UI::CreateUIObject("Below", m_canvas->transform());
    below->AddComponent<Engine::UI::Image>();
    auto* underneath = below->AddComponent<Engine::UI::Button>();
    below->GetComponent<Engine::UI::RectTransform>()->sizeDelta({2000.0f, 3000.0f});
    int clicks = 0;
    underneath->onClick().AddListener([&clicks] { ++clicks; });
    UIPopupOk* box = UIMessageBoxBuilder::BuildOk(m_canvas->transform());
    Runtime::Step();

    UIPopupOk::RequestOpen("TXT_TITLE", "TXT_HIT");
    Tap(*box, "Title"); // on the panel, away from the button
    EXPECT_TRUE(box->isOpend());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(UIMessageBoxBuilder::BuildOk(nullptr), nullptr);
}

TEST_F(MessageBoxBuilder, PopupSoundsGoWhereThePopupSays) {
    UIPopupOk* box = UIMessageBoxBuilder::BuildOk(m_canvas->transform());
    Runtime::Step();
    const auto own = Clip("own");
    Tolvan::SoundObject* channel = MakeChannel(SoundTest::TYPE::SOUNDS, "PopupChannel");

    box->m_bPlayDefaultSound = false;
    box->Open();
    box->Close();
    EXPECT_EQ(m_effect->oneShotCount(), 0u) << "no clips of its own and no default sound";

    box->m_audioOpen = own;
    box->m_fOpenSoundDelay = 0.2f;
    box->Open();
    EXPECT_EQ(m_effect->clip(), own) << "a delayed sound waits on the effect channel";
    EXPECT_GT(m_effect->delayRemaining(), 0.0f);
    box->Close();

    box->m_soundObject = channel;
    box->Open();
    EXPECT_EQ(channel->audioSource()->oneShotCount(), 1u) << "the popup's own sound object plays its clip";
    EXPECT_EQ(m_effect->oneShotCount(), 0u);
}

} // namespace
