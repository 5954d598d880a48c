/*
 * Exercises the layer table: names map to indices 0 to 31 and back, and a symmetric matrix says
 * which layers ignore each other. The tests work on local tables, so their edits stay out of the
 * shared project table, which is only read.
 */
#include "engine/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

using Engine::LayerMask;
using Engine::PhysicsLayers;

TEST(PhysicsLayers, DefaultNamesResolveBothWaysAndUnknownNamesAnswerMinusOne) {
    const PhysicsLayers layers;
    for (const char* name : {"Default", "Player", "Screen", "Bullet", "UI"}) {
        const int layer = layers.NameToLayer(name);
        ASSERT_TRUE(PhysicsLayers::InRange(layer)) << name;
        EXPECT_EQ(layers.LayerToName(layer), name);
    }
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.NameToLayer("Nope"), -1);
    EXPECT_EQ(layers.NameToLayer("player"), -1); // names are case-sensitive
    EXPECT_EQ(layers.NameToLayer(""), -1);       // unnamed layers are not found by ""
    EXPECT_EQ(layers.LayerToName(-1), "");
    EXPECT_EQ(layers.LayerToName(32), "");
    // The static lookup must agree with the project table.
    EXPECT_EQ(LayerMask::NameToLayer("Screen"), PhysicsLayers::Project().NameToLayer("Screen"));
}

TEST(PhysicsLayers, RenamedLayersAreFoundAndOutOfRangeNamesIgnored) {
    PhysicsLayers layers;
    layers.SetLayerName(31, "Pickup");
    // Index 32 is one past the last layer, so the name is dropped.
    layers.SetLayerName(32, "Lost");
    EXPECT_EQ(layers.NameToLayer("Pickup"), 31);
    EXPECT_EQ(layers.NameToLayer("Lost"), -1);
    // Emptying a name frees it: the lookup then fails.
    layers.SetLayerName(1, "");
    EXPECT_EQ(layers.NameToLayer("Player"), -1);
}

TEST(PhysicsLayers, IgnoreLayerCollisionIsSymmetricAndReversible) {
    PhysicsLayers layers;
    EXPECT_FALSE(layers.GetIgnoreLayerCollision(1, 3));
    layers.IgnoreLayerCollision(3, 1, true);
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(1, 3));
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(3, 1));
    EXPECT_FALSE(layers.GetIgnoreLayerCollision(1, 2)); // neighbours untouched
    EXPECT_FALSE(layers.GetIgnoreLayerCollision(3, 3));
    layers.IgnoreLayerCollision(1, 3, false);
    EXPECT_FALSE(layers.GetIgnoreLayerCollision(3, 1));

    layers.IgnoreLayerCollision(31, 31);
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(31, 31));
    // Bit n stands for layer n, so ignoring itself clears only bit 31 of 0xFFFFFFFF.
    EXPECT_EQ(layers.CollisionMask(31), 0x7FFFFFFFu);

    layers.IgnoreLayerCollision(-1, 40); // out of range: no effect, no fault
    // An out of range layer counts as ignored, which matches its empty mask below.
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(0, 32));
    EXPECT_EQ(layers.CollisionMask(-1), 0u);
}
