// Share, link and social buttons, the store-review prompt and the leaderboard button and view.
#include "OnlineFixture.h"

#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "framework/online/AnalyticsHook.h"
#include "framework/online/UIButtonLeaderboard.h"
#include "framework/online/UIButtonLink.h"
#include "framework/online/UIButtonShare.h"
#include "framework/online/UILeaderboardView.h"
#include "framework/online/UIRequestReview.h"
#include "framework/online/UIShareNotice.h"
#include "framework/persistence/SecurePrefs.h"
#include "framework/ui/StringLocalizer.h"
#include "framework/ui/TextEx.h"
#include "framework/ui/UIMessageBoxBuilder.h"
#include "platform/os/OsBridge.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using LANGUAGE = Tolvan::StringLocalizer::LANGUAGE;

// Stands in for the platform: every address a component opens and every text it copies ends up in
// a member the test can read. Both hooks answer true, so the components see the platform accept
// the request.
class LeadingOutTest : public OnlineTest::OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        Tolvan::SecurePrefs::Reset();
        Platform::OsBridge::SetAddressOpener([this](std::string_view url) {
            m_opened.emplace_back(url);
            return true;
        });
        Platform::OsBridge::SetClipboardWriter([this](std::string_view text) {
            m_clipboard = text;
            return true;
        });
    }
    void TearDown() override {
        // Both hooks capture this fixture, which is destroyed right after the test, so they are
        // emptied before a later test could call them.
        Platform::OsBridge::SetAddressOpener({});
        Platform::OsBridge::SetClipboardWriter({});
        // The handler bound in the share test refers to a vector local to that test body, which is
        // already gone here. It has to be unbound before the world is torn down, or an event
        // logged during the teardown would write to it.
        Tolvan::AnalyticsHook::Bind({});
        OnlineFixture::TearDown();
        Tolvan::SecurePrefs::Reset();
    }

    // The address and the interval are set before the frame is stepped, so whatever the component
    // does in its first frame already sees them.
    static Tolvan::UIRequestReview* MakeReview(const std::string& url, int interval = 5) {
        Engine::SceneObject* object = Engine::SceneObject::Create("Review");
        auto* review = object->AddComponent<Tolvan::UIRequestReview>();
        review->m_szUrlGooglePlay = url;
        review->m_iRepeatInterval = interval;
        Engine::Runtime::Step();
        return review;
    }

    std::vector<std::string> m_opened;
    std::string m_clipboard;
};

TEST_F(LeadingOutTest, TheReviewPromptComesEveryFifthRequestUntilThePlayerWentToTheStore) {
    MakeReview("market://details?id=com.tolvan.zibber");
    std::vector<int> prompts;
    // Holds the callback handed over with the prompt. An empty value after a request means that
    // this request did not ask.
    Tolvan::EventEx::On<> lastReview;
    Tolvan::UIRequestReview::onRequestStoreReview().Add([&](const Tolvan::EventEx::On<>& review) {
        lastReview = review;
    });
    for (int request = 1; request <= 12; ++request) {
        // Cleared before each request. Otherwise the callback from request 5 would still be there
        // at request 6 and be counted again.
        lastReview = nullptr;
        Tolvan::UIRequestReview::RequestStoreReview();
        if (!lastReview.isEmpty())
            prompts.push_back(request); // answering no: nothing is called
    }
    EXPECT_EQ(prompts, (std::vector<int>{5, 10}));

    // The prompts at 5 and 10 each restarted the count, so after request 12 it stands at 2 and
    // three more requests bring the next prompt. Not answering has stored nothing that would stop
    // it.
    for (int request = 13; request <= 15; ++request)
        Tolvan::UIRequestReview::RequestStoreReview();
    ASSERT_FALSE(lastReview.isEmpty());
    // Invoking the callback is what counts as a yes: it opens the store address and sets the
    // stored flag.
    lastReview.Invoke(); // yes
    EXPECT_EQ(m_opened, std::vector<std::string>{"market://details?id=com.tolvan.zibber"});
    EXPECT_TRUE(Tolvan::SecurePrefs::GetBool(Tolvan::UIRequestReview::PREFS_KEY_REVIEW));
    lastReview = nullptr;
    // Twenty requests span four intervals of five. With the flag set none of them asks, and the
    // counter stays at 0 instead of running on.
    for (int request = 0; request < 20; ++request)
        Tolvan::UIRequestReview::RequestStoreReview();
    EXPECT_TRUE(lastReview.isEmpty());
    EXPECT_EQ(Tolvan::UIRequestReview::s_iCurrentCheckCount(), 0);
}

