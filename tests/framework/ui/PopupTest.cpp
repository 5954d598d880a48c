/*
 * Checks the shared behaviour of popups: opening, the ways of closing, the pause they hold, the
 * back key, and the message boxes built on them. Sounds, close actions and callbacks all write to
 * one list in the fixture, so comparing that list checks what ran, how often and in what order. A
 * popup has to be given its root before it wakes, which is why the helpers build it on an inactive
 * holder. Delays are tested by stepping frames of a sixtieth of a second, with counts chosen well
 * to one side of the limit.
 */
#include "BackKey.h"
#include "support/WorldFixture.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/time/TimeManager.h"
#include "framework/ui/TextEx.h"
#include "framework/ui/UIEventManager.h"
#include "framework/ui/UIPopupGlobal.h"
#include "framework/ui/UIPopupOk.h"
#include "framework/ui/UIPopupYesNo.h"

#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace {

using Engine::Runtime;
using Engine::SceneObject;
using Tolvan::TimeManager;
using Tolvan::EventEx::On;

// A global popup that writes down the sounds it plays.
class TestPopup : public Tolvan::UIPopupGlobal<TestPopup> {
public:
    // Borrowed from the fixture and not owned. While it is null, sounds are dropped, which covers
    // those played before MakeTestPopup has set it.
    std::vector<std::string>* heard = nullptr;
    void PlaySoundOpen() override { Note("open sound"); }
    void PlaySoundClose() override { Note("close sound"); }
    void Note(const std::string& line) {
        if (heard != nullptr)
            heard->push_back(line);
    }
};

// A second popup class, for two popups in the back-key chain at once.
class OtherPopup : public Tolvan::UIPopupGlobal<OtherPopup> {};

// Base fixture with the popup builders and the shared list. MessageBoxes derives from it to add
// the back key and labelled boxes.
class Popups : public TestSupport::WorldFixture {
protected:
    // The popup component on a holder object, showing and hiding a child root.
    template <class T> T* MakePopup(const char* name) {
        SceneObject* holder = SceneObject::Create(name);
        SceneObject* root = SceneObject::Create(std::string(name) + "Root", holder->transform());
        root->SetActive(false);
        holder->SetActive(false); // the creation step waits for the root to be set, as in a scene
        auto* popup = holder->template AddComponent<T>();
        popup->m_objRoot = root;
        holder->SetActive(true);
        return popup;
    }

    TestPopup* MakeTestPopup() {
        TestPopup* popup = MakePopup<TestPopup>("Popup");
        // Set after MakePopup has woken the popup, so the list begins with what the test itself
        // does.
        popup->heard = &m_heard;
        return popup;
    }

    // Makes a handler that appends its own copy of the line to m_heard. It keeps a pointer to the
    // fixture, so it must not run after the test has ended.
    On<> Record(std::string line) {
        return On<>([this, line] { m_heard.push_back(line); });
    }

    // Steps whole frames: 30 of them are half a second of real time, and of game time too unless
    // the game is paused.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Runtime::Step();
    }

    static void PressBack() { UITest::PressBack(); }

    std::vector<std::string> m_heard;
};

TEST_F(Popups, RequestsWithoutAnInstanceAreLost) {
    // The request is refused, not queued, so its callback is dropped with it.
    EXPECT_FALSE(TestPopup::RequestOpen(Record("closed")));
    EXPECT_FALSE(TestPopup::RequestClose());
    // Message boxes answer with the box itself, so a missing one gives null where the other popups
    // give false.
    EXPECT_EQ(Tolvan::UIPopupOk::RequestOpen("TXT_TITLE", "TXT_HIT"), nullptr);

    TestPopup* popup = MakeTestPopup();
    Runtime::Step();
    EXPECT_EQ(TestPopup::GetPopup(), popup);
    EXPECT_FALSE(popup->isOpend()) << "a request made before the instance existed opens nothing later";

    // Opening and closing by request take effect at once; no frame runs before the checks.
    EXPECT_TRUE(TestPopup::RequestOpen());
    EXPECT_TRUE(popup->isOpend());
    EXPECT_TRUE(TestPopup::RequestClose());
    EXPECT_FALSE(popup->isOpend());

    Engine::Destroy(popup->sceneObject());
    Runtime::Step();
    EXPECT_EQ(TestPopup::GetPopup(), nullptr);
    EXPECT_FALSE(TestPopup::RequestOpen()) << "a destroyed popup no longer hears requests";
}

