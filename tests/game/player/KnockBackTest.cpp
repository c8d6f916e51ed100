/*
 * Exercises the push a struck player receives: its direction and size when added, the movement it
 * causes over the following frames, and how it fades. The fixture stands a mover on a floor and
 * sets a push force of 30 and a decay rate of 5, and the tests read the impact vector and the
 * mover's position.
 */
#include <gtest/gtest.h>

#include "game/player/KnockBack.h"
#include "support/PhysicsTestWorld.h"

using namespace engine;

namespace {

class KnockBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Floor();
        mover = &world.Mover("player", {0, 0, 0});
        knockBack = &mover->sceneObject().AddComponent<KnockBack>();
        knockBack->pushForce = 30.0f;
        knockBack->decayRate = 5.0f;
        world.Frame();
        mover->Move({0, -0.1f, 0}); // settle on the floor
    }

    PhysicsTestWorld world;
    CharacterMover* mover = nullptr;
    KnockBack* knockBack = nullptr;
};

} // namespace

TEST_F(KnockBackTest, PushGoesAwayFromTheStrikeAndNeverDown) {
    // A negative y means the enemy stood higher. For {0, -2, 1} the y is mirrored to 2 before
    // normalizing, so the push is (0, 0.894, 0.447) times force over mass.
    const struct {
        const char* from;
        glm::vec3 direction; // player minus enemy
    } cases[] = {{"level", {0, 0, 1}}, {"above", {0, -2, 1}}, {"below", {0, 2, 1}}, {"straight above", {0, -1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // The cases share one mover, so leftover push and position must be cleared or they would
        // add to the next case.
        knockBack->impact = glm::vec3(0.0f);
        mover->transform().SetPosition({0, 0, 0});
        mover->Move({0, -0.1f, 0});
        knockBack->AddImpact(c.direction);
        const glm::vec3 expected = glm::normalize(glm::vec3(c.direction.x, std::abs(c.direction.y), c.direction.z)) *
                                   knockBack->pushForce / knockBack->mass;
        EXPECT_NEAR(knockBack->impact.x, expected.x, 1e-4f);
        EXPECT_NEAR(knockBack->impact.y, expected.y, 1e-4f);
        EXPECT_NEAR(knockBack->impact.z, expected.z, 1e-4f);
        float lowest = mover->transform().position().y;
        for (int i = 0; i < 30; ++i) {
            world.Frame();
            lowest = std::min(lowest, mover->transform().position().y);
        }
        EXPECT_GE(lowest, -1e-3f) << "pushed into the floor";
        // A purely vertical push has no z to travel along, so that case gets only a loose bound.
        EXPECT_GT(mover->transform().position().z, expected.z > 0 ? 0.5f : -1.0f);
    }
}

TEST_F(KnockBackTest, PushFadesAtTheDecayRateAndStopsMovingBelowTheThreshold) {
    knockBack->AddImpact({1, 0, 0});
    const float start = knockBack->impact.x;
    world.Frame();
    // The fade is one linear step per frame: at rate 5 and 60 frames a second the push keeps 1 -
    // 5/60, about 0.917.
    EXPECT_NEAR(knockBack->impact.x, start * (1.0f - knockBack->decayRate * TestWorld::FRAME), 1e-4f);
    world.Frames(180);
    EXPECT_LT(glm::length(knockBack->impact), 0.2f);
    const glm::vec3 resting = mover->transform().position();
    world.Frame();
    EXPECT_EQ(mover->transform().position().x, resting.x) << "a faint push no longer sweeps the mover";

    knockBack->decayRate = 0.0f;
    knockBack->AddImpact({1, 0, 0});
    const float kept = knockBack->impact.x;
    world.Frames(60);
    EXPECT_EQ(knockBack->impact.x, kept) << "no decay: the push never fades";
}