// Ten requests would be two full intervals. An empty address leaves the counter itself at 0, so
// requests made without an address do not add up towards a later prompt.
TEST_F(LeadingOutTest, WithoutAReviewAddressThePromptNeverCounts) {
    MakeReview("");
    bool asked = false;
    Tolvan::UIRequestReview::onRequestStoreReview().Add([&](const Tolvan::EventEx::On<>&) { asked = true; });
    for (int request = 0; request < 10; ++request)
        Tolvan::UIRequestReview::RequestStoreReview();
    EXPECT_FALSE(asked);
    EXPECT_EQ(Tolvan::UIRequestReview::s_iCurrentCheckCount(), 0);
}

TEST_F(LeadingOutTest, WithoutAHandlerTheYesNoBoxAsksAndItsYesOpensTheStore) {
    Engine::SceneObject* canvas = Engine::UI::CreateUIObject("Canvas");
    // The request is a static call that takes no box, so the box has to exist before it is made.
    Tolvan::UIPopupYesNo* box = Tolvan::UIMessageBoxBuilder::BuildYesNo(canvas->transform());
    // An interval of 1 makes the very first request ask.
    MakeReview("https://play.example.com/store/apps/details?id=com.tolvan.zibber", 1);
    Tolvan::UIRequestReview::RequestStoreReview();
    ASSERT_TRUE(box->isOpend());
    // The text ID is compared, not the displayed string, so the test needs no localizer. Here the
    // ID is the English sentence itself.
    EXPECT_EQ(Tolvan::TextEx::GetTextID(*box->m_txtTitle.Get()), "Did you enjoy the game?");
    box->OnClickYes();
    EXPECT_EQ(m_opened.size(), 1u);
}

TEST_F(LeadingOutTest, TheShareTextIsTheLocalisedTextALineBreakAndTheLinkInEveryLanguage) {
    Engine::SceneObject* localizerObject = Engine::SceneObject::Create("Localizer");
    // The object stays inactive until the table text is assigned, so the localizer is not
    // activated with an empty table.
    localizerObject->SetActive(false);
    auto* localizer = localizerObject->AddComponent<Tolvan::StringLocalizer>();
    localizer->m_textAsset = Engine::Resources::ReadFile(std::filesystem::path(ZIBBER_RESOURCES_DIR) /
                                                         "Tables" / "Localization.csv");
    localizerObject->SetActive(true);
    Engine::SceneObject* noticeObject = Engine::UI::CreateUIObject("Notice");
    auto* notice = noticeObject->AddComponent<Tolvan::UIShareNotice>();
    notice->m_txtNotice = noticeObject->AddComponent<Engine::UI::Text>();

    Engine::SceneObject* object = Engine::UI::CreateUIObject("ShareButton");
    object->AddComponent<Engine::UI::Button>();
    auto* share = object->AddComponent<Tolvan::UIButtonShare>();
    // The last argument is the link that ends the shared text. It lands in m_szShareUrlAndroid,
    // which is cleared further down.
    share->Initialize("TXT_SHARE_MESSAGE", "TXT_TITLE", "TXT_TITLE", "https://play.example.com/zibber");
    share->m_szLogValue = "lobby";
    std::vector<std::string> events;
    Tolvan::AnalyticsHook::Bind([&](const std::string& name, const Tolvan::AnalyticsHook::Parameters& params) {
        // Relies on the order of the parameters: first the button's log value, then the name of
        // its object. With fewer than two parameters at() throws and the test fails.
        events.push_back(name + ":" + params.at(0).second + ":" + params.at(1).second);
    });
    Engine::Runtime::Step();

    const struct {
        LANGUAGE language;
        const char* text;
        const char* notice;
    } cases[] = {
        {LANGUAGE::KOREAN, "지버에서 얼마나 오래 버틸 수 있나요?", "공유할 글을 클립보드에 복사했어요"},
        {LANGUAGE::ENGLISH, "How long can you last in Zibber?", "Copied to the clipboard"},
        {LANGUAGE::CHINESE_SIMPLIFIED, "你能在Zibber中坚持多久？", "已复制到剪贴板"},
        {LANGUAGE::CHINESE_TRADITIONAL, "你能在Zibber中堅持多久？", "已複製到剪貼簿"},
        {LANGUAGE::JAPANESE, "How long can you last in Zibber?", "Copied to the clipboard"},
    };
    // The same button is clicked after each change of language, so the text has to be looked up at
    // the click and not kept from the start. The Japanese case expects the English message and
    // notice.
    for (const auto& c : cases) {
        Tolvan::StringLocalizer::currentLanguage(c.language);
        object->GetComponent<Engine::UI::Button>()->onClick().Invoke();
        EXPECT_EQ(m_clipboard, std::string(c.text) + "\nhttps://play.example.com/zibber");
        EXPECT_EQ(notice->lastText(), c.notice);
        EXPECT_TRUE(noticeObject->activeSelf());
    }
    // One event for each of the five clicks. The size check does not stop the test, so the next
    // line relies on at least one event having arrived.
    EXPECT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0], "ShareApp:lobby:ShareButton");

    share->m_szShareUrlAndroid.clear(); // an empty link still follows the line break
    // The loop ended on Japanese, so the message is still the English one.
    share->OnClickShare();
    EXPECT_EQ(m_clipboard, "How long can you last in Zibber?\n");
}

