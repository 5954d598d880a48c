/*
 * Runs the cross promotion popup and the other-game button against a local HTTP server that serves
 * a game list and pictures. A test sets the list, date and preferences, builds the scene objects,
 * steps the engine until loading ends, and then looks at the popup, the cache folder, the request
 * counters and the captured links and events. Restart() imitates a new process on the same device.
 * The server answers on its own threads, so what its handlers share with the tests is behind a
 * mutex or atomic.
 */
#include "OnlineFixture.h"

#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "framework/online/AnalyticsHook.h"
#include "framework/online/CrossImageCache.h"
#include "framework/online/CrossPromotion.h"
#include "framework/online/UIButtonOtherGame.h"
#include "platform/os/OsBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <vector>

namespace {

using Tolvan::CrossPromotion;
using Tolvan::CrossPromotionInfo;

// Six opaque red pixels, 3 wide and 2 high; the width of 3 is what a test later reads from the
// registered texture to recognise this picture.
std::string RedPng() {
    Engine::Texture2D red;
    red.width = 3;
    red.height = 2;
    for (int i = 0; i < 6; ++i)
        red.rgba.insert(red.rgba.end(), {255, 0, 0, 255});
    return Engine::Sdl::EncodePng(red);
}

// The list of the studio: Zibber promotes Plinko (version `version`, picture at `picture`).
std::string List(const std::string& base, int version, const std::string& picture = "/pics/plinko.png",
                 bool enable = true) {
    // The pieces are raw strings joined around the variable parts. An empty `picture` leaves
    // imageUrl empty instead of pointing at the bare server address, while the banner address is
    // set regardless.
    return R"({"items": [
        {"name": "Zibber", "version": 1, "enable_GooglePlay": )" +
           std::string(enable ? "true" : "false") + R"(, "targetProductName_GooglePlay": "Plinko"},
        {"name": "Plinko", "version": )" +
           std::to_string(version) + R"(, "imageUrl": ")" + (picture.empty() ? "" : base + picture) + R"(",
         "imageUrlBanner": ")" + base + R"(/pics/plinko.png?size=banner",
         "urlGooglePlay": "https://play.example.com/store/apps/details?id=com.tolvan.plinko"}]})";
}

class CrossPromotionTest : public OnlineTest::OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        m_server.server().Get("/list.json", [this](const httplib::Request&, httplib::Response& res) {
            // SetList replaces the text and status on the test's thread, so both are read under
            // the lock and a response cannot mix an old list with a new status.
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_listGets;
            res.status = m_listStatus;
            res.set_content(m_list, "application/json");
        });
        // The pattern is matched against the path without its query, so the banner address ending
        // in plinko.png?size=banner gets the same picture and raises the same counter.
        m_server.server().Get(R"(/pics/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            ++m_pictureGets;
            if (req.matches[1] == "plinko.png")
                res.set_content(RedPng(), "image/png");
            else if (req.matches[1] == "page.png")
                res.set_content("<!DOCTYPE html><html><body>Moved</body></html>", "text/html");
            else
                res.status = 404;
        });
        // The address is known only once the server has started, so the list and CONFIG_URL, which
        // both contain it, have to be set after this.
        m_base = m_server.Start();
        SetList(List(m_base, 1));
        CrossPromotion::CONFIG_URL(m_base + "/list.json");
        // Records the link instead of opening a browser, and reports success.
        Platform::OsBridge::SetAddressOpener([this](std::string_view url) {
            m_opened.emplace_back(url);
            return true;
        });
        Tolvan::AnalyticsHook::Bind([this](const std::string& name, const Tolvan::AnalyticsHook::Parameters& params) {
            m_events.push_back(name);
            m_eventParams = params;
        });
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they are unbound before it is destroyed.
        Platform::OsBridge::SetAddressOpener({});
        Tolvan::AnalyticsHook::Bind({});
        Engine::SpriteRegistry::Clear();
        OnlineFixture::TearDown();
    }

    void SetList(std::string text, int status = 200) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_list = std::move(text);
        m_listStatus = status;
    }

    // A scene with the popup (hidden at start) and its picture; runs until nothing loads.
    CrossPromotion* Start(float showRate = 0.0f) {
        Engine::SceneObject* object = Engine::SceneObject::Create("CrossPromotion");
        // The object stays inactive until the component has its popup, picture, text and rate;
        // activating it earlier would let it start with these unset.
        object->SetActive(false);
        auto* cross = object->AddComponent<CrossPromotion>();
        Engine::SceneObject* popup = Engine::UI::CreateUIObject("Popup");
        Engine::SceneObject* picture = Engine::UI::CreateUIObject("Picture", popup->transform());
        cross->m_objPopup = popup->ref();
        cross->ImgCrossGame = picture->AddComponent<Engine::UI::Image>();
        cross->m_txtCrossGame = popup->AddComponent<Engine::UI::Text>();
        cross->ShowRate = showRate;
        object->SetActive(true);
        Engine::Runtime::Step();
        // An EXPECT and not an ASSERT, because GoogleTest's ASSERT macros return without a value
        // and this function returns a pointer.
        EXPECT_TRUE(StepUntil([&] { return !cross->isLoading(); }));
        return cross;
    }
    static bool PopupShown(CrossPromotion* cross) { return cross->m_objPopup.Get()->activeSelf(); }
    // A new process: fresh world and statics, the same stored preferences and files.
    void Restart() {
        Fresh();
        // The address is one of the statics that Fresh() clears, so without this the next start
        // would have no list to load.
        CrossPromotion::CONFIG_URL(m_base + "/list.json");
    }

    std::string m_base;
    std::mutex m_mutex;
    std::string m_list;
    int m_listStatus = 200;
    // Atomic because the tests read the counters without taking m_mutex.
    std::atomic<int> m_listGets{0};
    std::atomic<int> m_pictureGets{0};
    std::vector<std::string> m_opened;
    std::vector<std::string> m_events;
    Tolvan::AnalyticsHook::Parameters m_eventParams;
};

