#include "framework/persistence/SecurePrefs.h"

#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "platform/crypto/AtomicFile.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/KeyFile.h"
#include "platform/crypto/SecretBox.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <span>
#include <type_traits>
#include <vector>

namespace Tolvan {

namespace {

// The value type sealed into an entry; stored with the value, so a get of another type answers
// its default instead of reinterpreting bytes.
enum class Tag : std::uint8_t { Int = 1, Float = 2, Long = 3, String = 4, Double = 5 };

// Stored keys begin with this, so they never meet the plain keys of the same store.
constexpr std::string_view kStoredKeyPrefix = "tvp1:";
// Bound into every sealed value together with its stored key.
constexpr std::string_view kAssociatedPrefix = "Tolvan.SecurePrefs.1|";
constexpr std::size_t kKeyHashSize = 24;
// Under this engine key lies a fingerprint of the installation key that sealed the values, so a
// key file replaced or lost (every value then silently absent) is noticed.
constexpr std::string_view kKeyCheckKey = "tvp1:key-check";

enum class EntryState { Unread, Opened, Failed };

// What is known of one key: where it is stored and the last stored text seen, opened.
struct Entry {
    std::string storedKey;
    std::string sealedText;
    EntryState state = EntryState::Unread;
    Tag tag = Tag::Int;
    std::string payload;
    bool failureReported = false;
};

struct State {
    bool ready = false;
    bool bResetTold = false; // a value that failed its check has been told on stderr
    std::string keyCheck;    // the installation key's fingerprint, kept under kKeyCheckKey
    bool bKeyCheckStored = false;
    Platform::SecretKey hashKey{};
    Platform::SecretKey valueKey{};
    std::map<std::string, Entry, std::less<>> entries;
};

// Never destroyed: other statics' destructors may still read preferences at exit.
State& TheState() {
    static State* state = new State();
    return *state;
}

// A reset the player would notice (settings back to their defaults) is told in one line on
// stderr: the log facade drops its lines by design.
void TellPlayer(const std::string& line) {
    std::fprintf(stderr, "Preferences: %s\n", line.c_str());
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// How long a temporary file beside the key file must lie untouched before it counts as left by
// a killed writer.
constexpr std::chrono::seconds kStaleTemporaryAge{60};

void EnsureKey(State& state) {
    if (state.ready)
        return;
    Platform::RemoveStaleTemporaryFiles(SecurePrefs::KeyFilePath().parent_path(), kStaleTemporaryAge);
    Platform::SecretKey master{};
    bool replacedDamagedKey = false; // already told
    try {
        const Platform::KeyFileResult found = Platform::LoadOrCreateKeyFile(SecurePrefs::KeyFilePath());
        master = found.key;
        if (!found.movedAsidePath.empty()) {
            replacedDamagedKey = true;
            DebugEmpty::LogWarningFormat(
                "SecurePrefs - the damaged key file was moved to {0}; protected values "
                "written before read as absent",
                found.movedAsidePath.string());
            TellPlayer("the key file " + SecurePrefs::KeyFilePath().string() + " was damaged; kept it as " +
                       found.movedAsidePath.string() + " and made a new one, so protected settings saved "
                       "before read as their defaults");
        }
    } catch (const std::exception& error) {
        master = Platform::RandomSecretKey();
        DebugEmpty::LogErrorFormat("SecurePrefs - no key file ({0}); protected values last for this run only",
                                   error.what());
        TellPlayer(std::string("no key file (") + error.what() + "); protected settings last until the game closes");
        replacedDamagedKey = true; // the values read as absent for the reason just told
    }
    state.hashKey = Platform::DeriveSubkey(master, 1, "TolvPref");
    state.valueKey = Platform::DeriveSubkey(master, 2, "TolvPref");
    master.fill(0);
    state.ready = true;
    state.keyCheck = Platform::Base64Encode(Platform::KeyedHash(state.hashKey, Bytes("Tolvan.SecurePrefs.key-check")));
    const std::string storedCheck = Engine::PlayerPrefs::GetString(kKeyCheckKey);
    state.bKeyCheckStored = storedCheck == state.keyCheck;
    if (!storedCheck.empty() && !state.bKeyCheckStored && !replacedDamagedKey)
        TellPlayer("the key file " + SecurePrefs::KeyFilePath().string() + " is not the one that sealed the "
                   "protected settings; they read as their defaults");
}

std::string MakeStoredKey(const State& state, std::string_view key) {
    return std::string(kStoredKeyPrefix) +
           Platform::Base64Encode(Platform::KeyedHash(state.hashKey, Bytes(key), kKeyHashSize));
}

std::string AssociatedData(const Entry& entry) {
    return std::string(kAssociatedPrefix) + entry.storedKey;
}

Entry& EntryFor(std::string_view key) {
    State& state = TheState();
    EnsureKey(state);
    auto found = state.entries.find(key);
    if (found == state.entries.end()) {
        Entry entry;
        entry.storedKey = MakeStoredKey(state, key);
        found = state.entries.emplace(std::string(key), std::move(entry)).first;
    }
    return found->second;
}

// Opens the text now stored for `key`. An empty text is no entry (a sealed text never is empty).
void Refresh(std::string_view key, Entry& entry) {
    std::string text = Engine::PlayerPrefs::GetString(entry.storedKey);
    if (text.empty()) {
        entry.sealedText.clear();
        entry.state = EntryState::Unread;
        return;
    }
    if (entry.state != EntryState::Unread && text == entry.sealedText)
        return;
    entry.sealedText = std::move(text);
    const std::optional<std::vector<std::uint8_t>> sealed = Platform::Base64Decode(entry.sealedText);
    std::optional<std::vector<std::uint8_t>> plain;
    if (sealed)
        plain = Platform::Open(TheState().valueKey, *sealed, Bytes(AssociatedData(entry)));
    if (!plain || plain->empty()) {
        entry.state = EntryState::Failed;
        if (!entry.failureReported) {
            entry.failureReported = true;
            DebugEmpty::LogWarningFormat(
                "SecurePrefs.Get({0}) - the stored value failed its check and reads as absent", key);
        }
        // Once for all keys: a key file that no longer opens the values fails every one of them.
        if (!TheState().bResetTold) {
            TheState().bResetTold = true;
            TellPlayer("the stored value of " + std::string(key) + " failed its check (changed outside the "
                       "game, or sealed under another key file); it and any other such value read as "
                       "their defaults");
        }
        return;
    }
    entry.state = EntryState::Opened;
    entry.tag = static_cast<Tag>((*plain)[0]);
    entry.payload.assign(plain->begin() + 1, plain->end());
}

// The payload stored under `key` when it is intact and holds `tag`; nullptr otherwise. Transient.
const std::string* Payload(std::string_view key, Tag tag) {
    Entry& entry = EntryFor(key);
    Refresh(key, entry);
    if (entry.state != EntryState::Opened || entry.tag != tag)
        return nullptr;
    return &entry.payload;
}

bool Write(std::string_view key, Tag tag, std::string_view payload) {
    Entry& entry = EntryFor(key);
    State& state = TheState();
    if (!state.bKeyCheckStored) {
        Engine::PlayerPrefs::SetString(kKeyCheckKey, state.keyCheck);
        state.bKeyCheckStored = true;
    }
    std::vector<std::uint8_t> plain(1 + payload.size());
    plain[0] = static_cast<std::uint8_t>(tag);
    std::memcpy(plain.data() + 1, payload.data(), payload.size());
    std::string text =
        Platform::Base64Encode(Platform::Seal(TheState().valueKey, plain, Bytes(AssociatedData(entry))));
    const bool stored = Engine::PlayerPrefs::SetString(entry.storedKey, text);
    entry.sealedText = std::move(text);
    entry.state = EntryState::Opened;
    entry.tag = tag;
    entry.payload.assign(payload.data(), payload.size());
    return stored;
}

// Numbers are stored as their bit patterns, fixed-width little-endian, the same on every device.
template <class N> using BitsOf = std::conditional_t<sizeof(N) == 8, std::uint64_t, std::uint32_t>;
static_assert(sizeof(BitsOf<float>) == sizeof(float) && sizeof(BitsOf<double>) == sizeof(double));

template <class N> bool WriteNumber(std::string_view key, Tag tag, N value) {
    BitsOf<N> bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string payload(sizeof bits, '\0');
    for (std::size_t i = 0; i < sizeof bits; ++i)
        payload[i] = static_cast<char>(static_cast<std::uint8_t>(bits >> (8 * i)));
    return Write(key, tag, payload);
}

template <class N> N ReadNumber(std::string_view key, Tag tag, N defaultValue) {
    const std::string* payload = Payload(key, tag);
    BitsOf<N> bits = 0;
    if (payload == nullptr || payload->size() != sizeof bits)
        return defaultValue;
    for (std::size_t i = 0; i < sizeof bits; ++i)
        bits |= static_cast<BitsOf<N>>(static_cast<std::uint8_t>((*payload)[i])) << (8 * i);
    N value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

std::int32_t SecurePrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return ReadNumber(key, Tag::Int, defaultValue);
}

bool SecurePrefs::SetInt(std::string_view key, std::int32_t value) {
    return WriteNumber(key, Tag::Int, value);
}

float SecurePrefs::GetFloat(std::string_view key, float defaultValue) {
    return ReadNumber(key, Tag::Float, defaultValue);
}

bool SecurePrefs::SetFloat(std::string_view key, float value) {
    return WriteNumber(key, Tag::Float, value);
}

std::int64_t SecurePrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    return ReadNumber(key, Tag::Long, defaultValue);
}

bool SecurePrefs::SetLong(std::string_view key, std::int64_t value) {
    return WriteNumber(key, Tag::Long, value);
}

double SecurePrefs::GetDouble(std::string_view key, double defaultValue) {
    return ReadNumber(key, Tag::Double, defaultValue);
}

bool SecurePrefs::SetDouble(std::string_view key, double value) {
    return WriteNumber(key, Tag::Double, value);
}

bool SecurePrefs::GetBool(std::string_view key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) > 0;
}

bool SecurePrefs::SetBool(std::string_view key, bool value) {
    return SetInt(key, value ? 1 : 0);
}

std::string SecurePrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* payload = Payload(key, Tag::String);
    return payload != nullptr ? *payload : std::string(defaultValue);
}

