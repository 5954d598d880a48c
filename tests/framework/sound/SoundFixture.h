#pragma once
// A fresh world with the preference store in a scratch file, and builders for the sound objects
// a scene would hold: a channel with its source, a group with child sources, a manager.

#include "support/WorldFixture.h"

#include "framework/tables/LogCapture.h"

#include "framework/sound/SoundManager.h"
#include "framework/sound/SoundObject.h"
#include "framework/sound/SoundObjectGroup.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PlayerPrefs.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace SoundTest {

using Engine::AudioClip;
using Engine::AudioClipRef;
using Engine::AudioSource;
using Engine::SceneObject;
using Tolvan::SoundManager;
using Tolvan::SoundObject;
using Tolvan::SoundObjectGroup;
using TYPE = Tolvan::SoundObjectBase::TYPE;

class SoundFixture : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        m_folder =
            std::filesystem::temp_directory_path() / ("zibber-sound-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Engine::PlayerPrefs::Open(prefsPath());
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Engine::PlayerPrefs::Close();
        std::filesystem::remove_all(m_folder);
    }

    std::filesystem::path prefsPath() const { return m_folder / "prefs.db"; }

    // A clip of `seconds` without samples (headless).
    static AudioClipRef Clip(std::string name, float seconds = 0.5f) {
        return AudioClip::Create(std::move(name), seconds, 44100);
    }

    // An active object with a source and a channel of `type`, configured before it wakes.
    static SoundObject* MakeChannel(TYPE type, std::string name = {}) {
        SceneObject* object = SceneObject::Create(name.empty() ? "Channel" : name);
        object->SetActive(false);
        object->AddComponent<AudioSource>()->playOnAwake(false);
        auto* channel = object->AddComponent<SoundObject>();
        channel->m_eType = type;
        channel->m_szName = std::move(name);
        channel->isRegistered = !channel->m_szName.empty();
        object->SetActive(true);
        return channel;
    }

    // An active group object with `voices` child objects of one source each.
    static SoundObjectGroup* MakeGroup(int voices, TYPE type = TYPE::SOUNDS) {
        SceneObject* object = SceneObject::Create("Group");
        object->SetActive(false);
        for (int i = 0; i < voices; ++i) {
            SceneObject* child = SceneObject::Create("Voice" + std::to_string(i), object->transform());
            child->AddComponent<AudioSource>()->playOnAwake(false);
        }
        auto* group = object->AddComponent<SoundObjectGroup>();
        group->m_eType = type;
        object->SetActive(true);
        return group;
    }

    // The source of the group's child `index`. Transient.
    static AudioSource* Voice(SoundObjectGroup* group, int index) {
        return group->transform()->GetChild(index)->sceneObject()->GetComponent<AudioSource>();
    }

    std::filesystem::path m_folder;
};

} // namespace SoundTest
