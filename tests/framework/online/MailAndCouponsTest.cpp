// The records of mails, coupons and notices; in-game coupon codes and their use; the coupon and
// mail-box popups with no back end.
#include "OnlineFixture.h"

#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "framework/online/CouponManager.h"
#include "framework/online/MailRecords.h"
#include "framework/online/OnlineFacades.h"
#include "framework/online/UICoupon.h"
#include "framework/online/UIMailBox.h"
#include "framework/persistence/SecurePrefs.h"
#include "framework/ui/TextEx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tolvan::CivilTime;
using Tolvan::CouponManager;
using Tolvan::DateTime;
using Tolvan::DateTimeExtensions;

// Builds a time from calendar parts. The result of the conversion is dereferenced unchecked, so
// only real dates may be passed.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    return *DateTimeExtensions::FromCivil(CivilTime{year, month, day, hour, minute, second, ms});
}

TEST(MailRecords, ExpiryReservationAvailabilityAndNotices) {
    Tolvan::FirebaseMailData mail;
    mail.m_dateSendMail = At(2026, 5, 14, 10);
    mail.m_iExpireHours = 24;
    // Sent on 14 May at 10:00 with 24 hours to live, the mail expires on 15 May at 10:00. That
    // instant still counts as valid, and one millisecond later it has expired.
    EXPECT_EQ(mail.expireTime(), At(2026, 5, 15, 10));
    EXPECT_FALSE(mail.IsExpired(At(2026, 5, 15, 10)));
    EXPECT_TRUE(mail.IsExpired(At(2026, 5, 15, 10, 0, 0, 1)));
    // A mail is reserved while its sending time lies ahead. At exactly that time it no longer is.
    EXPECT_TRUE(mail.IsReserved(At(2026, 5, 14, 9)));
    EXPECT_FALSE(mail.IsReserved(At(2026, 5, 14, 10)));
    // Zero hours stands for a mail that does not expire, expressed as the largest possible time.
    mail.m_iExpireHours = 0;
    EXPECT_EQ(mail.expireTime(), DateTime::MaxValue());
    mail.m_dateSendMail = DateTime::MaxValue(); // no room for the hours
    mail.m_iExpireHours = 5;
    // The sum stops at the largest time instead of overflowing.
    EXPECT_EQ(mail.expireTime(), DateTime::MaxValue());

    Tolvan::FirebaseCouponData coupon;
    coupon.m_dateStart = At(2026, 5, 1);
    coupon.m_dateEnd = At(2026, 5, 31, 23, 59, 59, 999);
    // Both ends of the period belong to it. The checks below step one tick outside on either side.
    EXPECT_TRUE(coupon.IsAvailable(At(2026, 5, 1)));
    EXPECT_TRUE(coupon.IsAvailable(At(2026, 5, 31, 23, 59, 59, 999)));
    EXPECT_FALSE(coupon.IsAvailable(DateTime(At(2026, 5, 1).Ticks() - 1)));
    EXPECT_FALSE(coupon.IsAvailable(DateTime(coupon.m_dateEnd.Ticks() + 1)));

    Tolvan::FirebaseNoticeData notice;
    notice.m_dateStart = At(2026, 5, 10);
    // Without repeat, a notice counts as checked from its start time onwards and not before it.
    EXPECT_FALSE(notice.IsChecked(At(2026, 5, 9)));
    EXPECT_TRUE(notice.IsChecked(At(2026, 5, 10)));
    // A repeating notice is not checked even long after its start.
    notice.m_bRepeat = true;
    EXPECT_FALSE(notice.IsChecked(At(2027, 1, 1)));
    // Keeps its default start time, which sorts before May 2026. A null notice sorts ahead of a
    // real one, and the reverse comparison is false, as a sort order requires.
    Tolvan::FirebaseNoticeData earlier;
    EXPECT_TRUE(Tolvan::FirebaseNoticeData::Less(&earlier, &notice));
    EXPECT_TRUE(Tolvan::FirebaseNoticeData::Less(nullptr, &notice));
    EXPECT_FALSE(Tolvan::FirebaseNoticeData::Less(&notice, nullptr));
}

