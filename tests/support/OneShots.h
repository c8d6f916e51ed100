#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioEmitter.h"
#include "engine/core/Engine.h"
#include "game/audio/SimpleSoundManager.h"

// The clips of the effect player's short-lived sound objects that are playing now.
inline std::vector<std::shared_ptr<const engine::AudioClip>> PlayingOneShots() {
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (engine::AudioEmitter* e : engine::FindObjectsOfType<engine::AudioEmitter>()) {
        if (e->sceneObject().name == SimpleSoundManager::ONE_SHOT_NAME && e->isPlaying()) {
            clips.push_back(e->clip);
        }
    }
    return clips;
}