TEST_F(LeadingOutTest, LinksOpenTheirAddressesAndSocialFallsBackToTheWeb) {
    Engine::SceneObject* object = Engine::UI::CreateUIObject("Link");
    object->AddComponent<Engine::UI::Button>();
    auto* link = object->AddComponent<Tolvan::UIButtonLink>();
    // Only the global address is set for the first click, so that one opens. As soon as the
    // Android address is filled in it takes precedence.
    link->urlLinkGlobal = "https://tolvan.example.com";
    Engine::Runtime::Step();
    object->GetComponent<Engine::UI::Button>()->onClick().Invoke();
    link->urlLinkAndroid = "https://play.example.com/store/apps/dev?id=tolvan";
    link->OnClickLink();
    // A script address never reaches the opener. The link does not fall back to the global address
    // either, which is why only two entries are expected.
    link->urlLinkAndroid = "javascript:alert(1)";
    link->OnClickLink();
    EXPECT_EQ(m_opened, (std::vector<std::string>{"https://tolvan.example.com",
                                                  "https://play.example.com/store/apps/dev?id=tolvan"}));

    m_opened.clear();
    auto* social = Engine::UI::CreateUIObject("Social")->AddComponent<Tolvan::UIButtonSocial>();
    social->m_eType = Tolvan::UIButtonSocial::TYPE::INSTAGRAM;
    // The page ID becomes the last part of the web address.
    social->m_szPageID = "tolvan.games";
    social->OnClick(); // the app scheme is refused on a desktop; the web address opens
    EXPECT_EQ(m_opened, std::vector<std::string>{"https://www.instagram.com/tolvan.games"});
}

// A game-services double: signed in or not, with scores answered at the next Poll.
class FakeServices : public Platform::GameServices {
public:
    // The test sets these flags to choose the answers. The callbacks read them when Poll runs and
    // not when the call is made, so a flag may still be changed in between.
    bool signedIn = false;
    bool signInWorks = true;
    bool scoresWork = true;
    int signIns = 0;
    std::vector<std::string> loaded;
    // Answers wait here instead of being given inside the call, which lets the test look at the
    // state between a request and its answer.
    std::vector<std::function<void()>> pending;

    std::string displayName() const override { return "fake"; }
    void SetEvents(Platform::GameServicesEvents) override {}
    void Initialize(bool, bool, bool) override {}
    bool isSignedIn() const override { return signedIn; }
    void SignIn(std::function<void(bool)> done) override {
        ++signIns;
        // The callback is copied into the queued function because the parameter is gone by the
        // time Poll runs.
        pending.push_back([this, done] {
            signedIn = signInWorks;
            done(signedIn);
        });
    }
    std::shared_ptr<Platform::CloudVariable> CreateVariable(const std::string&, Platform::CloudPolicy,
                                                            const Platform::CloudScalar&,
                                                            const Platform::CloudScalar&) override {
        return nullptr;
    }
    void Save() override {}
    void Load() override {}
    void SubmitScore(const std::string&, std::int64_t, std::function<void(bool)>) override {}
    void LoadScores(const std::string& id, int count,
                    std::function<void(bool, const Platform::LeaderboardPage&)> done) override {
        // Records the board and the number of rows asked for in one string, such as
        // "SURVIVAL_TIME/10".
        loaded.push_back(id + "/" + std::to_string(count));
        pending.push_back([this, done] {
            Platform::LeaderboardPage page;
            // Scores are in thousandths of a second: 61250 is shown as 61.25 s and 9990 as 9.99 s.
            page.top = {{"Ana", 61250, 1}, {"Bo", 45000, 2}, {"Cy", 9990, 3}};
            page.player = {"You", 45000, 2};
            // The page is filled in even when the flag says failure, so the view has to go by the
            // flag and not by whether there are rows.
            done(scoresWork, page);
        });
    }
    void Poll() override {
        // The queue is moved out before it is run because an answer may queue another call: the
        // sign-in answer opens the view, which asks for scores. Adding to the vector being
        // iterated could invalidate the loop, and the new request is meant to wait for the next
        // Poll.
        auto now = std::move(pending);
        // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared
        // explicitly.
        pending.clear();
        for (auto& call : now)
            call();
    }
};

