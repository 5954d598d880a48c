#pragma once
// A fresh world per test, a component that records every lifecycle call it gets, and a failure
// handler that turns a failing lifecycle call into a test failure.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace CoreTest {

// Every call, as "<tag>:<Call>", in the order the engine made them.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class Recorder : public Engine::Behaviour {
public:
    explicit Recorder(std::string tag) : m_tag(std::move(tag)) {}
    std::function<void()> onAwake, onStart, onUpdate, onLateUpdate, onDestroy, onTrigger;
    const std::string& tag() const { return m_tag; }

protected:
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", {}); }
    void Start() override { Record("Start", onStart); }
    void Update() override { Record("Update", onUpdate); }
    void LateUpdate() override { Record("LateUpdate", onLateUpdate); }
    void OnDisable() override { Record("OnDisable", {}); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }
    void OnTriggerEnter2D(Engine::Collider2D*) override { Record("Trigger", onTrigger); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume", {}); }
    void OnApplicationQuit() override { Record("Quit", {}); }

private:
    void Record(const char* call, const std::function<void()>& then) {
        Log().push_back(m_tag + ":" + call);
        if (then)
            then();
    }
    std::string m_tag;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Runtime::SetFailureHandler([](const char* step, std::exception_ptr) { ADD_FAILURE() << step << " threw"; });
        Log().clear();
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::Runtime::SetFailureHandler({});
        Log().clear();
    }
    // The log since the last call, then cleared.
    static std::vector<std::string> Take() {
        auto taken = Log();
        Log().clear();
        return taken;
    }
};

using Calls = std::vector<std::string>;

} // namespace CoreTest