TEST_F(CrossPromotionTest, TheFirstStartShowsThePromotedGameAndItsLinkCarriesTheReferrer) {
    int opened = 0;
    CrossPromotion::onOpenedCrossPromotion().Add([&] { ++opened; });
    EXPECT_EQ(CrossPromotion::CrossPromotionDay(), 0);
    CrossPromotion* cross = Start();
    ASSERT_TRUE(PopupShown(cross));
    EXPECT_EQ(opened, 1);
    // The day of the month on which the popup was last shown; the fixture's date falls on a 14th.
    EXPECT_EQ(CrossPromotion::CrossPromotionDay(), 14);
    EXPECT_EQ(cross->m_txtCrossGame.Get()->text(), "Plinko");
    EXPECT_EQ(cross->ImgCrossGame.Get()->sprite(), "CrossPromotion_Standard");
    ASSERT_NE(Engine::SpriteRegistry::FindTexture("CrossPromotion_Standard"), nullptr);
    EXPECT_EQ(Engine::SpriteRegistry::FindTexture("CrossPromotion_Standard")->width, 3);

    // The referrer's own = and & are encoded as %3D and %26, so the store receives it as one
    // parameter. The campaign is this game's package, not that of the promoted one.
    const std::string link = "https://play.example.com/store/apps/details?id=com.tolvan.plinko"
                             "&referrer=utm_source%3DCrossPromotion%26utm_medium%3Dpopup%26utm_campaign%3D"
                             "com.tolvan.zibber";
    EXPECT_EQ(cross->referrerUrl(), link);
    cross->OnClickCrossLink();
    EXPECT_EQ(m_opened, std::vector<std::string>{link});
    EXPECT_EQ(m_events, std::vector<std::string>{"CROSS_PROMOTION_CLICKED"});
    // The event reports the address as it stands in the list, without the referrer.
    EXPECT_EQ(m_eventParams, (Tolvan::AnalyticsHook::Parameters{
                                 {"CROSS_PROMOTION_NAME", "Plinko"},
                                 {"CROSS_PROMOTION_URL",
                                  "https://play.example.com/store/apps/details?id=com.tolvan.plinko"}}));
    cross->OnClickClose();
    EXPECT_FALSE(PopupShown(cross));
}

TEST_F(CrossPromotionTest, OnTheSameDayNumberOnlyTheChanceShows) {
    // Marks the popup as already shown on this day number, which leaves only ShowRate to decide: 0
    // keeps it closed and 1 opens it.
    Engine::PlayerPrefs::SetInt("CrossPromotion", 14);
    CrossPromotion* never = Start(0.0f);
    EXPECT_FALSE(PopupShown(never));
    EXPECT_EQ(m_listGets, 1); // the list is still loaded
    ASSERT_TRUE(CrossPromotion::info().items.has_value());
    EXPECT_EQ(CrossPromotion::info().items->size(), 2u);

    Restart();
    SetDate(2026, 6, 14); // the same day number of a later month counts as the same day
    EXPECT_FALSE(PopupShown(Start(0.0f)));
    Restart();
    EXPECT_TRUE(PopupShown(Start(1.0f)));
    Restart();
    // Another day number opens the popup even with a chance of 0.
    SetDate(2026, 6, 15);
    EXPECT_TRUE(PopupShown(Start(0.0f)));
    EXPECT_EQ(CrossPromotion::CrossPromotionDay(), 15);
}

