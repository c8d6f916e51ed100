// Navigation costs against raw Recast/Detour on the same data, in the same binary.
//
// The level: a 120 x 120 floor with 60 walls (3 high, 0.5 thick, 4 to 16 long, along x or z) at
// deterministic places; agent radius 0.5, height 2, climb 0.9, slope 45, cells 0.3 x 0.2. A second
// build bench takes a 100 x 60 level with 30 walls.
//
// Each comparison runs the engine call and the raw call on the same inputs, taking turns, so both
// see the same machine state. Reported time is the engine's (manual time); the counters give both
// per-call figures and their ratio. Crowd frames keep two identical crowds in step: one behind
// NavAgent components, advanced by Engine::Frame with the NavWorld as its only system, and one raw
// dtCrowd advanced by update(); agents that reach a target are sent back between timed frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshRaw.h"
#include "engine/nav/NavWorld.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

NavInputGeometry Level(float sizeX, float sizeZ, int walls) {
    NavInputGeometry g;
    g.AddBox({0, -0.25f, 0}, {sizeX, 0.5f, sizeZ});
    Random::InitState(12345); // the same level every run
    for (int i = 0; i < walls; ++i) {
        const float length = Random::Range(4.0f, 16.0f);
        const glm::vec3 at(Random::Range(-sizeX / 2 + 8, sizeX / 2 - 8), 1.5f,
                           Random::Range(-sizeZ / 2 + 8, sizeZ / 2 - 8));
        g.AddBox(at, i % 2 ? glm::vec3(length, 3, 0.5f) : glm::vec3(0.5f, 3, length));
    }
    return g;
}

std::unique_ptr<NavMesh> BuildLevel() {
    std::string error;
    auto mesh = NavMesh::Build(Level(120, 120, 60), NavBuildSettings{}, error);
    if (!mesh) {
        Log::Error("bench level did not build: " + error);
        std::abort();
    }
    return mesh;
}

NavMesh& SharedMesh() {
    static std::unique_ptr<NavMesh> mesh = BuildLevel();
    return *mesh;
}

// Points on the walkable floor, spread over the level.
std::vector<glm::vec3> FloorPoints(const NavMesh& mesh, int count, std::uint32_t seed) {
    std::vector<glm::vec3> points;
    Random::InitState(seed);
    while (static_cast<int>(points.size()) < count) {
        const auto s = mesh.SamplePosition({Random::Range(-58.0f, 58.0f), 0, Random::Range(-58.0f, 58.0f)}, 1.0f, -1);
        if (s.found) {
            points.push_back(s.position);
        }
    }
    return points;
}

void BM_NavMeshBuild(benchmark::State& state) {
    const NavInputGeometry level = state.range(0) == 0 ? Level(120, 120, 60) : Level(100, 60, 30);
    int polygons = 0;
    for (auto _ : state) {
        std::string error;
        auto mesh = NavMesh::Build(level, NavBuildSettings{}, error);
        polygons = mesh ? mesh->polygonCount() : -1;
        benchmark::DoNotOptimize(mesh);
    }
    state.SetLabel(state.range(0) == 0 ? "120x120, 60 walls" : "100x60, 30 walls");
    state.counters["polygons"] = polygons;
}

// Runs the engine's and the raw batch once per iteration, in turns (whichever goes first pays for
// a colder cache), and reports both per-call times and their ratio. Reported time is the engine's.
template <typename Engine, typename Raw, typename Between>
void Compare(benchmark::State& state, double callsPerBatch, Engine&& engineBatch, Raw&& rawBatch, Between&& between) {
    double engineTime = 0, rawTime = 0, batches = 0;
    for (auto _ : state) {
        const bool engineFirst = static_cast<long>(batches) % 2 == 0;
        const auto t0 = Clock::now();
        engineFirst ? engineBatch() : rawBatch();
        const auto t1 = Clock::now();
        engineFirst ? rawBatch() : engineBatch();
        const auto t2 = Clock::now();
        const double engineSeconds = engineFirst ? Seconds(t0, t1) : Seconds(t1, t2);
        engineTime += engineSeconds;
        rawTime += engineFirst ? Seconds(t1, t2) : Seconds(t0, t1);
        ++batches;
        state.SetIterationTime(engineSeconds);
        between();
    }
    const double calls = batches * callsPerBatch;
    state.counters["engine_us"] = engineTime / calls * 1e6;
    state.counters["raw_us"] = rawTime / calls * 1e6;
    state.counters["ratio"] = engineTime / rawTime;
}

