#pragma once
// A scratch data folder with an in-memory preference store (see PersistenceFixture), fresh
// framework statics (the cloud values' requests among them) and a game-services double given to
// the cloud values.

#include "FakeGameServices.h"
#include "framework/persistence/PersistenceFixture.h"

#include "engine/core/Runtime.h"
#include "framework/behaviour/StaticReset.h"
#include "framework/cloud/CloudValue.h"

namespace CloudTest {

class CloudFixture : public PersistenceTest::DataFolderFixture {
protected:
    void SetUp() override {
        DataFolderFixture::SetUp();
        Fresh();
        Tolvan::CloudValue::SetGameServices(&services);
    }
    void TearDown() override {
        Fresh();
        DataFolderFixture::TearDown();
    }
    static void Fresh() {
        Engine::Runtime::Reset();
        Tolvan::ResetBehaviourStatics();
    }

    FakeGameServices services;
};

} // namespace CloudTest