TEST_F(CrossPromotionTest, PicturesAreDownloadedOncePerVersionAndAgainWhenItRises) {
    ASSERT_TRUE(PopupShown(Start()));
    // One request, although the item also has a banner address: the popup fetches only the
    // Standard picture.
    EXPECT_EQ(m_pictureGets, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_data / "CrossImage" / "Plinko_Standard"));
    // The preference carries the same name as the cache file and holds the version of the picture
    // in it.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Plinko_Standard", -1), 1);

    Restart();
    // Forgets the day shown; otherwise the same date and a chance of 0 would keep the popup closed
    // and the cache would go untested.
    Engine::PlayerPrefs::DeleteKey("CrossPromotion");
    ASSERT_TRUE(PopupShown(Start()));
    EXPECT_EQ(m_pictureGets, 1); // from the cache

    // Version 2 in the list is above the stored 1, so the cached file no longer counts and the
    // second request follows.
    SetList(List(m_base, 2));
    Restart();
    Engine::PlayerPrefs::DeleteKey("CrossPromotion");
    ASSERT_TRUE(PopupShown(Start()));
    EXPECT_EQ(m_pictureGets, 2);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Plinko_Standard", -1), 2);
}

// The enormous list is valid JSON with 2,097,152 spaces inside an empty array. The HTML page
// arrives with status 200, so it is the content and not the status that has to rule it out.
TEST_F(CrossPromotionTest, BadListsAndPicturesLeaveThePopupClosedAndNothingCached) {
    const struct {
        const char* what;
        std::string list;
        int status;
    } cases[] = {
        {"the list answers 404", List(m_base, 1), 404},
        {"an empty list document", "", 200},
        {"a truncated list", List(m_base, 1).substr(0, 60), 200},
        {"items of the wrong type", R"({"items": "Zibber"})", 200},
        {"members of the wrong type", R"({"items": [{"name": "Zibber", "enable_GooglePlay": "yes",
             "targetProductName_GooglePlay": 7}]})", 200},
        {"an enormous list", "{\"items\": [" + std::string(2u << 20, ' ') + "]}", 200},
        {"this game is not in the list", R"({"items": [{"name": "Plinko"}]})", 200},
        {"this game promotes nothing", List(m_base, 1, "/pics/plinko.png", false), 200},
        {"the promoted game has no picture", List(m_base, 1, ""), 200},
        {"its picture answers 404", List(m_base, 1, "/pics/missing.png"), 200},
        {"its picture is an HTML page", List(m_base, 1, "/pics/page.png"), 200},
    };
    for (const auto& c : cases) {
        SetList(c.list, c.status);
        Restart();
        // Without this a day stored by an earlier start could keep the popup closed and hide the
        // reason under test.
        Engine::PlayerPrefs::DeleteKey("CrossPromotion");
        EXPECT_FALSE(PopupShown(Start())) << c.what;
        // Files survive Restart(), so a picture cached by one case would show up in the following
        // ones as well.
        EXPECT_FALSE(std::filesystem::exists(m_data / "CrossImage" / "Plinko_Standard")) << c.what;
    }
}

TEST_F(CrossPromotionTest, NoAddressMeansNoRequestAndNoPopup) {
    CrossPromotion::CONFIG_URL("");
    EXPECT_FALSE(PopupShown(Start()));
    EXPECT_EQ(m_listGets, 0);
}

TEST_F(CrossPromotionTest, AnUnwritableCacheStillShowsTheDownloadedPicture) {
    std::filesystem::create_directories(m_data);
    // The temporary stream closes at the end of this statement, so a regular file already occupies
    // the folder's path when the popup starts.
    std::ofstream(m_data / "CrossImage") << "a file where the folder should be";
    CrossPromotion* cross = Start();
    EXPECT_TRUE(PopupShown(cross));
    EXPECT_NE(cross->GetTexture(CrossPromotion::ImageKind::Standard), nullptr);
    // A stored version would claim a cached picture that is not there.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Plinko_Standard", -1), -1); // no version without the file
}

TEST_F(CrossPromotionTest, ADangerousGameNameStaysInsideTheCache) {
    SetList(R"({"items": [{"name": "Zibber", "enable_GooglePlay": true, "targetProductName_GooglePlay": "../../evil"},
        {"name": "../../evil", "version": 3, "imageUrl": ")" + m_base + R"(/pics/plinko.png"}]})");
    ASSERT_TRUE(PopupShown(Start()));
    // Used as it stands, the name would climb from CrossImage through m_data to its parent, which
    // is where this looks. Made safe, it loses the leading dots and has its slashes replaced,
    // giving "_.._evil".
    EXPECT_FALSE(std::filesystem::exists(m_data.parent_path() / "evil_Standard"));
    EXPECT_TRUE(std::filesystem::is_regular_file(m_data / "CrossImage" / "_.._evil_Standard"));
}

