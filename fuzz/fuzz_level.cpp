// A level file, however damaged: read it as the game does and, when it reads cleanly and is
// small, build its navigation mesh. Either gives a result or a message; nothing may crash, hang
// or overflow.
#include <cstddef>
#include <cstdint>

#include "engine/nav/NavMesh.h"
#include "fuzz/FuzzFile.h"
#include "game/level/LevelFile.h"

namespace {

// The navigation build is slow on a whole level; small levels reach it often enough.
constexpr std::size_t MOST_SOLIDS_TO_BUILD = 32;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (FuzzFile::QuietLog(), true);
    (void)quiet;
    auto level = LevelFile::Load(FuzzFile::Write("Level.json", data, size));
    if (!level) {
        return 0;
    }
    const LevelData& l = level.value();
    const std::vector<LevelData::Solid> solids = l.Solids();
    if (solids.size() > MOST_SOLIDS_TO_BUILD) {
        return 0;
    }
    engine::NavInputGeometry geometry;
    for (const LevelData::Solid& s : solids) {
        geometry.AddBox(s.center, s.halfExtents * 2.0f, s.rotation);
    }
    for (const LevelData::Door& d : l.doors) {
        geometry.volumes.push_back({d.position + glm::vec3(0, d.height * 0.5f, 0),
                                    glm::vec3(d.width * 0.5f, d.height * 0.5f + 0.5f, d.triggerDepth * 0.5f),
                                    d.rotationY});
    }
    engine::NavBuildSettings settings;
    settings.agentRadius = l.agent.radius;
    settings.agentHeight = l.agent.height;
    settings.agentClimb = l.agent.climb;
    settings.agentSlope = l.agent.slope;
    std::string error;
    if (auto mesh = engine::NavMesh::Build(geometry, settings, error)) {
        mesh->SamplePosition(l.playerStart, 1.5f, 1);
        mesh->CalculatePath(l.playerStart, l.allyManager, -1);
    }
    return 0;
}
