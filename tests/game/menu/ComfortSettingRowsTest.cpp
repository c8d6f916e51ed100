/*
 * Taps the comfort setting rows, the controls page and the quit button in a simulated UI and
 * checks what reaches the settings store, the window and the labels. The fixture installs its own
 * store and a fake window as the shared ones, then Build lays out the rows and runs a frame. At
 * turns a row into a screen position and Tap presses there, so a test follows the same route as a
 * finger. Stored values or a missing window must be arranged before Build is called. The quit
 * button test stands apart and works on the global quit state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/platform/AppQuit.h"
#include "engine/platform/WindowControl.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/menu/ComfortSettingRows.h"
#include "game/menu/ControlsPage.h"
#include "game/menu/QuitButton.h"
#include "game/state/ComfortSettings.h"
#include "support/UITestWorld.h"

using Row = ComfortSettingRows::Row;

namespace {

// The components of a type on an object and everything under it, inactive ones too.
template <typename T> void Collect(engine::SceneObject& o, std::vector<T*>& found) {
    // Visits the object before its children, depth first, and takes at most one component per
    // object. The order of the result is therefore the order of the hierarchy.
    if (T* t = o.GetComponent<T>()) {
        found.push_back(t);
    }
    for (engine::Transform* child : o.transform().children()) {
        Collect(child->sceneObject(), found);
    }
}
template <typename T> std::vector<T*> All(engine::SceneObject& o) {
    std::vector<T*> found;
    Collect(o, found);
    return found;
}

// A window that only keeps its settings.
class FakeWindow : public engine::WindowControl {
public:
    bool fullscreen() const override { return _fullscreen; }
    void SetFullscreen(bool on) override { _fullscreen = on; }
    bool vsync() const override { return _vsync; }
    void SetVsync(bool on) override { _vsync = on; }
    float resolutionScale() const override { return _scale; }
    void SetResolutionScale(float scale) override { _scale = scale; }
    float minResolutionScale() const override { return 0.5f; }

private:
    // Tests rely on these starting values: fullscreen first shows OFF, and a single tap on the
    // vsync row has to turn it off.
    bool _fullscreen = false;
    bool _vsync = true;
    float _scale = 1.0f;
};

// The rows over a 1000 x 400 area at the bottom-left of the screen: cells of 500 x 100.
class ComfortSettingRowsTest : public ::testing::Test {
protected:
    // The members are already constructed when this body runs, so both pointers refer to live
    // objects. They are set here so that rows built later find this store and window.
    ComfortSettingRowsTest() {
        engine::SettingsStore::SetShared(&store);
        engine::WindowControl::SetCurrent(&window);
    }
    // Runs before the members are destroyed, so the globals are cleared while the store and window
    // still exist and no later test can reach them.
    ~ComfortSettingRowsTest() override {
        engine::WindowControl::SetCurrent(nullptr);
        engine::SettingsStore::SetShared(nullptr);
    }
    ComfortSettingRows& Build() {
        engine::SceneObject& canvas = world.Canvas();
        auto& area = world.Add<engine::UIRect>(canvas, {{0, 0}, {1000, 400}}, "rows");
        page = &ControlsPage::Build(canvas);
        ComfortSettingRows& rows = ComfortSettingRows::AddTo(area.sceneObject(), page);
        // The frame gives the new rows their layout; screen rectangles are read from them right
        // afterwards.
        world.Frame();
        return rows;
    }
    // Where a row's slider (x along it, 0..1) or switch is on the screen.
    glm::vec2 At(ComfortSettingRows& rows, Row row, float x = 0.5f) {
        const auto& parts = rows.rows[static_cast<std::size_t>(row)];
        // A row has either a slider or a button, and the slider is preferred when present. Both
        // are widgets, so the same rectangle code serves the two.
        engine::Widget* w = parts.slider ? static_cast<engine::Widget*>(parts.slider.get()) : parts.button.get();
        const engine::Rect r = w->rect()->ScreenRect();
        // One unit is taken off the width so that x = 1 still falls inside the control. A slider
        // from 100 to 300 is tapped at 299, not on its outer edge at 300.
        return {r.min.x + x * (r.max.x - r.min.x - 1.0f), r.center().y};
    }
    void Tap(glm::vec2 at) {
        world.hand.Tap(at);
        world.Frames(2);
    }

    // Declaration order matters: members are destroyed in reverse, so the world and its UI go
    // before the window and store they use.
    engine::SettingsStore store;
    FakeWindow window;
    UITestWorld world;
    engine::SceneObject* page = nullptr;
};

} // namespace

TEST_F(ComfortSettingRowsTest, EachSliderSetsItsSettingAcrossItsRangeAndStoresIt) {
    ComfortSettingRows& rows = Build();
    struct Case {
        const char* what;
        Row row;
        float x;
        std::function<float()> read;
        float expected;
    };
    // The cases run on the same rows, so order counts: field of view is left at 75 by its third
    // case, and the store and caption checks after the loop depend on that. The halfway tap lands
    // half a unit left of the middle, so 75 within the tolerance needs the rounding to whole
    // degrees.
    const Case cases[] = {
        {"field of view at the left end", Row::FieldOfView, 0.0f, [] { return ComfortSettings::Current().fieldOfView; },
         60},
        {"field of view at the right end", Row::FieldOfView, 1.0f,
         [] { return ComfortSettings::Current().fieldOfView; }, 90},
        {"field of view halfway, whole degrees", Row::FieldOfView, 0.5f,
         [] { return ComfortSettings::Current().fieldOfView; }, 75},
        {"look speed at the right end", Row::LookSensitivity, 1.0f,
         [] { return ComfortSettings::Current().lookSensitivity; }, 80},
        {"noise off", Row::NoiseStrength, 0.0f, [] { return ComfortSettings::Current().noiseStrength; }, 0},
        {"resolution at the left end", Row::ResolutionScale, 0.0f, [this] { return window.resolutionScale(); }, 0.5f},
    };
    for (const Case& c : cases) {
        Tap(At(rows, c.row, c.x));
        EXPECT_NEAR(c.read(), c.expected, 1e-4f) << c.what;
    }
    // Read back through the store rather than the current settings, which shows that the tap was
    // written and not just applied.
    EXPECT_EQ(ComfortSettings::Load(store).fieldOfView, 75.0f) << "in the store";
    EXPECT_EQ(rows.rows[static_cast<std::size_t>(Row::FieldOfView)].caption->text, "FIELD OF VIEW 75");
}

TEST_F(ComfortSettingRowsTest, SwitchesFlipAndShowTheirState) {
    ComfortSettingRows& rows = Build();
    auto shown = [&](Row row) {
        return rows.rows[static_cast<std::size_t>(row)]
            .button->sceneObject()
            .GetComponentInChildren<engine::Label>()
            ->text;
    };
    EXPECT_EQ(shown(Row::HeadBob), "ON");
    EXPECT_EQ(shown(Row::Fullscreen), "OFF");
    Tap(At(rows, Row::HeadBob));
    Tap(At(rows, Row::Fullscreen));
    Tap(At(rows, Row::Vsync));
    EXPECT_FALSE(ComfortSettings::Load(store).headBob);
    EXPECT_TRUE(window.fullscreen());
    EXPECT_FALSE(window.vsync());
    EXPECT_EQ(shown(Row::HeadBob), "OFF");
    EXPECT_EQ(shown(Row::Fullscreen), "ON");
    // A second tap has to bring the value back, so the switch really toggles instead of just
    // turning off.
    Tap(At(rows, Row::HeadBob));
    EXPECT_TRUE(ComfortSettings::Load(store).headBob);
}

TEST_F(ComfortSettingRowsTest, TheRowsOpenOnTheStoredValuesAndWithoutAWindowItsRowsHide) {
    // Saved before Build, since the rows take their positions when they open. Slider values are
    // fractions of the range: 90 degrees on a 60 to 90 range sits at 1.
    ComfortSettings{40.0f, 90.0f, false, 0.5f}.Save(store);
    engine::WindowControl::SetCurrent(nullptr);
    ComfortSettingRows& rows = Build();
    EXPECT_EQ(rows.rows[static_cast<std::size_t>(Row::FieldOfView)].slider->value(), 1.0f);
    EXPECT_EQ(rows.rows[static_cast<std::size_t>(Row::NoiseStrength)].slider->value(), 0.5f);
    EXPECT_EQ(ComfortSettings::Load(store), (ComfortSettings{40.0f, 90.0f, false, 0.5f})) << "opening changes nothing";
    // These three settings live in the window and not in the store, so without a window they have
    // nothing to show. Head bob comes from the store and stays.
    for (Row row : {Row::Fullscreen, Row::Vsync, Row::ResolutionScale}) {
        EXPECT_FALSE(rows.rows[static_cast<std::size_t>(row)].root->activeSelf());
    }
    EXPECT_TRUE(rows.rows[static_cast<std::size_t>(Row::HeadBob)].root->activeSelf());
}

TEST_F(ComfortSettingRowsTest, TheControlsPageOpensAndClosesAndListsEveryBinding) {
    ComfortSettingRows& rows = Build();
    EXPECT_FALSE(page->activeSelf());
    Tap(rows.controlsButton->rect()->ScreenRect().center());
    EXPECT_TRUE(page->activeSelf());
    const auto& bindings = ControlsPage::Bindings();
    for (const auto& b : bindings) {
        bool found = false;
        // Inactive labels count too, and the text must equal the action name exactly.
        for (auto* child : All<engine::Label>(*page)) {
            found = found || child->text == b.action;
        }
        EXPECT_TRUE(found) << b.action;
    }
    // The loop keeps the last button in hierarchy order, and that one is expected to close the
    // page.
    engine::SceneObject* close = nullptr;
    for (auto* b : All<engine::Button>(*page)) {
        close = &b->sceneObject();
    }
    ASSERT_NE(close, nullptr);
    Tap(close->GetComponent<engine::UIRect>()->ScreenRect().center());
    EXPECT_FALSE(page->activeSelf());
}

TEST(QuitButtonTest, QuitsWhereTheAppCanAndHidesElsewhere) {
    // Availability and the request flag are global, so each pass sets both before the button's
    // first frame, and the end of the test puts them back for others.
    for (bool available : {false, true}) {
        UITestWorld world;
        engine::AppQuit::SetAvailable(available);
        engine::AppQuit::Clear();
        auto& button = world.Add<engine::Button>(world.Canvas(), {{100, 100}, {200, 150}}, "quit");
        button.sceneObject().AddComponent<QuitButton>();
        world.Frame();
        EXPECT_EQ(button.sceneObject().activeSelf(), available);
        // The middle of the button's rectangle. In the unavailable pass the same tap hits a hidden
        // button and must not request a quit.
        world.hand.Tap({150, 125});
        world.Frames(2);
        EXPECT_EQ(engine::AppQuit::requested(), available);
    }
    engine::AppQuit::SetAvailable(false);
    engine::AppQuit::Clear();
}
