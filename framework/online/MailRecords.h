#pragma once
// The records of the mail box, online coupons and notices. Texts of mails and notices are
// bilingual JSON texts shown in the current language; dates are clamped to the representable
// range. No back end fills them in this system.

#include "framework/base/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tolvan {

enum class MAIL_TYPE : std::int32_t { NORMAL = 0, HIDDEN = 1 };

class IAttachment {
public:
    virtual ~IAttachment() = default;
    virtual std::string key() const = 0;
    virtual std::string value() const = 0;
};

struct AttachmentData : IAttachment {
    std::string m_szKey;
    std::string m_szValue;

    AttachmentData() = default;
    AttachmentData(std::string key, std::string value) : m_szKey(std::move(key)), m_szValue(std::move(value)) {}
    std::string key() const override { return m_szKey; }
    std::string value() const override { return m_szValue; }
};

class IMailData {
public:
    virtual ~IMailData() = default;
    virtual int ID() const = 0;
    virtual MAIL_TYPE type() const = 0;
    virtual std::string title() const = 0;
    virtual std::string body() const = 0;
    virtual DateTime sendTime() const = 0;
    virtual DateTime expireTime() const = 0;
    virtual int expireHours() const = 0;
    virtual std::vector<std::shared_ptr<const IAttachment>> attachments() const = 0;
};

struct FirebaseMailData : IMailData {
    int m_iID = 0;
    MAIL_TYPE m_eType = MAIL_TYPE::NORMAL;
    std::string m_szTitle;
    std::string m_szBody;
    std::string m_szTargetUserID;
    DateTime m_dateSendMail = DateTime::MaxValue();
    int m_iExpireHours = 0; // 0 or less: never expires
    std::vector<AttachmentData> m_lstAttachments;

    int ID() const override { return m_iID; }
    MAIL_TYPE type() const override { return m_eType; }
    // The stored bilingual text in the current language.
    std::string title() const override;
    std::string body() const override;
    DateTime sendTime() const override { return m_dateSendMail; }
    // The send time plus the expiry hours, when they fit before the latest date; else the latest.
    DateTime expireTime() const override;
    int expireHours() const override { return m_iExpireHours; }
    std::vector<std::shared_ptr<const IAttachment>> attachments() const override;
    const std::vector<AttachmentData>& attachmentData() const { return m_lstAttachments; }

    bool IsExpired(DateTime curTime) const { return curTime > expireTime(); }
    // Not yet delivered.
    bool IsReserved(DateTime curTime) const { return m_dateSendMail > curTime; }
};

struct FirebaseCouponData {
    std::string m_szID;
    std::string m_szName;
    std::string m_szTargetUserID;
    DateTime m_dateStart = DateTime::MinValue();
    DateTime m_dateEnd = DateTime::MaxValue();
    std::vector<AttachmentData> m_lstAttachments;

    bool IsAvailable(DateTime curTime) const { return m_dateStart <= curTime && curTime <= m_dateEnd; }
};

struct FirebaseNoticeData {
    DateTime m_dateStart = DateTime::MinValue();
    std::string m_szTitle;
    std::string m_szBody;
    bool m_bRepeat = false;
    DateTime m_dateExpire = DateTime::MaxValue();

    std::int64_t ID() const { return m_dateStart.Ticks(); }
    std::string title() const;
    std::string body() const;
    bool IsExpired(DateTime curTime) const { return curTime > m_dateExpire; }
    bool IsReserved(DateTime curTime) const { return m_dateStart > curTime; }
    bool IsChecked(DateTime curTime) const { return !m_bRepeat && curTime >= m_dateStart; }

    // By ID ascending; any notice orders after none.
    static bool Less(const FirebaseNoticeData* a, const FirebaseNoticeData* b);
};

} // namespace Tolvan
