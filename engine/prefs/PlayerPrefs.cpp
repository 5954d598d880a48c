#include "engine/prefs/PlayerPrefs.h"

#include "engine/device/Application.h"
#include "platform/storage/PrefsStore.h"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace Engine {

namespace {

// The open store. Never destroyed, so a call from another static's destructor at exit still finds
// it; nothing is lost by not closing, since every change is already committed.
struct Facade {
    std::mutex mutex;
    std::unique_ptr<Platform::PrefsStore> store;
};

Facade& TheFacade() {
    static Facade* facade = new Facade();
    return *facade;
}

// Runs `call` on the open store, opening the default one first. The facade's lock is held
// throughout, so Open and Close never pull the store from under a call on another thread.
template <class F> auto WithStore(F&& call) {
    Facade& facade = TheFacade();
    std::lock_guard<std::mutex> lock(facade.mutex);
    if (!facade.store)
        facade.store = std::make_unique<Platform::PrefsStore>(PlayerPrefs::DefaultPath());
    return call(*facade.store);
}

template <class T, class D> T GetOr(std::string_view key, D&& defaultValue) {
    std::optional<T> value = WithStore([key](Platform::PrefsStore& store) { return store.Get<T>(key); });
    return value ? std::move(*value) : T(std::forward<D>(defaultValue));
}

bool SetValue(std::string_view key, Platform::PrefsValue value) {
    return WithStore([key, &value](Platform::PrefsStore& store) { return store.Set(key, std::move(value)); });
}

} // namespace

void PlayerPrefs::Open(const std::filesystem::path& path) {
    Facade& facade = TheFacade();
    std::lock_guard<std::mutex> lock(facade.mutex);
    facade.store.reset(); // the old connection closes before the new one opens, even on the same file
    facade.store = std::make_unique<Platform::PrefsStore>(path);
}

void PlayerPrefs::Close() {
    Facade& facade = TheFacade();
    std::lock_guard<std::mutex> lock(facade.mutex);
    facade.store.reset();
}

std::filesystem::path PlayerPrefs::path() {
    return WithStore([](Platform::PrefsStore& store) {
        return store.isPersistent() || store.isReadOnly() ? store.path() : std::filesystem::path();
    });
}

std::filesystem::path PlayerPrefs::DefaultPath() { return Application::persistentDataPath() / "prefs.db"; }

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return GetOr<std::int32_t>(key, defaultValue);
}

bool PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { return SetValue(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return GetOr<float>(key, defaultValue); }

bool PlayerPrefs::SetFloat(std::string_view key, float value) { return SetValue(key, value); }

std::int64_t PlayerPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    return GetOr<std::int64_t>(key, defaultValue);
}

bool PlayerPrefs::SetLong(std::string_view key, std::int64_t value) { return SetValue(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return GetOr<std::string>(key, defaultValue);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return SetValue(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return WithStore([key](Platform::PrefsStore& store) { return store.HasKey(key); });
}

bool PlayerPrefs::DeleteKey(std::string_view key) {
    return WithStore([key](Platform::PrefsStore& store) { return store.DeleteKey(key); });
}

bool PlayerPrefs::DeleteAll() {
    return WithStore([](Platform::PrefsStore& store) { return store.DeleteAll(); });
}

bool PlayerPrefs::Save() {
    return WithStore([](Platform::PrefsStore& store) { return store.Save(); });
}

} // namespace Engine
