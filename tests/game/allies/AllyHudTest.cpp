/*
 * Checks the markers that point out hidden allies and the HUD's counters and last-man
 * announcement, from single functions up to whole levels. The first tests call the marker's
 * geometry and distance functions directly with tables of inputs. The fixture then wires one
 * marker to a camera, an image and an ally in a small physics scene, and the last tests use an
 * AllyWorld with three, no or one ally. Tests that move or hit something must run steps or frames
 * before reading the result, because the marker and the HUD catch up only as the scene runs.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/allies/AllyBotIndicator.h"
#include "game/allies/AllyIndicatorUI.h"
#include "support/AllyWorld.h"
#include "support/PhysicsTestWorld.h"

using namespace engine;

TEST(AllyMarker, IsCBetweenABMeansStrictlyBetweenThePlanesThroughAAndB) {
    struct Case {
        glm::vec3 c;
        bool between;
    };
    // With these two points only z decides: 9.9 and 0.1 are inside, 10 and 0 are not, whatever x
    // and y are.
    const glm::vec3 a(0, 0, 0), b(0, 0, 10);
    const Case cases[] = {
        {{0, 0, 5}, true},      {{3, 2, 9.9f}, true}, {{40, 0, 0.1f}, true}, // off the line still counts
        {{0, 0, 10}, false},    {{0, 0, 0}, false},   {{0, 0, 12}, false},   {{0, 0, -1}, false},
        {{5, 5, -0.1f}, false}, {{5, 0, 10}, false},  {{0, 4, 0}, false}, // on the planes themselves
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AllyBotIndicator::IsCBetweenAB(a, b, c.c), c.between) << c.c.x << " " << c.c.y << " " << c.c.z;
    }
    EXPECT_FALSE(AllyBotIndicator::IsCBetweenAB(a, a, {0, 0, 0})) << "no length, not between";
}

TEST(AllyMarker, SizeAndOpacityFollowTheDistanceTable) {
    AllyBotIndicator marker;
    marker.minSize = 0.5f;
    marker.maxSize = 1.0f;
    marker.minOpacity = 0.2f;
    marker.maxOpacity = 1.0f;
    struct Case {
        // maxDistance is the length of the fade beyond minDistance, not its far end. With 4 and 36
        // the fade runs from 4 to 40, so at 22 it is (22 - 4) / 36 = 0.5 done: the scale is 1 -
        // 0.5 x 0.5 = 0.75 and the alpha 1 - 0.5 x 0.8 = 0.6.
        float minDistance, maxDistance, d;
        float scale, alpha;
    };
    const Case cases[] = {
        {4, 36, 0, 1.0f, 1.0f},
        {4, 36, 4, 1.0f, 1.0f},
        {4, 36, 22, 0.75f, 0.6f},
        {4, 36, 40, 0.5f, 0.2f},
        {4, 36, 100, 0.5f, 0.2f},
        {0, 10, 2.5f, 0.875f, 0.8f},
        // No span: a step just past minDistance, and no division by zero.
        {4, 0, 3.9f, 1.0f, 1.0f},
        {4, 0, 4.0f, 1.0f, 1.0f},
        {4, 0, 4.01f, 0.5f, 0.2f},
        {0, 0, 0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        marker.minDistance = c.minDistance;
        marker.maxDistance = c.maxDistance;
        const AllyBotIndicator::Look look = marker.LookAt(c.d);
        SCOPED_TRACE(testing::Message() << c.minDistance << " " << c.maxDistance << " " << c.d);
        EXPECT_NEAR(look.scale, c.scale, 1e-5f);
        EXPECT_NEAR(look.alpha, c.alpha, 1e-5f);
    }
}

namespace {

// A camera at the origin looking along +z over a floor, and one marker following a stand-in ally.
class MarkerWorld : public ::testing::Test {
protected:
    void SetUp() override {
        w.Floor();
        ObjectBatch batch;
        SceneObject& view = CreateObject("camera");
        view.transform().SetPosition({0, 1.6f, 0});
        view.AddComponent<Camera>();
        camera = &view;
        ally = &CreateObject("ally");
        SceneObject& canvas = CreateObject("hud");
        canvas.AddComponent<Canvas>();
        SceneObject& o = CreateObject("marker", &canvas.transform());
        o.AddComponent<UIRect>();
        image = &o.AddComponent<Image>();
        // Starts hidden, so an enabled image in a test can only be the marker's doing.
        image->SetEnabled(false);
        marker = &o.AddComponent<AllyBotIndicator>();
        marker->img = *image;
        marker->target = *ally;
        // Gives full size up to 4 units away and the smallest size from 4 + 36 = 40 on.
        marker->minDistance = 4.0f;
        marker->maxDistance = 36.0f;
        marker->minSize = 0.5f;
        marker->maxSize = 1.0f;
    }

    PhysicsTestWorld w;
    // Borrowed pointers to objects of the scene, filled in by SetUp; the tests do not delete
    // through them.
    SceneObject* camera = nullptr;
    SceneObject* ally = nullptr;
    Image* image = nullptr;
    AllyBotIndicator* marker = nullptr;
};

} // namespace

TEST_F(MarkerWorld, TheMarkerShowsOnlyForAnAllyInFrontOfTheCameraBehindAWall) {
    struct Case {
        const char* what;
        glm::vec3 ally;
        bool wall;       // a wall across z = 5
        bool wallBehind; // a wall across z = -5
        // Applies to whichever wall the case builds. The last case moves the wall to another
        // layer, where it must no longer count as hiding the ally.
        int wallLayer;
        bool shown;
    };
    const Case cases[] = {
        {"in plain view", {0, 0, 10}, false, false, 0, false},
        {"behind a wall", {0, 0, 10}, true, false, 0, true},
        {"off to the side behind a wall", {3, 0, 10}, true, false, 0, true},
        {"before the wall", {0, 0, 3}, true, false, 0, false},
        {"behind the camera, a wall between", {0, 0, -10}, false, true, 0, false},
        {"behind a wall on another layer", {0, 0, 10}, true, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SceneObject*> walls;
        if (c.wall) {
            walls.push_back(&w.Box("wall", {0, 1.5f, 5}, {20, 3, 0.5f}, {true, false, c.wallLayer}).sceneObject());
        }
        if (c.wallBehind) {
            walls.push_back(&w.Box("wall", {0, 1.5f, -5}, {20, 3, 0.5f}, {true, false, c.wallLayer}).sceneObject());
        }
        ally->transform().SetPosition(c.ally);
        w.Steps(2);
        // The cases share one marker, so its state carries over. After the shown cases, "before
        // the wall" passes only if the marker switches its image off again by itself.
        EXPECT_EQ(image->enabled(), c.shown);
        for (SceneObject* wall : walls) {
            Destroy(*wall);
        }
        // Lets a step pass after the removal so that the next case does not begin with this one's
        // wall.
        w.Steps(1);
    }
}

TEST_F(MarkerWorld, AShownMarkerSitsOverTheHeadWithTheSizeAndAlphaOfItsDistance) {
    w.Box("wall", {0, 1.5f, 5}, {20, 3, 0.5f});
    ally->transform().SetPosition({0, 0, 22.0f});
    w.Steps(2);
    ASSERT_TRUE(image->enabled());
    // The distance is taken from the camera's real position, which is 1.6 up. It comes to about
    // 22.06 and not 22, enough to matter at the tolerance used for the alpha.
    const AllyBotIndicator::Look look =
        marker->LookAt(glm::distance(camera->transform().position(), glm::vec3(0, 0, 22)));
    const Rect r = image->rect()->ScreenRect();
    EXPECT_NEAR(r.size().x, AllyBotIndicator::BASE_SIZE * look.scale, 0.01f);
    EXPECT_NEAR(image->color.w, look.alpha, 1e-5f);
    const glm::vec3 head = camera->GetComponent<Camera>()->WorldToScreenPoint({0, AllyBotIndicator::HEAD_HEIGHT, 22});
    EXPECT_NEAR(r.center().x, head.x, 0.5f);
    EXPECT_NEAR(r.center().y, head.y, 0.5f);

    // While its camera is off (another view in use), the marker is left as it was.
    camera->SetActive(false);
    // At z = 3 the ally stands before the wall, where an active camera would have the marker
    // hidden. That it stays on shows that no update took place.
    ally->transform().SetPosition({0, 0, 3});
    w.Steps(2);
    EXPECT_TRUE(image->enabled());
}

TEST(AllyHud, ADeadAllysMarkerShowsTheDeathPictureAndTheCountersShowThePlayerAsARunner) {
    AllyWorld a(3);
    ASSERT_TRUE(a.w.error.empty()) << a.w.error;
    auto* ui = FindObjectOfType<AllyIndicatorUI>();
    ASSERT_NE(ui, nullptr);
    a.w.Frames(1);
    // Three allies and the player.
    EXPECT_EQ(ui->txtAlive->text, "4");
    EXPECT_EQ(ui->txtDead->text, "0");
    std::vector<AllyBotIndicator*> markers;
    for (AllyBotIndicator* m : FindObjectsOfType<AllyBotIndicator>()) {
        markers.push_back(m);
    }
    ASSERT_EQ(markers.size(), 3u);
    AllyBotIndicator* first = nullptr;
    for (AllyBotIndicator* m : markers) {
        // Nothing is assumed about the order in which markers are found, so the ally's own is
        // picked by its target.
        if (m->target.get() == &a.Ally(0).sceneObject()) {
            first = m;
        }
    }
    ASSERT_NE(first, nullptr);
    // A copy taken before the hit. The later comparison with it proves that the picture changed
    // and was not the death picture all along.
    const std::string alive = first->img->sprite;
    a.Ally(0).GetHit(1.0f, nullptr);
    a.w.Frames(1);
    EXPECT_EQ(first->img->sprite, first->dieSprite);
    EXPECT_NE(alive, first->dieSprite);
    EXPECT_EQ(ui->txtAlive->text, "3");
    EXPECT_EQ(ui->txtDead->text, "1");
}

TEST(AllyHud, WithNoAlliesTheLastManStandingShowsAtTheFirstFrameOnceAndFades) {
    AllyWorld a(0);
    ASSERT_TRUE(a.w.error.empty()) << a.w.error;
    auto* ui = FindObjectOfType<AllyIndicatorUI>();
    ASSERT_NE(ui, nullptr);
    Label* label = ui->lastManStandTxt.get();
    ASSERT_NE(label, nullptr);
    // No frame has been run by the test yet: the announcement must already be up once the level is
    // built.
    EXPECT_TRUE(ui->hasShowLastManStand);
    EXPECT_TRUE(label->sceneObject().activeInHierarchy()) << "shown, not hidden again by the start";
    EXPECT_GT(label->color.w, 0.9f);
    EXPECT_EQ(ui->txtAlive->text, "1");
    // Halfway through the fade the alpha should be near 0.5; the wide band leaves room for the
    // frames already gone by.
    a.w.Step(ui->timeFadeOut / 2.0f);
    EXPECT_GT(label->color.w, 0.3f);
    EXPECT_LT(label->color.w, 0.7f);
    // One and a half fade times in all, so the alpha must have stopped at exactly zero and not
    // gone below it.
    a.w.Step(ui->timeFadeOut);
    EXPECT_EQ(label->color.w, 0.0f);
    EXPECT_EQ(a.Events("last_man_standing").size(), 1u);
}

TEST(AllyHud, NoAnnouncementWhileThePlayerIsDeadAndOneOnceTheLastAllyFalls) {
    AllyWorld a(1);
    ASSERT_TRUE(a.w.error.empty()) << a.w.error;
    auto* ui = FindObjectOfType<AllyIndicatorUI>();
    ASSERT_NE(ui, nullptr);
    a.w.Frames(2);
    EXPECT_FALSE(ui->lastManStandTxt->sceneObject().activeSelf());

    SceneObject& enemy = CreateObject("enemy");
    a.w.player->GetHit(a.w.player->MAX_HP * 10.0f, enemy);
    a.w.Frames(2);
    // One runner is left, but it is the ally. A count of one alone must not set off the
    // announcement.
    EXPECT_EQ(a.Alive(), 1);
    EXPECT_FALSE(ui->hasShowLastManStand) << "the player is dead: nobody stands";
    a.w.player->Revive();
    a.w.Frames(2);
    // The revived player counts again, which puts the HUD back to where the ally's fall can be the
    // trigger.
    EXPECT_EQ(ui->txtAlive->text, "2");

    a.Ally(0).GetHit(1.0f, &enemy);
    a.w.Frames(2);
    EXPECT_TRUE(ui->hasShowLastManStand);
    EXPECT_TRUE(ui->lastManStandTxt->sceneObject().activeSelf());
    // Counted over the whole test, so it also rules out an event during the time the player was
    // dead.
    EXPECT_EQ(a.Events("last_man_standing").size(), 1u);
}
