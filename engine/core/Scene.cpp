/*
 * Finds a scene's top-level objects and turns load requests into queue entries. Both load
 * functions check their argument and pass a valid index to Request, which builds nothing itself
 * but returns a record shared with the queue, so the caller can watch it.
 */
#include "engine/core/Scene.h"

#include "engine/core/Log.h"

namespace engine {

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::rootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : _objects) {
        if (!o->transform().parent()) {
            roots.push_back(o.get());
        }
    }
    return roots;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    // The first match wins, so a later entry with the same name is reachable only by position.
    for (std::size_t i = 0; i < _buildList.size(); ++i) {
        if (_buildList[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not in the build list");
        return nullptr;
    }
    return Request(index);
}

std::shared_ptr<SceneLoad> SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("No scene at build position " + std::to_string(buildIndex));
        return nullptr;
    }
    return Request(buildIndex);
}

std::shared_ptr<SceneLoad> SceneManager::Request(int buildIndex) {
    auto op = std::make_shared<SceneLoad>();
    op->name = _buildList[static_cast<std::size_t>(buildIndex)].name;
    op->buildIndex = buildIndex;
    // A loadFrames of 0 or less counts as 1. Requests are not merged: asking twice queues two
    // entries.
    _pending.push_back({op, loadFrames < 1 ? 1 : loadFrames});
    return op;
}

} // namespace engine
