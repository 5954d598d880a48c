#pragma once
// A fresh world for the controller tests: fresh statics, an empty in-memory preference store (so
// no test reaches a real data folder), no input left from another test and the default screen.

#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/WorldFixture.h"

namespace ControllerTestSupport {

class ControllerFixture : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::PlayerPrefs::Open({});
        Engine::Screen::Reset();
        Engine::InputFeed::Reset();
    }
    void TearDown() override {
        Engine::InputFeed::Reset();
        WorldFixture::TearDown();
        Engine::Screen::Reset();
        Engine::PlayerPrefs::Close();
    }
};

} // namespace ControllerTestSupport
