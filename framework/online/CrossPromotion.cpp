/*
 * Promotes another game in a popup, using a downloaded JSON list. Start raises onInitialize with
 * the configured address; the listener calls LoadConfig, whose routine replaces the shared list
 * and, if showing was chosen, calls ShowCrossPromotion. That finds the running game's entry, takes
 * its target and starts the picture routine, which prefers the disk cache and falls back to the
 * network. The list and the marks of loads under way are static and outlive an instance, so a mark
 * has to be cleared when its routine finishes or its component is destroyed.
 */
#include "framework/online/CrossPromotion.h"

#include "engine/device/Application.h"
#include "engine/device/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/online/AddressOpening.h"
#include "framework/online/AnalyticsHook.h"
#include "framework/online/ButtonBinding.h"
#include "framework/online/CrossImageCache.h"
#include "framework/online/Download.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/DeviceTime.h"

namespace Tolvan {

namespace {

// Shared by all instances. An empty loadingConfigUrl or loadingCrossName means no such load is
// under way; a filled one makes a request for the same value return at once.
struct CrossStatics {
    std::string configUrl;
    EventEx::Type<std::string> onInitialize;
    EventEx::Type<> onOpenedCrossPromotion;
    std::string loadingConfigUrl;
    std::string loadingCrossName;
    CrossPromotionInfo info;
};

// The registered reset replaces everything at once, including the configured address and the
// listeners, so both must be set up again after it.
CrossStatics& CrossState() {
    static CrossStatics statics = [] {
        RegisterStaticReset([] { CrossState() = CrossStatics{}; });
        return CrossStatics{};
    }();
    return statics;
}

// The text after the last "/", naming an address in log lines.
std::string LastSegment(const std::string& uri) { return uri.substr(uri.rfind('/') + 1); }

} // namespace

const std::string& CrossPromotion::CONFIG_URL() { return CrossState().configUrl; }
void CrossPromotion::CONFIG_URL(std::string url) { CrossState().configUrl = std::move(url); }
EventEx::Type<std::string>& CrossPromotion::onInitialize() { return CrossState().onInitialize; }
EventEx::Type<>& CrossPromotion::onOpenedCrossPromotion() { return CrossState().onOpenedCrossPromotion; }
const CrossPromotionInfo& CrossPromotion::info() { return CrossState().info; }
const std::string& CrossPromotion::s_szLoadingConfigUrl() { return CrossState().loadingConfigUrl; }
const std::string& CrossPromotion::s_szLoadingCrossName() { return CrossState().loadingCrossName; }

// The default 0 is no calendar day, so without a stored value the first start counts as a new day.
int CrossPromotion::CrossPromotionDay() { return Engine::PlayerPrefs::GetInt(PlayerPrefKey_CrossPromotion, 0); }

bool CrossPromotion::isLoading() const { return IsRoutineRunning(m_coConfig) || IsRoutineRunning(m_coImage); }

// Raises the event for every listener with the address as it is now, so CONFIG_URL has to be set
// before a component starts.
void CrossPromotion::Initialize() { onInitialize().Call(CONFIG_URL()); }

void CrossPromotion::Start() {
    Engine::SceneObject* popup = m_objPopup.Get();
    if (popup != nullptr)
        popup->SetActive(false);
    // The listener must be added before Initialize raises the event, or this instance would miss
    // it. OnDestroy deletes it with the same Bind expression. The cast picks the overload that
    // takes the address.
    onInitialize().Add(EventEx::Bind<static_cast<void (CrossPromotion::*)(const std::string&)>(
        &CrossPromotion::ShowCrossPromotion)>(this));
    Initialize();
}

void CrossPromotion::OnDestroy() {
    onInitialize().Delete(EventEx::Bind<static_cast<void (CrossPromotion::*)(const std::string&)>(
        &CrossPromotion::ShowCrossPromotion)>(this));
    // Its routines end with it; what they had under way is no longer under way.
    if (IsRoutineRunning(m_coConfig))
        CrossState().loadingConfigUrl.clear();
    // The marks are static: left filled, they would make the next instance ignore the same address
    // or target as still loading.
    if (IsRoutineRunning(m_coImage))
        CrossState().loadingCrossName.clear();
    StaticBehaviour<CrossPromotion>::OnDestroy();
}

// The first start on a new UTC day always asks for the popup; later ones do so when the random
// value is at most ShowRate. The list is requested in every case, with an empty callback when
// nothing is to be shown.
void CrossPromotion::ShowCrossPromotion(const std::string& szConfigUrl) {
    const int today = DateTimeExtensions::ToCivil(DeviceTime::UtcNow()).day;
    const auto showAfter = [this] { ShowCrossPromotion(); };
    if (CrossPromotionDay() != today) {
        // The day is stored before the download, so a failed one still uses up that day's certain
        // showing.
        Engine::PlayerPrefs::SetInt(PlayerPrefKey_CrossPromotion, today);
        LoadConfig(szConfigUrl, showAfter);
    } else if (Engine::Random::value() <= ShowRate) {
        LoadConfig(szConfigUrl, showAfter);
    } else {
        LoadConfig(szConfigUrl, {});
    }
}

void CrossPromotion::LoadConfig(const std::string& szConfigUrl, std::function<void()> onLoaded) {
    CrossStatics& state = CrossState();
    // The same address already loading is left to finish, and the new onLoaded is dropped with the
    // request. A different address replaces the running load.
    if (!state.loadingConfigUrl.empty() && state.loadingConfigUrl == szConfigUrl)
        return;
    // The old routine, once stopped, never reaches its own clear, so it cannot wipe the mark set
    // here for the new one.
    state.loadingConfigUrl = szConfigUrl;
    StopRoutine(m_coConfig);
    m_coConfig = StartRoutine(CoLoadConfig(szConfigUrl, std::move(onLoaded)));
}

Engine::Routine CrossPromotion::CoLoadConfig(std::string szConfigUrl, std::function<void()> onLoaded) {
    // The callback runs inside this request, so the popup is prepared while the address is still
    // marked. The clear follows success and failure alike.
    co_yield CoGetRequest(std::move(szConfigUrl), std::move(onLoaded), {});
    CrossState().loadingConfigUrl.clear();
}

// Each way out before the end calls onFailed, if given, and leaves the previous list untouched.
// onSuccess runs only after the new list is in place, since ShowCrossPromotion reads it from
// there.
Engine::Routine CrossPromotion::CoGetRequest(std::string uri, std::function<void()> onSuccess,
                                             std::function<void(const std::string&)> onFailed) {
    const auto fail = [&onFailed](const std::string& why) {
        if (onFailed)
            onFailed(why);
    };
    if (uri.empty()) {
        fail("url is empty");
        co_return;
    }
    const std::string segment = LastSegment(uri);
    Platform::HttpLimits limits;
    // Caps the response body for this document instead of relying on the default limit.
    limits.maxBodyBytes = kMaxListDocumentBytes;
    DownloadResult result;
    co_yield CoDownload(uri, limits, result);
    if (!result.ok) {
        DebugEmpty::Log(segment + ": Error: " + result.error);
        fail(result.error);
        co_return;
    }
    DebugEmpty::Log(segment + ":\nReceived: " + result.body);
    if (result.body.empty()) {
        fail("json is empty");
        co_return;
    }
    std::string error;
    CrossPromotionInfo::ReadReport report;
    std::optional<CrossPromotionInfo> read = CrossPromotionInfo::FromJson(result.body, error, &report);
    if (!read) {
        DebugEmpty::LogErrorFormat("CrossPromotion.CoGetRequest({0}) is failed! - {1}", segment, error);
        fail(error);
        co_return;
    }
    // Members of the wrong type and skipped entries only cause a warning; the rest of the list is
    // still used.
    if (report.wrongTypes > 0 || report.skippedItems > 0)
        DebugEmpty::LogWarningFormat("CrossPromotion.CoGetRequest({0}) - {1} members of another type kept their "
                                     "defaults, {2} entries skipped",
                                     segment, report.wrongTypes, report.skippedItems);
    CrossState().info.items = std::move(read->items);
    if (onSuccess)
        onSuccess();
}

// Needs the list loaded, since both the running game's entry and the target's entry come from it.
// An entry without a target ends quietly.
void CrossPromotion::ShowCrossPromotion() {
    CrossStatics& state = CrossState();
    const CrossPromotionInfo::Item self = state.info.GetItem(Engine::Application::productName());
    const std::string target = self.targetProductName();
    if (target.empty())
        return;
    // While this target's picture is loading, a second request would only restart it. Once the
    // routine has cleared the mark, the same game can be shown again.
    if (state.loadingCrossName == target)
        return;
    state.loadingCrossName = target;
    // Item and referrer address are set together before the button is bound, so a click opens and
    // logs the same game.
    m_currentCrossItem = state.info.GetItem(target);
    m_szReferrerUrl =
        m_currentCrossItem.GetReferrerUrl(m_szCampaignSource, m_szCampaignMedium, Engine::Application::identifier());
    if (Engine::UI::Text* label = m_txtCrossGame.Get())
        label->text(m_currentCrossItem.name);
    BindOnlyClick<&CrossPromotion::OnClickCrossLink>(m_btnCrossLink.Get(), this);
    StopRoutine(m_coImage);
    // The routine takes its own copy of the item, so a later change of m_currentCrossItem does not
    // alter a load under way.
    m_coImage = StartRoutine(CoLoadPromoted(m_currentCrossItem));
}

Engine::Routine CrossPromotion::CoLoadPromoted(CrossPromotionInfo::Item item) {
    // No failure callback is passed: without a picture OnImageLoaded is not called and the popup
    // is not opened. The mark is cleared either way.
    co_yield CoLoadImage(std::move(item), ImageKind::Standard, [this](ImageKind kind) { OnImageLoaded(kind); }, {});
    CrossState().loadingCrossName.clear();
}

Engine::Routine CrossPromotion::CoLoadImage(CrossPromotionInfo::Item info, ImageKind kind,
                                            std::function<void(ImageKind)> onSuccess,
                                            std::function<void(const std::string&)> onFailed) {
    // Clearing first means that a texture found after LoadSavedImage comes from this load and not
    // from the game shown before.
    SetTexture(kind, nullptr);
    const std::string url = kind == ImageKind::Standard ? info.imageUrl : info.imageUrlBanner;
    if (url.empty()) {
        if (onFailed)
            onFailed("url is empty");
        co_return;
    }
    // A usable saved picture ends the routine here without any network traffic.
    LoadSavedImage(info, kind);
    if (GetTexture(kind)) {
        if (onSuccess)
            onSuccess(kind);
        co_return;
    }
    PictureDownload picture;
    co_yield CoDownloadPicture(url, picture);
    if (!picture.download.ok) {
        DebugEmpty::LogErrorFormat("CrossPromotion.CoLoadImage({0}) is failed! - {1}", url, picture.download.error);
        if (onFailed)
            onFailed(picture.download.error);
        co_return;
    }
    DebugEmpty::LogFormat("CrossPromotion.CoLoadImage({0}) is success", url);
    // The downloaded bytes are saved, not the decoded texture. A failed save is only logged, and
    // the picture is still shown from memory.
    SaveImage(picture.download.body, info, kind);
    SetTexture(kind, picture.texture);
    if (onSuccess)
        onSuccess(kind);
}

// The preference named after the file holds the version of the saved picture, or -1 when there is
// none. With 3 stored and 4 in the list, the file is ignored and the picture is downloaded again.
// Any way out without a texture sends CoLoadImage to the network.
void CrossPromotion::LoadSavedImage(const CrossPromotionInfo::Item& info, ImageKind kind) {
    SetTexture(kind, nullptr);
    const std::string file = GetSavedImageFileName(info, kind);
    if (file.empty() || Engine::PlayerPrefs::GetInt(file, -1) != info.version)
        return;
    std::string error;
    std::shared_ptr<const Engine::Texture2D> texture = CrossImageCache::Read(file, error);
    if (!texture) {
        DebugEmpty::LogErrorFormat("CrossPromotion.CoLoadSavedImage({0}) is failed! - {1}", file, error);
        return;
    }
    DebugEmpty::LogFormat("CrossPromotion.CoLoadSavedImage({0}) is success", file);
    SetTexture(kind, std::move(texture));
}

// The result is both the cache name and the preference key: "Zoo" gives "Zoo_Standard". Changing a
// suffix would orphan saved pictures and versions.
std::string CrossPromotion::GetSavedImageFileName(const CrossPromotionInfo::Item& info, ImageKind kind) {
    switch (kind) {
    case ImageKind::Standard:
        return info.name + "_Standard";
    case ImageKind::Banner:
        return info.name + "_Banner";
    }
    return {};
}

void CrossPromotion::SaveImage(const std::string& bytesImage, const CrossPromotionInfo::Item& info, ImageKind kind) {
    const std::string file = GetSavedImageFileName(info, kind);
    if (bytesImage.empty() || file.empty() || Engine::PlayerPrefs::GetInt(file, -1) == info.version)
        return;
    std::string error;
    if (!CrossImageCache::Write(file, bytesImage, error)) {
        DebugEmpty::LogErrorFormat("CrossPromotion.SaveImage({0}) is failed! - {1}", file, error);
        return;
    }
    // The version is recorded only after the file is in place; recorded earlier, a failed write
    // would leave a version without its picture.
    Engine::PlayerPrefs::SetInt(file, info.version);
}

void CrossPromotion::SetTexture(ImageKind kind, std::shared_ptr<const Engine::Texture2D> texture) {
    (kind == ImageKind::Standard ? m_texCrossItem : m_texCrossItem_Banner) = std::move(texture);
}

std::shared_ptr<const Engine::Texture2D> CrossPromotion::GetTexture(ImageKind kind) const {
    return kind == ImageKind::Standard ? m_texCrossItem : m_texCrossItem_Banner;
}

// The name depends on the kind alone, so successive games' pictures of one kind are registered
// under the same name.
std::string CrossPromotion::SpriteName(ImageKind kind) {
    return kind == ImageKind::Standard ? "CrossPromotion_Standard" : "CrossPromotion_Banner";
}

// Runs only after a successful load. The image refers to its sprite by name, so the name is
// assigned only once registration succeeded. The event comes last, when the popup is already
// active for its listeners.
void CrossPromotion::OnImageLoaded(ImageKind kind) {
    if (Engine::UI::Image* image = ImgCrossGame.Get()) {
        const std::shared_ptr<const Engine::Texture2D> texture = GetTexture(kind);
        if (texture && Engine::SpriteRegistry::RegisterTexture(SpriteName(kind), texture))
            image->sprite(SpriteName(kind));
        if (Engine::SceneObject* object = image->sceneObject())
            object->SetActive(texture != nullptr);
    }
    if (Engine::SceneObject* popup = m_objPopup.Get())
        popup->SetActive(true);
    onOpenedCrossPromotion().Call();
}

// Only hides the popup; a picture still loading is not stopped and opens it again when it arrives.
void CrossPromotion::OnClickClose() {
    if (Engine::SceneObject* popup = m_objPopup.Get())
        popup->SetActive(false);
}

// The click is logged whether or not the address could be opened, so the event counts clicks, not
// visits.
void CrossPromotion::OnClickCrossLink() {
    OpenPlayerAddress(m_szReferrerUrl, "CrossPromotion.OnClickCrossLink()");
    LogClickCross(m_currentCrossItem);
}

// Sends the item's urlGooglePlay, not the referrer address held in m_szReferrerUrl.
void CrossPromotion::LogClickCross(const CrossPromotionInfo::Item& clickItem) {
    AnalyticsHook::LogEvent(EventClickCross,
                            {{ParameterCrossName, clickItem.name}, {ParameterCrossUrl, clickItem.urlGooglePlay}});
}

} // namespace Tolvan