TEST_F(Popups, ReopeningChangesOnlyTheCallbackAndEachOpeningIsHeardOnce) {
    TestPopup* popup = MakeTestPopup();
    popup->Open(Record("first"));
    // The popup is already open, so this only swaps the callback: "first" will not run.
    popup->Open(Record("second"));
    EXPECT_EQ(m_heard, (std::vector<std::string>{"open sound"})) << "re-opening plays no sound";

    popup->Close();
    // Closing a closed popup, normally or silently, does nothing: there is no second sound or
    // callback.
    popup->Close();
    popup->CloseSilently();
    EXPECT_EQ(m_heard, (std::vector<std::string>{"open sound", "close sound", "second"}));

    m_heard.clear();
    popup->Open(Record("third"));
    // Silent refers to the sound only; the callback still runs.
    popup->CloseSilently();
    EXPECT_EQ(m_heard, (std::vector<std::string>{"open sound", "third"})) << "a silent close plays no sound";
}

TEST_F(Popups, PauseIsHeldWhileOpenAndReleasedByEveryWayOfClosing) {
    TestPopup* popup = MakeTestPopup();
    popup->m_bPauseOnOpen = true;

    popup->Open();
    // If this second opening took another pause, the single Close below would leave the game
    // paused.
    popup->Open();
    EXPECT_TRUE(TimeManager::isGamePaused());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    popup->Close();
    EXPECT_FALSE(TimeManager::isGamePaused()) << "two openings hold one pause";
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

    popup->Open();
    popup->CloseSilently();
    EXPECT_FALSE(TimeManager::isGamePaused());

    // Another holder of a pause keeps the game paused after the popup closes.
    TimeManager::PauseGame(true);
    popup->Open();
    popup->Close();
    EXPECT_TRUE(TimeManager::isGamePaused());
    // Gives back the pause taken above, so the last part starts with the game running.
    TimeManager::ResumeGame();

    // Destroyed while open and without any close, so the pause has to be released by the
    // destruction.
    popup->Open();
    Engine::Destroy(popup->sceneObject());
    Runtime::Step();
    EXPECT_FALSE(TimeManager::isGamePaused()) << "a destroyed popup lets go of its pause";
}

TEST_F(Popups, DelayedCloseCountsRealTimeWhilePausedAndSoundsOnce) {
    TestPopup* popup = MakeTestPopup();
    popup->m_fCloseDelay = 0.3f;
    popup->m_bPauseOnOpen = true;
    // The close action and the callback differ in timing: the action runs when the close is
    // requested, the callback when the popup hides.
    popup->m_closeAction.Add(Record("close action"));
    popup->Open(Record("closed"));
    // Drops the opening sound, so that the comparisons below cover the close alone.
    m_heard.clear();

    popup->ReqClose();
    EXPECT_EQ(m_heard, (std::vector<std::string>{"close sound", "close action"}));
    EXPECT_TRUE(popup->isOpend());
    // During the delay the popup counts as open and closing at the same time.
    EXPECT_TRUE(popup->isClosing());

    const float started = Engine::Time::unscaledTime();
    // Stops after two seconds, so a popup that does not close fails the checks instead of looping
    // forever.
    while (popup->isOpend() && Engine::Time::unscaledTime() - started < 2.0f)
        Runtime::Step();
    const float shown = Engine::Time::unscaledTime() - started;
    // The lower bound allows for rounding in the added frame times. The upper one allows two and a
    // half frames, which makes about 0.342 s.
    EXPECT_GE(shown, 0.3f - 1e-4f);
    EXPECT_LT(shown, 0.3f + 2.5f / 60.0f) << "the game was paused all along; the delay counts real time";
    EXPECT_EQ(m_heard, (std::vector<std::string>{"close sound", "close action", "closed"}));
    EXPECT_FALSE(TimeManager::isGamePaused());
}

TEST_F(Popups, DelayedCloseInGameTimeWaitsForTheGame) {
    TestPopup* popup = MakeTestPopup();
    popup->m_fCloseDelay = 0.2f;
    // Counts the delay in game time: 0.2 s is 12 frames, so 30 frames would be enough if the game
    // were running.
    popup->m_bUnscaledDelay = false;
    popup->Open();
    TimeManager::PauseGame(true);
    popup->ReqClose();
    Frames(30);
    EXPECT_TRUE(popup->isOpend()) << "game time stands still while paused";
    TimeManager::ResumeGame();
    // The delay goes on once the game runs again, and 30 frames cover all of it.
    Frames(30);
    EXPECT_FALSE(popup->isOpend());
}

