#pragma once
// A fresh engine world and fresh framework statics for every test, as if each test were a new
// process: the runtime is reset (objects torn down with their destroy steps, hooks and backend
// removed, time and scenes reset) and the behaviour bases forget their instances.

#include "engine/core/Runtime.h"
#include "framework/behaviour/StaticReset.h"

#include <gtest/gtest.h>

namespace TestSupport {

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }

    static void Fresh() {
        Engine::Runtime::Reset();
        Tolvan::ResetBehaviourStatics();
    }
};

} // namespace TestSupport
