#pragma once

#include <filesystem>
#include <memory>

#include "game/level/LevelData.h"
#include "game/state/LoadResult.h"

class WorldSystems;

// Turns a level into scene objects (colliders, meshes, lights, doors, markers) and its navigation
// mesh. Runs inside a scene build.
class LevelBuilder {
public:
    struct Report {
        int navPolygons = 0;
        float walkableArea = 0.0f;
        bool navFromCache = false;
    };
    // Markers further than this from the walkable mesh make the level invalid.
    static constexpr float MARKER_TOLERANCE = 1.5f;

    // `cacheKey` names the navigation mesh in `cacheDir` (empty dir: no cache). On failure
    // nothing is left in the scene's navigation and the message names the file and the fault.
    static LoadResult<Report> Build(const std::shared_ptr<const LevelData>& level, WorldSystems& systems,
                                    const std::string& fileName, const std::filesystem::path& cacheDir = {},
                                    const std::string& cacheKey = {});
};
