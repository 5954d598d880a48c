/*
 * Checks the life of the game's sound bank: Build names the clips, Get makes one on its first ask,
 * Prepare makes the rest and Clear empties the bank. Tests that only need names and lengths build
 * it without a loader. The others pass LoaderLog::Load, which keeps the samples of each clip so
 * that they can be measured. The bank and the log are both static, so the fixture resets them
 * around each test.
 */
#include "game/sound/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using Zibber::GameSounds;

// Records what the bank hands to its loader.
struct LoaderLog {
    // Static because the bank is given a plain function with no object behind it. A clip loaded
    // twice would overwrite its entry here, so only s_calls can reveal the repeat.
    static inline std::map<std::string, Engine::Synth::PcmBuffer> s_buffers;
    static inline int s_calls = 0;
    static Engine::AudioClipRef Load(std::string name, const Engine::Synth::PcmBuffer& pcm) {
        ++s_calls;
        // The name serves as the key before it is moved into the clip below; the other way round
        // the key could be empty.
        s_buffers[name] = pcm;
        // Length in seconds is frames over rate: 11025 frames at 22050 a second make 0.5.
        const float seconds = static_cast<float>(pcm.frames()) / static_cast<float>(pcm.format.sampleRate);
        return Engine::AudioClip::Create(std::move(name), seconds, pcm.format.sampleRate, 1);
    }
};

class GameSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoaderLog::s_buffers.clear();
        LoaderLog::s_calls = 0;
    }
    void TearDown() override { GameSounds::Clear(); }
};

TEST_F(GameSoundsTest, HeadlessBankHoldsEveryClipByNameWithItsLength) {
    GameSounds::Build();
    // Adding or removing a clip in the bank means changing this count.
    EXPECT_EQ(GameSounds::Names().size(), 11u);
    for (const std::string& name : GameSounds::Names()) {
        const Engine::AudioClipRef clip = GameSounds::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(GameSounds::Get(name), clip) << "made once";
        EXPECT_EQ(clip->data(), 0u) << "nothing rendered headless";
    }
    // Effects stay under 0.3 seconds and music runs over 3, and both lengths are known although
    // nothing was rendered.
    for (const auto name : {GameSounds::BULLET_SMALL, GameSounds::BULLET_FAST, GameSounds::BULLET_BIG,
                            GameSounds::BULLET_AIMED, GameSounds::POPUP_OPEN, GameSounds::POPUP_CLOSE}) {
        const float length = GameSounds::Get(name)->length();
        EXPECT_GT(length, 0.0f) << name;
        EXPECT_LT(length, 0.3f) << name;
    }
    for (const auto name : {GameSounds::BGM_LOBBY, GameSounds::BGM_PLAYING, GameSounds::BGM_RESULT})
        EXPECT_GT(GameSounds::Get(name)->length(), 3.0f) << name;
    EXPECT_EQ(GameSounds::Get("bullet_unknown"), nullptr);
    EXPECT_EQ(GameSounds::Get(""), nullptr);
}

TEST_F(GameSoundsTest, ClipsRenderOnTheirFirstAskAndOnlyOnce) {
    GameSounds::Build(&LoaderLog::Load);
    // Building alone renders nothing; the first Get makes the first call.
    EXPECT_EQ(LoaderLog::s_calls, 0);
    EXPECT_FALSE(GameSounds::IsReady(GameSounds::BGM_LOBBY));

    const Engine::AudioClipRef lobby = GameSounds::Get(GameSounds::BGM_LOBBY);
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(LoaderLog::s_calls, 1);
    EXPECT_TRUE(GameSounds::IsReady(GameSounds::BGM_LOBBY));
    const Engine::Synth::PcmBuffer& pcm = LoaderLog::s_buffers.at(std::string(GameSounds::BGM_LOBBY));
    EXPECT_EQ(pcm.format.sampleRate, GameSounds::MUSIC_SAMPLE_RATE);
    EXPECT_EQ(pcm.format.channels, 1);
    EXPECT_GT(lobby->length(), 3.0f);

    // The lobby clip is already made, so the first Prepare loads only the others and the second
    // loads none: the calls end equal to the number of names.
    GameSounds::Prepare();
    GameSounds::Prepare();
    EXPECT_EQ(LoaderLog::s_calls, static_cast<int>(GameSounds::Names().size()));
    EXPECT_EQ(GameSounds::Get(GameSounds::BGM_LOBBY), lobby);
}

TEST_F(GameSoundsTest, EveryBulletKindSoundsDifferentAndNoClipIsSilent) {
    GameSounds::Build(&LoaderLog::Load);
    GameSounds::Prepare();
    for (const auto& [name, pcm] : LoaderLog::s_buffers) {
        std::int32_t peak = 0;
        // Widened to 32 bits because the magnitude of -32768 does not fit in 16. The threshold of
        // 1000 is about 3% of full scale.
        for (const std::int16_t sample : pcm.s16)
            peak = std::max(peak, std::abs(static_cast<std::int32_t>(sample)));
        EXPECT_GT(peak, 1000) << name;
    }
    const std::string kinds[] = {"bullet_small", "bullet_fast", "bullet_big", "bullet_aimed"};
    // Starting b after a compares each of the six pairs once and never a clip with itself.
    for (std::size_t a = 0; a < 4; ++a)
        for (std::size_t b = a + 1; b < 4; ++b)
            EXPECT_NE(LoaderLog::s_buffers.at(kinds[a]).s16, LoaderLog::s_buffers.at(kinds[b]).s16)
                << kinds[a] << " vs " << kinds[b];
}

// An offset in a clip adds up in the mix (several voices, the music under them) and eats the
// headroom of one polarity: every clip of the bank is centred on zero.
TEST_F(GameSoundsTest, NoClipOfTheBankCarriesAnOffset) {
    GameSounds::Build(&LoaderLog::Load);
    GameSounds::Prepare();
    // Without this check a clip that never reached the loader would be skipped by the loop
    // unnoticed.
    ASSERT_EQ(LoaderLog::s_buffers.size(), GameSounds::Names().size());
    for (const auto& [name, pcm] : LoaderLog::s_buffers) {
        // An empty clip has no mean: the division below would be 0 by 0.
        ASSERT_FALSE(pcm.s16.empty()) << name;
        double sum = 0.0;
        for (const std::int16_t sample : pcm.s16)
            sum += sample / 32767.0;
        // The mean sample must stay within about 3.3 steps of 32767: a mean of 3 gives 0.00009 and
        // passes, 4 gives 0.00012 and fails.
        EXPECT_LT(std::abs(sum / static_cast<double>(pcm.s16.size())), 1e-4) << name << " (share of full scale)";
    }
}

TEST_F(GameSoundsTest, ClearForgetsTheBankButKeepsClipsHeldElsewhere) {
    GameSounds::Build();
    // This reference keeps the clip alive after the bank drops its own, so the name can still be
    // read at the end.
    const Engine::AudioClipRef held = GameSounds::Get(GameSounds::POPUP_OPEN);
    GameSounds::Clear();
    EXPECT_TRUE(GameSounds::Names().empty());
    EXPECT_EQ(GameSounds::Get(GameSounds::POPUP_OPEN), nullptr);
    EXPECT_EQ(held->name(), "popup_open");
}

} // namespace