// Failures and rewards go into one list in the order they happen, so a test can compare the whole
// sequence, including which of the two events each code raised.
class CouponTest : public OnlineTest::OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        Tolvan::SecurePrefs::Reset();
        // The resource root is global, so the old one is kept and put back in TearDown. The coupon
        // table is read from the game's own resources.
        m_previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
        CouponManager::onCouponFailed().Add([this](const std::string& code, CouponManager::ERROR error) {
            // The error is recorded as its number. In these tests 0 comes back when there is no
            // manager, 1 for an unknown code and 3 for a row that was already used.
            m_results.push_back(code + ":" + std::to_string(static_cast<int>(error)));
        });
        CouponManager::onCouponRewarded().Add(
            [this](const std::string& code, const std::shared_ptr<Tolvan::InCouponData>& row) {
                m_results.push_back(code + ":rewarded " + std::to_string(row->Key));
            });
    }
    void TearDown() override {
        Engine::Resources::SetRoot(m_previousRoot);
        OnlineFixture::TearDown();
        Tolvan::SecurePrefs::Reset();
    }

    // Grants every coupon and notes the row's key, which shows how often a reward was really
    // handed out.
    class Rewarder : public CouponManager {
    public:
        std::vector<int> given;
        bool ProcessRewardCoupon(const Tolvan::InCouponData& row) override {
            given.push_back(row.Key);
            return true;
        }
    };

    std::filesystem::path m_previousRoot;
    std::vector<std::string> m_results;
};

// Row 1 holds a fixed code that matches in any case. Row 2 is a pattern, "ZB" followed by eight
// digits, and its letters must be capitals: "zb12345678" finds nothing. A letter among the digits,
// a missing character or an empty code finds nothing either.
TEST_F(CouponTest, CodesMatchTheirPatternOrTheFixedCodeInAnyCase) {
    const auto pattern = Tolvan::InCouponData::GetTableData(2);
    ASSERT_NE(pattern, nullptr);
    const struct {
        const char* code;
        int row; // 0: none
    } cases[] = {
        {"ZB12345678", 2},  {"ZB00000000", 2}, {"ZB1234567", 0}, // nine characters
        {"zb12345678", 0},  {"ZBX2345678", 0}, {"XB12345678", 0},
        {"ZIBBERLAUNCH", 1}, {"zibberLaunch", 1}, {"ZIBBERLAUNC", 0}, {"", 0},
        {"../../etc/passwd", 0}, {"'; DROP TABLE coupons; --", 0},
    };
    for (const auto& c : cases) {
        const auto row = Tolvan::InCouponData::GetValidCoupon(c.code);
        // A missing row is turned into 0, so hits and misses can share one table.
        EXPECT_EQ(row ? row->Key : 0, c.row) << c.code;
    }
    // The same code matched row 2 above. With 2 in the list of exceptions it finds nothing.
    const std::vector<int> exceptGroupTwo{2};
    EXPECT_EQ(Tolvan::InCouponData::GetValidCoupon("ZB12345678", &exceptGroupTwo), nullptr);
    // The zero character lets the digit 7 through, while a fixed '5' refuses a different
    // character.
    EXPECT_TRUE(Tolvan::InCouponData::CheckCharacter('\0', '7'));
    EXPECT_FALSE(Tolvan::InCouponData::CheckCharacter('5', 'a'));
    EXPECT_EQ(pattern->RewardAmount(1), 50.0);
}

TEST_F(CouponTest, ACouponIsRewardedOnceAndUnknownCodesFail) {
    // With no manager the request fails but leaves no trace: the same code is rewarded on the next
    // call.
    CouponManager::ReqUseCoupon("ZIBBERLAUNCH"); // no manager yet
    auto* rewarder = Engine::SceneObject::Create("Coupons")->AddComponent<Rewarder>();
    CouponManager::ReqUseCoupon("ZIBBERLAUNCH");
    // Use is remembered by row and not by the text typed in, so another spelling of the same code
    // is refused. In the same way a second, different number of the pattern in row 2 fails after
    // the first.
    CouponManager::ReqUseCoupon("zibberlaunch");
    CouponManager::ReqUseCoupon("NOPE");
    CouponManager::ReqUseCoupon("ZB11111111");
    CouponManager::ReqUseCoupon("ZB22222222"); // the same row again
    EXPECT_EQ(m_results, (std::vector<std::string>{"ZIBBERLAUNCH:0", "ZIBBERLAUNCH:rewarded 1", "zibberlaunch:3",
                                                   "NOPE:1", "ZB11111111:rewarded 2", "ZB22222222:3"}));
    // The refused repeats never reached the rewarder.
    EXPECT_EQ(rewarder->given, (std::vector<int>{1, 2}));
}