std::optional<std::string> SecurePrefs::TryGetString(std::string_view key) {
    const std::string* payload = Payload(key, Tag::String);
    return payload != nullptr ? std::optional<std::string>(*payload) : std::nullopt;
}

bool SecurePrefs::SetString(std::string_view key, std::string_view value) {
    return Write(key, Tag::String, value);
}

bool SecurePrefs::HasKey(std::string_view key) {
    Entry& entry = EntryFor(key);
    Refresh(key, entry);
    return entry.state == EntryState::Opened;
}

bool SecurePrefs::DeleteKey(std::string_view key) {
    Entry& entry = EntryFor(key);
    entry.sealedText.clear();
    entry.state = EntryState::Unread;
    return Engine::PlayerPrefs::DeleteKey(entry.storedKey);
}

std::string SecurePrefs::StoredKey(std::string_view key) {
    return EntryFor(key).storedKey;
}

std::filesystem::path SecurePrefs::KeyFilePath() {
    return Engine::Application::persistentDataPath() / "prefs.key";
}

void SecurePrefs::Reset() {
    State& state = TheState();
    state.ready = false;
    state.bResetTold = false;
    state.keyCheck.clear();
    state.bKeyCheckStored = false;
    state.hashKey.fill(0);
    state.valueKey.fill(0);
    state.entries.clear();
}

} // namespace Tolvan
