// The cost of one whole frame with a picture: the simulation, the scene and UI drawn at 1280x720
// into an offscreen target on the software rasteriser, and glFinish, on the largest level with the
// player and 10 nextbots. Median over many frames, and the simulation's share of it.
// Target: median within 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <epoxy/gl.h>
#include <vector>

#include "bench/BackDoorChase.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/Renderer.h"

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_RenderedFrame(benchmark::State& state) {
    std::string error;
    auto context = engine::gl::OffscreenContext::Create(WIDTH, HEIGHT, &error);
    if (!context) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    engine::Input::SetScreenSize({WIDTH, HEIGHT});
    engine::Camera::screenSize = {WIDTH, HEIGHT};
    std::vector<double> frames, simulation;
    engine::gl::SceneRenderer::Stats stats;
    int errors = 0;
    {
        BackDoorChase chase(10);
        engine::Engine& engine = chase.engine;
        engine::gl::Renderer renderer;
        context->Bind();
        for (int i = 0; i < 120; ++i) {
            engine.Frame(1.0f / 60.0f);
            renderer.Render(WIDTH, HEIGHT);
        }
        glFinish();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            engine.Frame(1.0f / 60.0f);
            const auto simulated = std::chrono::steady_clock::now();
            renderer.Render(WIDTH, HEIGHT);
            glFinish();
            const auto end = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            simulation.push_back(std::chrono::duration<double, std::milli>(simulated - start).count());
        }
        stats = renderer.scene().stats();
        errors = engine::gl::CheckErrors("bench");
    }
    const double median = Median(frames);
    const double simulationMedian = Median(simulation);
    state.counters["median_ms"] = median;
    state.counters["simulation_ms"] = simulationMedian;
    state.counters["simulation_share"] = median > 0.0 ? simulationMedian / median : 0.0;
    state.counters["share_of_16.7ms"] = median / 16.7;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["batch_vertices"] = stats.batchVertices;
    state.counters["billboards"] = stats.billboards;
    state.counters["figures"] = stats.figures;
    state.counters["gl_errors"] = errors;
}

} // namespace

BENCHMARK(BM_RenderedFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK_MAIN();