void BM_SamplePosition(benchmark::State& state) {
    const NavMesh& mesh = SharedMesh();
    std::vector<glm::vec3> points = FloorPoints(mesh, 256, 7);
    for (glm::vec3& p : points) {
        p.y += Random::Range(0.0f, 1.5f); // above the floor, as an object's position is
    }
    dtNavMeshQuery& query = NavMeshRaw::Query(mesh);
    dtQueryFilter filter;
    NavMeshRaw::SetAreaMask(filter, 1);
    const float extents[3] = {5, 5, 5};
    Compare(
        state, static_cast<double>(points.size()),
        [&] {
            for (const glm::vec3& p : points) {
                benchmark::DoNotOptimize(mesh.SamplePosition(p, 5.0f, 1));
            }
        },
        [&] {
            for (const glm::vec3& p : points) {
                dtPolyRef ref = 0;
                float nearest[3];
                benchmark::DoNotOptimize(query.findNearestPoly(&p.x, extents, &filter, &ref, nearest));
                benchmark::DoNotOptimize(nearest);
            }
        },
        [] {});
}

void BM_CalculatePath(benchmark::State& state) {
    const NavMesh& mesh = SharedMesh();
    // Pairs about 60 to 90 m apart, as a chase across the level.
    std::vector<std::pair<glm::vec3, glm::vec3>> pairs;
    const std::vector<glm::vec3> points = FloorPoints(mesh, 2000, 11);
    for (std::size_t i = 0; i + 1 < points.size() && pairs.size() < 64; i += 2) {
        const float d = glm::distance(points[i], points[i + 1]);
        if (d > 60 && d < 90 && mesh.CalculatePath(points[i], points[i + 1], -1).complete) {
            pairs.emplace_back(points[i], points[i + 1]);
        }
    }
    dtNavMeshQuery& query = NavMeshRaw::Query(mesh);
    dtQueryFilter filter;
    NavMeshRaw::SetAreaMask(filter, -1);
    const float extents[3] = {NavMesh::SEARCH_EXTENT, NavMesh::SEARCH_EXTENT, NavMesh::SEARCH_EXTENT};
    constexpr int MAX = 256;
    dtPolyRef polys[MAX];
    float corners[MAX * 3];
    double polyCount = 0, length = 0, rawPaths = 0;
    Compare(
        state, static_cast<double>(pairs.size()),
        [&] {
            for (const auto& [from, to] : pairs) {
                const NavMesh::NavPath path = mesh.CalculatePath(from, to, -1);
                length += path.length;
                benchmark::DoNotOptimize(path);
            }
        },
        // The same request in raw calls: both ends onto the mesh, the polygons, the corners.
        [&] {
            for (const auto& [from, to] : pairs) {
                dtPolyRef startRef = 0, endRef = 0;
                float start[3], end[3];
                query.findNearestPoly(&from.x, extents, &filter, &startRef, start);
                query.findNearestPoly(&to.x, extents, &filter, &endRef, end);
                int n = 0, cornerCount = 0;
                query.findPath(startRef, endRef, start, end, &filter, polys, &n, MAX);
                query.findStraightPath(start, end, polys, n, corners, nullptr, nullptr, &cornerCount, MAX);
                polyCount += n;
                ++rawPaths;
                benchmark::DoNotOptimize(corners);
            }
        },
        [] {});
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["polys_per_path"] = polyCount / rawPaths;
    state.counters["metres_per_path"] = length / rawPaths;
}

