#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/state/FastSingleton.h"

struct GameConfig;

// Hands out the tuning record of the selected difficulty. Lives from its creation to the end of
// the app: the first one to wake is kept across scene loads.
class GlobalGameManager : public FastSingleton<GlobalGameManager> {
public:
    GameConfig* easyGameConfig = nullptr;
    GameConfig* normalGameConfig = nullptr;
    GameConfig* hardGameConfig = nullptr;
    engine::Ref<engine::SceneObject> mainCanvas;
    engine::Ref<engine::SceneObject> loadingCanvas;

    void Awake() override;

    // The record of GameData::difficult; NORMAL's for any value other than EASY and HARD.
    // Null only when the scene left that record unset (logged).
    GameConfig* GetConfig() const;
    void EnableMainCanvas();
};