TEST_F(LeadingOutTest, TheLeaderboardButtonSignsInFirstAndTheViewShowsTheTopAndTheRank) {
    auto services = std::make_shared<FakeServices>();
    Tolvan::UILeaderboardView::services(services);
    Engine::SceneObject* panel = Engine::UI::CreateUIObject("Leaderboard");
    auto* view = panel->AddComponent<Tolvan::UILeaderboardView>();
    view->m_objPanel = Engine::UI::CreateUIObject("Panel", panel->transform())->ref();
    view->m_txtRows = Engine::UI::CreateUIObject("Rows", view->m_objPanel.Get()->transform())->AddComponent<Engine::UI::Text>();
    view->m_txtPlayer = Engine::UI::CreateUIObject("Mine", view->m_objPanel.Get()->transform())->AddComponent<Engine::UI::Text>();
    view->m_txtStatus = Engine::UI::CreateUIObject("Status", view->m_objPanel.Get()->transform())->AddComponent<Engine::UI::Text>();
    Engine::SceneObject* buttonObject = Engine::UI::CreateUIObject("LeaderboardButton");
    buttonObject->AddComponent<Engine::UI::Button>();
    buttonObject->AddComponent<Tolvan::UIButtonLeaderboard>();
    Engine::Runtime::Step();
    EXPECT_FALSE(view->isOpened());

    buttonObject->GetComponent<Engine::UI::Button>()->onClick().Invoke();
    EXPECT_EQ(services->signIns, 1);
    EXPECT_FALSE(view->isOpened()); // not before the sign-in answers
    // The first Poll answers the sign-in. The view opens and queues its score request, so the
    // status still says loading until the second Poll delivers the page.
    services->Poll();
    ASSERT_TRUE(view->isOpened());
    EXPECT_EQ(services->loaded, std::vector<std::string>{"SURVIVAL_TIME/10"});
    EXPECT_EQ(view->m_txtStatus.Get()->text(), "TXT_LEADERBOARD_LOADING");
    services->Poll();
    EXPECT_EQ(view->m_txtRows.Get()->text(), "1. Ana  61.25 s\n2. Bo  45.00 s\n3. Cy  9.99 s");
    // The player's own row has the same layout as the top rows, with the rank first.
    EXPECT_EQ(view->m_txtPlayer.Get()->text(), "2. You  45.00 s");
    EXPECT_EQ(view->m_txtStatus.Get()->text(), "");

    view->Close();
    // Set before the click, and read when the queued score request is answered.
    services->scoresWork = false;
    buttonObject->GetComponent<Engine::UI::Button>()->onClick().Invoke(); // signed in now: straight to the view
    EXPECT_EQ(services->signIns, 1);
    // One Poll is enough this time, as no sign-in comes before the score request.
    services->Poll();
    EXPECT_EQ(view->m_txtStatus.Get()->text(), "TXT_LEADERBOARD_FAILED");

    view->Close();
    // Both flags are needed: the first makes the button ask for a sign-in again, the second makes
    // the answer a refusal.
    services->signedIn = false;
    services->signInWorks = false;
    buttonObject->GetComponent<Engine::UI::Button>()->onClick().Invoke();
    services->Poll();
    EXPECT_FALSE(view->isOpened()); // a refused sign-in shows nothing
    // The view keeps the services in static state, so they are taken away again before the next
    // test.
    Tolvan::UILeaderboardView::services({});
}

} // namespace
