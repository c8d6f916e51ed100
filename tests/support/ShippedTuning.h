#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/SettingsStore.h"
#include "game/state/GameData.h"
#include "game/state/TuningAssets.h"

// Fresh selections, `store` as the shared settings store, and the shipped tuning loaded into
// `tuning` and installed. Returns the load's error, empty on success.
inline std::string InstallShippedTuning(engine::SettingsStore& store, std::unique_ptr<TuningAssets>& tuning) {
    GameData::ResetSelections();
    engine::SettingsStore::SetShared(&store);
    auto loaded = TuningAssets::Load(std::filesystem::path(FACECHASE_ASSETS_DIR) / "tuning");
    if (!loaded) {
        return loaded.error();
    }
    tuning = std::move(loaded.value());
    TuningAssets::SetShared(tuning.get());
    return {};
}
