#pragma once
// The online back ends of the mail box, online coupons, remote configuration and the notice
// board, as the game sees them. This system has no such back end: every request does nothing,
// every list is empty, every value answers its default and no event is ever raised; the key
// constants are kept for the back end that will use them. Main thread only.

#include "framework/events/EventEx.h"
#include "framework/events/ObservableType.h"
#include "framework/online/MailRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tolvan {

class FirebaseConfig {
public:
    static constexpr const char* KEY_NOTICE_ID_PREFIX = "NOTICE_ID_";
    static constexpr const char* KEY_NOTICE_ID_LIST = "NOTICE_ID_LIST";

    static ObservableType::ObBool& isInitialized();
    static EventEx::Type<>& onInvalidClientVersion();
    static EventEx::Type<>& onBlackListUser();
    static EventEx::Type<>& onInvalidBuild();
    static EventEx::Type<std::vector<FirebaseNoticeData>>& onFirebaseNoticeList();

    static void Initialize(const std::map<std::string, std::string>& defaultConfigs) { (void)defaultConfigs; }
    static std::string GetValue(const std::string&, std::string defaultValue) { return defaultValue; }
    static std::string GetString(const std::string&, std::string defaultValue) { return defaultValue; }
    static std::int64_t GetLong(const std::string&, std::int64_t defaultValue) { return defaultValue; }
    static double GetDouble(const std::string&, double defaultValue) { return defaultValue; }
    static int GetInt(const std::string&, int defaultValue) { return defaultValue; }
    static float GetFloat(const std::string&, float defaultValue) { return defaultValue; }
    static bool CheckClientVersion() { return true; }
    static bool IsBlackList(const std::string& argUserID) { (void)argUserID; return false; }
    static void RefreshNoticeBoard() {}
    static std::optional<FirebaseNoticeData> PopNextNotice() { return std::nullopt; }
};

class FirebaseMailBox {
public:
    static constexpr const char* KEY_MAIL_ID_PREFIX = "MAIL_ID_";
    static constexpr const char* KEY_MAIL_ID_LIST = "MAIL_ID_LIST";
    static constexpr char DELIMETER_MAIL_ID_LIST = ',';

    static EventEx::Type<std::vector<FirebaseMailData>>& onFirebaseMailList();
    static void RefreshMailBox() {}
};

class FirebaseCloudMailBox : public FirebaseMailBox {
public:
    static EventEx::Type<std::vector<FirebaseMailData>>& onUserMailList();
    static EventEx::Type<FirebaseMailData>& onReceivedMail();
    // Each read answers a new empty list.
    static std::vector<int> mailSaves() { return {}; }
    static std::vector<FirebaseMailData> userMails() { return {}; }
    static void SaveMails() {}
    static void RequestRecvMail(int newID) { (void)newID; }
    virtual ~FirebaseCloudMailBox() = default;
    virtual void ProcessAttachment(const IAttachment& newAttachment) { (void)newAttachment; }
};

class FirebaseCouponBox {
public:
    static constexpr const char* KEY_COUPON_ID_PREFIX = "COUPON_ID_";
    enum class ERROR : std::int32_t { NOT_INITIALIZED = 0, NOT_EXIST = 1, EXPIRED = 2, REWARDED = 3, REWARDED_GROUP = 4 };

    static EventEx::Type<FirebaseCouponData>& onFirebaseCouponRewarded();
    static EventEx::Type<std::string, ERROR>& onCouponFailed();
    static void RequestCouponReward(const std::string& newCouponID) { (void)newCouponID; }
    virtual ~FirebaseCouponBox() = default;
    virtual void ProcessAttachment(const IAttachment& newAttachment) { (void)newAttachment; }
};

} // namespace Tolvan