TEST_F(CouponTest, TheCouponPopupShowsEachErrorsMessageAndClosesOnAReward) {
    Engine::SceneObject* object = Engine::UI::CreateUIObject("Coupon");
    // Kept inactive until its fields are filled in, so the popup is not activated without its root
    // and message text.
    object->SetActive(false);
    auto* popup = object->AddComponent<Tolvan::UICoupon>();
    popup->m_objRoot = Engine::UI::CreateUIObject("Root", object->transform())->ref();
    popup->m_txtErrorMsg = Engine::UI::CreateUIObject("Message", popup->m_objRoot.Get()->transform())
                               ->AddComponent<Engine::UI::Text>();
    object->SetActive(true);
    Engine::Runtime::Step();
    EXPECT_FALSE(popup->isOpend());
    ASSERT_TRUE(Tolvan::UICoupon::RequestOpen());
    Engine::SceneObject::Create("Coupons")->AddComponent<Rewarder>();

    // EXPIRED has no message of its own and shares the one for NOT_INITIALIZED.
    const struct {
        CouponManager::ERROR error;
        const char* message;
    } cases[] = {
        {CouponManager::ERROR::NOT_EXIST, "TXT_COUPON_ERROR_WRONG_CODE"},
        {CouponManager::ERROR::REWARDED, "TXT_COUPON_ERROR_ALREADY_USED_COUPON"},
        {CouponManager::ERROR::REWARDED_GROUP, "TXT_COUPON_ERROR_ALREADY_USED_GROUP"},
        {CouponManager::ERROR::EXPIRED, "TXT_COUPON_ERROR_NOT_INITIALIZED"},
        {CouponManager::ERROR::NOT_INITIALIZED, "TXT_COUPON_ERROR_NOT_INITIALIZED"},
    };
    for (const auto& c : cases) {
        // The event is raised directly, so each error can be shown without a coupon that causes
        // it. The popup stays open after an error for another try.
        CouponManager::onCouponFailed().Call("X", c.error);
        EXPECT_EQ(Tolvan::TextEx::GetTextID(*popup->m_txtErrorMsg.Get()), c.message);
        EXPECT_TRUE(popup->isOpend());
    }
    // This goes through the real manager, and the reward it reports is what closes the popup.
    popup->OnInputCoupon("ZIBBERLAUNCH");
    EXPECT_FALSE(popup->isOpend());
}

// The mail box is a template that takes its own derived class, so even a plain one needs a
// subclass.
class MailBoxPopup : public Tolvan::UIMailBox<MailBoxPopup> {};

TEST_F(CouponTest, TheMailBoxListsNothingWithoutABackEndAndAnItemShowsAMailsExpiry) {
    // The builder gives each item an expiry object of its own, so one mail's display does not
    // affect another's.
    auto itemTemplate = Engine::Template::FromBuilder("MailItem", [](Engine::SceneObject& root) {
        auto* item = root.AddComponent<Tolvan::UIMailBoxItem>();
        item->m_objExpireTime = Engine::SceneObject::Create("Expiry", root.transform())->ref();
    });
    Engine::SceneObject* object = Engine::UI::CreateUIObject("MailBox");
    object->SetActive(false);
    auto* box = object->AddComponent<MailBoxPopup>();
    box->m_objItemRoot = Engine::UI::CreateUIObject("Items", object->transform())->ref();
    box->m_itemTemplate = itemTemplate;
    // The badge sits on a separate object and is never handed to the box. Both learn of the mails
    // through the same event.
    auto* indicator = Engine::SceneObject::Create("Badge")->AddComponent<Tolvan::UIMailIndicator>();
    object->SetActive(true);
    Engine::Runtime::Step();

    box->Open({});
    Engine::Runtime::Step();
    EXPECT_EQ(box->itemCount(), 0);
    EXPECT_TRUE(Tolvan::FirebaseCloudMailBox::userMails().empty());
    EXPECT_EQ(indicator->count(), 0);

    // What a back end would deliver: one mail that never expires, one that does in 90 minutes.
    Tolvan::FirebaseMailData forever;
    forever.m_iID = 7;
    forever.m_dateSendMail = At(2026, 5, 14, 8);
    Tolvan::FirebaseMailData soon = forever;
    soon.m_iID = 8;
    soon.m_iExpireHours = 2;
    // The list is handled inside the call, so the items are there without stepping a frame.
    Tolvan::FirebaseCloudMailBox::onUserMailList().Call(std::vector<Tolvan::FirebaseMailData>{forever, soon});
    ASSERT_EQ(box->itemCount(), 2);
    EXPECT_EQ(indicator->count(), 2);
    Tolvan::UIMailBoxItem* first = box->m_mailItemMaker.Get()->GetChild(0);
    Tolvan::UIMailBoxItem* second = box->m_mailItemMaker.Get()->GetChild(1);
    EXPECT_EQ(first->mailID(), 7);
    EXPECT_FALSE(first->isExistExpireTime());
    EXPECT_TRUE(second->isExistExpireTime());
    EXPECT_EQ(second->remainSeconds(), 3600); // 10:00 expiry, 09:00 now

    // The clock moves to the exact moment of expiry, when no seconds remain. The item only notices
    // this in its update, so a frame has to run first.
    SetDate(2026, 5, 14, 10);
    Engine::Runtime::Step();
    EXPECT_FALSE(second->sceneObject()->activeSelf()); // its time ran out
    EXPECT_TRUE(first->sceneObject()->activeSelf());
}

} // namespace