// A button object (hidden child `Button` with a picture) asking for another game than `self`.
Tolvan::UIButtonOtherGame* MakeOtherGameButton(const std::string& self) {
    Engine::SceneObject* host = Engine::SceneObject::Create("OtherGame");
    // Inactive until the button, the picture and the own name are set, for the same reason as in
    // Start().
    host->SetActive(false);
    auto* other = host->AddComponent<Tolvan::UIButtonOtherGame>();
    Engine::SceneObject* button = Engine::UI::CreateUIObject("Button", host->transform());
    other->m_objButton = button->ref();
    other->m_imgCrossGame = Engine::UI::CreateUIObject("Banner", button->transform())->AddComponent<Engine::UI::Image>();
    other->m_szSelfItemName = self;
    host->SetActive(true);
    return other;
}

TEST_F(CrossPromotionTest, TheOtherGameButtonShowsAnotherGamesBannerAndLinksWithItsOwnMedium) {
    // With the day already used and a chance of 0 the popup stays closed and fetches no picture,
    // so the counter below sees the banner alone.
    Engine::PlayerPrefs::SetInt("CrossPromotion", 14);
    Start(0.0f); // the list only
    Tolvan::UIButtonOtherGame* other = MakeOtherGameButton("Zibber");
    ASSERT_TRUE(StepUntil([&] { return !other->isLoading(); }));
    EXPECT_TRUE(other->m_objButton.Get()->activeSelf());
    EXPECT_EQ(other->currentCrossItem().name, "Plinko");
    // Banners are stored under the last path segment of their address, without the query, unlike
    // the popup's picture, which is named after the game.
    EXPECT_TRUE(std::filesystem::is_regular_file(m_data / "CrossImage" / "plinko.png"));
    other->OnClickCrossLink();
    ASSERT_EQ(m_opened.size(), 1u);
    // The encoded & at the end makes sure that the medium is exactly this text and not just a
    // beginning of it.
    EXPECT_NE(m_opened[0].find("utm_medium%3DUIButtonOtherGame%26"), std::string::npos);
    EXPECT_EQ(m_pictureGets, 1);

    Tolvan::UIButtonOtherGame* again = MakeOtherGameButton("Zibber");
    ASSERT_TRUE(StepUntil([&] { return again->m_objButton.Get()->activeSelf(); }));
    EXPECT_EQ(m_pictureGets, 1); // from the cache

    // The only game left is the asking one. It does have a banner, so the hidden button shows that
    // the own name is left out.
    SetList(R"({"items": [{"name": "Zibber", "imageUrlBanner": ")" + m_base + R"(/pics/plinko.png"}]})");
    Restart();
    Engine::PlayerPrefs::SetInt("CrossPromotion", 14);
    Start(0.0f);
    Tolvan::UIButtonOtherGame* alone = MakeOtherGameButton("Zibber");
    Engine::Runtime::Step();
    EXPECT_FALSE(alone->isLoading());
    EXPECT_FALSE(alone->m_objButton.Get()->activeSelf());
}

// The bare 7 among the items is skipped without spoiling the list, which leaves two of three
// entries.
TEST(CrossPromotionInfo, ItemsAnswerTheirNamesAndTheirPromotion) {
    std::string error;
    const auto info = CrossPromotionInfo::FromJson(R"({"items": [{"name": "A", "enable_GooglePlay": true,
        "targetProductName_GooglePlay": "B", "version": 4}, 7, {"name": "A"}]})", error);
    ASSERT_TRUE(info.has_value()) << error;
    ASSERT_EQ(info->items->size(), 2u);
    EXPECT_EQ(info->GetItem("A").version, 4); // the first of that name
    EXPECT_EQ(info->GetItem("A").targetProductName(), "B");
    EXPECT_EQ(info->items->at(1).targetProductName(), ""); // a missing flag promotes nothing
    // An unknown name gives an item carrying that name and no target, so a caller can use the
    // result without a null check.
    const CrossPromotionInfo::Item unknown = info->GetItem("C");
    EXPECT_EQ(unknown.name, "C");
    EXPECT_TRUE(unknown.enable_GooglePlay);
    EXPECT_EQ(unknown.targetProductName(), "");
    EXPECT_FALSE(CrossPromotionInfo::FromJson("[1, 2]", error).has_value());
    EXPECT_FALSE(CrossPromotionInfo::FromJson(std::string(300, '[') + std::string(300, ']'), error).has_value());
    // An object without items is accepted as an empty list, whereas a document that is an array at
    // the top is refused.
    EXPECT_EQ(CrossPromotionInfo::FromJson("{}", error)->items->size(), 0u);
}

} // namespace
