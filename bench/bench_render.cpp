// The cost of one whole frame with a picture: the simulation, the scene and UI drawn at 1280x720
// into an offscreen target on the software rasteriser, and glFinish, on the largest level with the
// player and 10 nextbots. Median over many frames, the simulation's share of it, and the CPU time
// the rasteriser's own threads spent a frame (less shaken by a busy machine than the clock).
// Target: median within 16.7 ms. `--picture=FILE` also saves the frame before the measured ones as a PNG, to
// compare the pictures of two builds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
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

std::string picture;
bool pictureTaken = false;

// Nanoseconds on a CPU so far, summed over this process's threads named llvmpipe-* (the
// software rasteriser's workers); 0 where the system does not tell.
double RasteriserNanoseconds() {
    double total = 0.0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("llvmpipe", 0) != 0) {
            continue;
        }
        std::ifstream schedstat(task.path() / "schedstat");
        double onCpu = 0.0;
        if (schedstat >> onCpu) {
            total += onCpu;
        }
    }
    return total;
}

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
    int uiDrawCalls = 0;
    double rasterMs = 0.0;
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
        // The first run's only: the benchmark runs more than once, and later rounds in the same
        // process start from a different state.
        if (!picture.empty() && !std::exchange(pictureTaken, true) && !context->SavePng(picture)) {
            state.SkipWithError(("cannot write " + picture).c_str());
        }
        const double rasterStart = RasteriserNanoseconds();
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
        rasterMs = (RasteriserNanoseconds() - rasterStart) / 1e6 / std::max<double>(frames.size(), 1.0);
        stats = renderer.scene().stats();
        uiDrawCalls = renderer.ui().drawCalls();
        errors = engine::gl::CheckErrors("bench");
    }
    const double median = Median(frames);
    const double simulationMedian = Median(simulation);
    state.counters["median_ms"] = median;
    state.counters["simulation_ms"] = simulationMedian;
    state.counters["simulation_share"] = median > 0.0 ? simulationMedian / median : 0.0;
    state.counters["share_of_16.7ms"] = median / 16.7;
    state.counters["raster_cpu_ms"] = rasterMs;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["ui_draw_calls"] = uiDrawCalls;
    state.counters["batch_vertices"] = stats.batchVertices;
    state.counters["visible_chunks"] = stats.visibleChunks;
    state.counters["batch_chunks"] = stats.batchChunks;
    state.counters["billboards"] = stats.billboards;
    state.counters["figures"] = stats.figures;
    state.counters["effects"] = stats.effects;
    state.counters["gl_errors"] = errors;
}

} // namespace

BENCHMARK(BM_RenderedFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0);

int main(int argc, char** argv) {
    constexpr const char* PICTURE = "--picture=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], PICTURE, std::strlen(PICTURE)) == 0) {
            picture = argv[i] + std::strlen(PICTURE);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