TEST_F(Popups, ReopeningDuringADelayedCloseCancelsItWithoutACallback) {
    TestPopup* popup = MakeTestPopup();
    popup->m_fCloseDelay = 0.3f;
    popup->Open(Record("first"));
    popup->ReqClose();
    // Opening during the delay cancels the close and replaces the callback, so "first" is lost. It
    // also plays the opening sound again, unlike opening a popup that is open and not closing.
    popup->Open(Record("second"));
    EXPECT_TRUE(popup->isOpend());
    EXPECT_FALSE(popup->isClosing());
    // 40 frames are about 0.67 s, well past the 0.3 s at which the cancelled close would have
    // hidden the popup.
    Frames(40);
    EXPECT_TRUE(popup->isOpend()) << "the cancelled close does not hide the popup later";
    EXPECT_EQ(m_heard, (std::vector<std::string>{"open sound", "close sound", "open sound"}));

    // Close takes effect at once and ignores the close delay, which applies to ReqClose.
    popup->Close();
    EXPECT_EQ(m_heard.back(), "second");
}

TEST_F(Popups, DestroyingAPopupDuringItsDelayedCloseStopsTheClose) {
    TestPopup* popup = MakeTestPopup();
    popup->m_fCloseDelay = 0.3f;
    SceneObject* root = popup->root();
    // The root outlives the popup's holder: the delayed close runs on the root.
    root->transform()->SetParent(nullptr);
    popup->Open(Record("closed"));
    popup->ReqClose();
    // The root survives this, so a close still running on it would hide it and call back into a
    // destroyed popup.
    Engine::Destroy(popup->sceneObject());
    Frames(40);
    EXPECT_TRUE(root->activeSelf()) << "the close of a destroyed popup never ran";
    // The sound was played at the request; the callback, due at hiding, does not follow.
    EXPECT_EQ(m_heard, (std::vector<std::string>{"open sound", "close sound"}));
}

TEST_F(Popups, AutoCloseAfterGameTimeAndStopAutoClose) {
    TestPopup* popup = MakeTestPopup();
    popup->m_fAutoCloseDelay = 0.25f;
    popup->Open(Record("closed"));
    // Without an argument the delay comes from the field. 0.25 s is 15 frames, so the popup is
    // still open after 10 and closed after 20.
    popup->StartAutoClose();
    Frames(10);
    EXPECT_TRUE(popup->isOpend());
    Frames(10);
    EXPECT_FALSE(popup->isOpend());
    EXPECT_EQ(m_heard.back(), "closed");

    popup->Open();
    // A delay passed in replaces the field: 0.1 s is 6 frames, so without the stop the popup would
    // be gone well within the 20 below.
    popup->StartAutoClose(0.1f);
    popup->StopAutoClose();
    Frames(20);
    EXPECT_TRUE(popup->isOpend());
}

TEST_F(Popups, BackKeyClosesOnlyTheTopmostPopup) {
    SceneObject::Create("Canvas")->AddComponent<Tolvan::UIEventManager>();
    // Counts back presses that reach the general escape event because no open popup took them.
    int escapes = 0;
    On<> escape([&escapes] { ++escapes; });
    Tolvan::UIEventManager::onInputEscape().Add(escape);
    TestPopup* first = MakeTestPopup();
    OtherPopup* second = MakePopup<OtherPopup>("Other");
    auto* deaf = MakePopup<OtherPopup>("Deaf");
    Runtime::Step();

    PressBack();
    EXPECT_EQ(escapes, 1) << "closed popups are not in the back-key chain";

    first->Open(Record("first closed"));
    // Opened last and therefore topmost: the first press closes this one, the second press the one
    // below.
    second->Open(Record("second closed"));
    PressBack();
    EXPECT_TRUE(first->isOpend());
    EXPECT_FALSE(second->isOpend());
    PressBack();
    EXPECT_FALSE(first->isOpend());
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(m_heard.back(), "first closed");

    // One that does not close on the back key still takes the key when it is topmost.
    deaf->UninitCloseOnEscape();
    first->Open();
    deaf->Open();
    // Neither popup closes: the topmost one takes the key without acting on it and does not pass
    // it down.
    PressBack();
    EXPECT_TRUE(first->isOpend());
    EXPECT_TRUE(deaf->isOpend());
}

class MessageBoxes : public Popups {
protected:
    void SetUp() override {
        Popups::SetUp();
        SceneObject::Create("Canvas")->AddComponent<Tolvan::UIEventManager>(); // the back key
    }

