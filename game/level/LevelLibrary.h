#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "game/level/LevelBuilder.h"
#include "game/level/LevelData.h"
#include "game/state/LoadResult.h"

// Where level files live, each parsed once per run, and the build of a level scene.
class LevelLibrary {
public:
    // `cacheDir` keeps built navigation meshes between runs; empty: no cache.
    static void Configure(std::filesystem::path levelsDir, std::filesystem::path cacheDir = {});
    static std::filesystem::path FileOf(std::string_view name);

    // The level called `name`, from `name`.json, whose "name" must be `name`.
    static LoadResult<std::shared_ptr<const LevelData>> Get(std::string_view name);
    // Builds the level into the scene under construction. A failure is logged at error level and
    // kept in lastError() for the runner.
    static LoadResult<LevelBuilder::Report> BuildScene(std::string_view name);
    static const std::string& lastError();
    static void ClearError();
};