void BM_CrowdFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    NavMesh& mesh = SharedMesh();
    Log::MuteStderr(true);
    Engine engine;
    engine.scenes().SetBuildList({{"Bench", nullptr}});
    engine.LoadSceneNow("Bench");
    NavWorld world(mesh, 512);
    engine.AddSystem(world);

    dtCrowd* raw = dtAllocCrowd();
    NavMeshRaw::InitCrowd(*raw, mesh, 512);
    const dtCrowdAgentParams params = NavMeshRaw::AgentParams(0.5f, 2.0f, 3.5f, 8.0f, 0);
    dtQueryFilter filter;
    NavMeshRaw::SetAreaMask(filter, -1);
    const glm::vec3 extents(NavMesh::SEARCH_EXTENT);

    // Each agent walks between its start and a point across the level.
    struct Walker {
        NavAgent* agent;
        int rawIndex;
        glm::vec3 ends[2];
        int heading = 1;
    };
    std::vector<Walker> walkers;
    const std::vector<glm::vec3> starts = FloorPoints(mesh, count, 21);
    // Goals far from the start are in another polygon, so that NavAgent plans anew as the raw crowd
    // does instead of sliding the end of its path; divergence_m confirms the walks stay the same.
    const std::vector<glm::vec3> candidates = FloorPoints(mesh, 4 * count, 22);
    std::vector<glm::vec3> goals;
    for (std::size_t i = 0, c = 0; i < starts.size(); ++i) {
        while (glm::distance(candidates[c % candidates.size()], starts[i]) < 40.0f) {
            ++c;
        }
        goals.push_back(candidates[c++ % candidates.size()]);
    }
    for (int i = 0; i < count; ++i) {
        SceneObject& o = CreateObject("agent" + std::to_string(i));
        o.transform().SetPosition(starts[static_cast<std::size_t>(i)]);
        NavAgent& agent = o.AddComponent<NavAgent>();
        // The raw crowd gets what NavWorld hands its crowd: the nearest mesh point, snapped again.
        const NavMeshRaw::Nearest n =
            NavMeshRaw::FindNearest(mesh, starts[static_cast<std::size_t>(i)], extents, filter);
        walkers.push_back({&agent,
                           raw->addAgent(&n.position.x, &params),
                           {o.transform().position(), goals[static_cast<std::size_t>(i)]}});
    }
    auto send = [&](Walker& w) {
        const glm::vec3 goal = w.ends[w.heading];
        w.agent->SetDestination(goal);
        const NavMeshRaw::Nearest n = NavMeshRaw::FindNearest(mesh, goal, extents, filter);
        raw->requestMoveTarget(w.rawIndex, n.ref, &n.position.x);
    };
    for (Walker& w : walkers) {
        send(w);
    }
    constexpr float FRAME = 1.0f / 60.0f;
    // Two seconds to plan the first paths and turn onto them, so that frames are typical ones.
    for (int i = 0; i < 120; ++i) {
        engine.Frame(FRAME);
        raw->update(FRAME, nullptr);
    }
    Compare(
        state, 1.0, [&] { engine.Frame(FRAME); }, [&] { raw->update(FRAME, nullptr); },
        [&] {
            for (Walker& w : walkers) {
                const float* p = raw->getAgent(w.rawIndex)->npos;
                if (glm::distance(glm::vec3(p[0], p[1], p[2]), w.ends[w.heading]) < 1.0f) {
                    w.heading = 1 - w.heading;
                    send(w);
                }
            }
        });
    // The two crowds must have walked the same walk for the comparison to hold.
    float divergence = 0;
    for (const Walker& w : walkers) {
        const float* p = raw->getAgent(w.rawIndex)->npos;
        divergence = std::max(divergence, glm::distance(glm::vec3(p[0], p[1], p[2]), w.agent->transform().position()));
    }
    state.counters["divergence_m"] = divergence;
    const double engineUs = state.counters["engine_us"], rawUs = state.counters["raw_us"];
    state.counters["extra_per_agent_us"] = (engineUs - rawUs) / count;
    state.counters["budget_us"] = 1.05 * rawUs + 0.3 * count;
    dtFreeCrowd(raw);
}

} // namespace

BENCHMARK(BM_NavMeshBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SamplePosition)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalculatePath)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdFrame)->Arg(10)->Arg(100)->Arg(500)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
