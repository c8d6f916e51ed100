/*
 * Checks that PlayerLookup hands out the registered player by address and turns null once that
 * player unregisters or its component is destroyed. The single test goes through these steps in
 * order, each one starting from what the last left in the lookup.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/state/IPlayer.h"
#include "game/state/PlayerLookup.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class FakePlayer : public Component, public IPlayer {
public:
    bool IsDie() const override { return false; }
    SceneObject& GetSceneObject() override { return sceneObject(); }
    void GetHit(float, SceneObject&) override {}
    void Revive() override {}
};

FakePlayer& MakePlayer(const char* name) {
    ObjectBatch batch;
    return CreateObject(name).AddComponent<FakePlayer>();
}

} // namespace

TEST(PlayerLookup, ReadsTheRegisteredPlayerUntilItsComponentIsGoneOrItLeaves) {
    TestWorld world;
    FakePlayer& first = MakePlayer("first");
    FakePlayer& second = MakePlayer("second");

    PlayerLookup::Register(first, first);
    EXPECT_EQ(PlayerLookup::Get(), &first);
    PlayerLookup::Unregister(second);
    EXPECT_EQ(PlayerLookup::Get(), &first) << "only the registered player can leave";
    PlayerLookup::Unregister(first);
    EXPECT_EQ(PlayerLookup::Get(), nullptr);

    PlayerLookup::Register(second, second);
    // The second player is never unregistered here, so the null after the frame has to come from
    // the destruction itself.
    Destroy(second.sceneObject());
    world.Frame();
    EXPECT_EQ(PlayerLookup::Get(), nullptr) << "a destroyed player is not handed out";
}
