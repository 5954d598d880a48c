/*
 * Works out what mail and notice records derive from their stored fields: texts in the current
 * language, a mail's expiry date, its attachments and the order of notices. Texts are looked up on
 * each call, so a language change shows at the next read.
 */
#include "framework/online/MailRecords.h"

#include "framework/ui/StringLocalizer.h"
#include "framework/ui/TextLanguage.h"

namespace Tolvan {

namespace {
constexpr std::int64_t kTicksPerHour = 3600LL * DateTime::TicksPerSecond;

std::string Localised(const std::string& text) {
    return TextLanguage::GetText(StringLocalizer::currentLanguage(), text).value_or(std::string());
}
} // namespace

std::string FirebaseMailData::title() const { return Localised(m_szTitle); }
std::string FirebaseMailData::body() const { return Localised(m_szBody); }

DateTime FirebaseMailData::expireTime() const {
    // Comparing whole hours left avoids overflowing the tick sum: with 5 hours left, 5 fits and 6
    // gives the latest date.
    const std::int64_t room = (DateTime::MaxTicks - m_dateSendMail.Ticks()) / kTicksPerHour;
    if (m_iExpireHours > 0 && room >= m_iExpireHours)
        return DateTime(m_dateSendMail.Ticks() + m_iExpireHours * kTicksPerHour, m_dateSendMail.Kind());
    return DateTime::MaxValue();
}

std::vector<std::shared_ptr<const IAttachment>> FirebaseMailData::attachments() const {
    std::vector<std::shared_ptr<const IAttachment>> list;
    list.reserve(m_lstAttachments.size());
    for (const AttachmentData& attachment : m_lstAttachments)
        list.push_back(std::make_shared<AttachmentData>(attachment));
    return list;
}

std::string FirebaseNoticeData::title() const { return Localised(m_szTitle); }
std::string FirebaseNoticeData::body() const { return Localised(m_szBody); }

bool FirebaseNoticeData::Less(const FirebaseNoticeData* a, const FirebaseNoticeData* b) {
    // Two nulls compare as equal, as a sort's ordering requires.
    if (a == nullptr || b == nullptr)
        return a == nullptr && b != nullptr;
    return a->ID() < b->ID();
}

} // namespace Tolvan