    // Builds a box with a title and a message label and runs its first frame, after which it is
    // hidden. The labels are set before that frame.
    template <class T> T* MakeBox(const char* name) {
        T* box = MakePopup<T>(name);
        box->root()->SetActive(true); // designed visible; the box hides itself before its first frame
        box->m_txtTitle = box->root()->template AddComponent<Engine::UI::Text>();
        SceneObject* message = SceneObject::Create("Message", box->root()->transform());
        box->m_txtMessage = message->AddComponent<Engine::UI::Text>();
        Runtime::Step();
        return box;
    }
};

TEST_F(MessageBoxes, OkShowsItsTextsAndRunsItsCallbackOnClose) {
    auto* box = MakeBox<Tolvan::UIPopupOk>("Ok");
    EXPECT_FALSE(box->isOpend()) << "a message box starts hidden";
    EXPECT_TRUE(m_heard.empty()) << "its silent start runs no callback";

    EXPECT_EQ(Tolvan::UIPopupOk::RequestOpen("TXT_TITLE", "Plain words", Record("ok")), box);
    EXPECT_TRUE(box->isOpend());
    // Reads the text ID stored with the label, not the drawn text, so no frame is needed first.
    // Words that are not a key are kept as they stand.
    EXPECT_EQ(Tolvan::TextEx::GetTextID(*box->m_txtTitle.Get()), "TXT_TITLE");
    EXPECT_EQ(Tolvan::TextEx::GetTextID(*box->m_txtMessage.Get()), "Plain words");

    PressBack();
    EXPECT_FALSE(box->isOpend());
    EXPECT_EQ(m_heard, (std::vector<std::string>{"ok"})) << "the callback runs whatever closes the box";
}

// The title and message labels are optional: with neither set, the request still opens the box and
// returns it.
TEST_F(MessageBoxes, OkWithoutLabelsStillOpens) {
    auto* box = MakePopup<Tolvan::UIPopupOk>("Bare");
    Runtime::Step();
    EXPECT_EQ(Tolvan::UIPopupOk::RequestOpen("TXT_TITLE", "TXT_HIT"), box);
    EXPECT_TRUE(box->isOpend());
}

TEST_F(MessageBoxes, YesNoRunsOnlyTheCallbackOfTheButtonThatClosedIt) {
    auto* box = MakeBox<Tolvan::UIPopupYesNo>("YesNo");
    using Tolvan::UIPopupYesNo;

    // One way of closing the box, with the callbacks it should run. The name is printed when a
    // check fails, and the lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* how;
        void (*close)(UIPopupYesNo&);
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"yes", [](UIPopupYesNo& b) { b.OnClickYes(); }, {"yes"}},
        {"no", [](UIPopupYesNo& b) { b.OnClickNo(); }, {"no"}},
        {"request", [](UIPopupYesNo&) { UIPopupYesNo::RequestClose(); }, {}},
        {"close", [](UIPopupYesNo& b) { b.Close(); }, {}},
    };
    // All rounds use the same box, so a callback kept from an earlier round would show up in a
    // later one.
    for (const Case& c : cases) {
        m_heard.clear();
        // Both callbacks are given every time, so an empty list means that neither ran, not that
        // none was set.
        EXPECT_EQ(UIPopupYesNo::RequestOpen("TXT_TITLE", "TXT_HIT", Record("yes"), Record("no")), box);
        EXPECT_EQ(Tolvan::TextEx::GetTextID(*box->m_txtMessage.Get()), "TXT_HIT");
        c.close(*box);
        EXPECT_FALSE(box->isOpend()) << c.how;
        EXPECT_EQ(m_heard, c.heard) << c.how;
    }

    m_heard.clear();
    UIPopupYesNo::RequestOpen("TXT_TITLE", "TXT_HIT", Record("yes"), Record("no"));
    PressBack();
    EXPECT_FALSE(box->isOpend());
    EXPECT_TRUE(m_heard.empty()) << "the back key runs neither callback";
}

TEST_F(MessageBoxes, YesNoWithACloseDelayRunsItsCallbackWhenHidden) {
    auto* box = MakeBox<Tolvan::UIPopupYesNo>("YesNo");
    // 0.1 s is 6 frames, so the 10 frames below are enough to finish the close.
    box->m_fCloseDelay = 0.1f;
    Tolvan::UIPopupYesNo::RequestOpen("TXT_TITLE", "TXT_HIT", Record("yes"), Record("no"));
    // The choice of "yes" has to be remembered through the delay, since the callback waits until
    // the box is hidden.
    box->OnClickYes();
    EXPECT_TRUE(box->isOpend());
    EXPECT_TRUE(m_heard.empty());
    Frames(10);
    EXPECT_FALSE(box->isOpend());
    EXPECT_EQ(m_heard, (std::vector<std::string>{"yes"}));
}

} // namespace
