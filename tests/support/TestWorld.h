#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

// A steppable world for tests: an engine with a one-scene build list (more can be added), a fake
// real clock stepped at 60 frames a second, and stderr kept quiet.
class TestWorld {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    explicit TestWorld(std::vector<engine::SceneManager::Entry> scenes = {{"Test", nullptr}}) {
        engine::Log::MuteStderr(true);
        engine.scenes().SetBuildList(std::move(scenes));
        engine.LoadSceneNow(engine.scenes().NameOf(0));
    }
    ~TestWorld() { engine::Log::MuteStderr(false); }

    void Frame(float realDelta = FRAME) { engine.Frame(realDelta); }
    void Frames(int n, float realDelta = FRAME) {
        for (int i = 0; i < n; ++i) {
            engine.Frame(realDelta);
        }
    }
    // Whole frames covering `seconds` of real time.
    void Step(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }

    engine::Engine engine;
};
