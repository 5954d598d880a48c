#pragma once
// A fresh world for the controller tests: fresh statics, a scratch data folder with an empty
// in-memory preference store and a fresh protected store over it (so no test reaches a real data
// folder), no input left from another test and the default screen.

#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/persistence/SecurePrefs.h"
#include "platform/storage/PrefsTestSupport.h"
#include "support/WorldFixture.h"

namespace ControllerTestSupport {

class ControllerFixture : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::Application::persistentDataPath(m_data.path());
        Engine::PlayerPrefs::Open({});
        Tolvan::SecurePrefs::Reset();
        Engine::Screen::Reset();
        Engine::InputFeed::Reset();
    }
    void TearDown() override {
        Engine::InputFeed::Reset();
        WorldFixture::TearDown();
        Engine::Screen::Reset();
        Engine::PlayerPrefs::Close();
        Tolvan::SecurePrefs::Reset();
        Engine::Application::persistentDataPath({});
    }

private:
    PrefsTest::TempFolder m_data;
};

} // namespace ControllerTestSupport
