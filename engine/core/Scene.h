#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A loaded scene: the objects it owns. The engine also keeps one scene for the objects that
// survive scene loads.
class Scene {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return _name; }
    // Position in the build list; -1 for the scene of objects kept across loads.
    int buildIndex() const { return _buildIndex; }

    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return _objects; }
    std::vector<SceneObject*> rootObjects() const;

private:
    friend class Engine;
    friend class SceneObject;

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<SceneObject>> _objects;
};

// A requested scene load; done once the new scene is in place.
struct SceneLoad {
    std::string name;
    int buildIndex = -1;
    bool isDone = false;
    // The build threw (logged); the active scene is empty.
    bool failed = false;
    float progress = 0.0f;
};

// The build list and scene loading. Loads are asynchronous: a request takes effect at the end of
// the frame, after every other phase (later, when `loadFrames` asks loads to take longer).
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    struct Entry {
        std::string name;
        Builder build;
    };

    void SetBuildList(std::vector<Entry> entries) { _buildList = std::move(entries); }
    int sceneCountInBuildSettings() const { return static_cast<int>(_buildList.size()); }
    // -1 when the name is not in the build list.
    int BuildIndexOf(std::string_view name) const;
    const std::string& NameOf(int buildIndex) const { return _buildList.at(static_cast<std::size_t>(buildIndex)).name; }

    // Unknown names and positions log an error and return nullptr; nothing changes.
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoad> LoadScene(int buildIndex);

    // How many frame ends a load waits before it takes effect (at least 1).
    int loadFrames = 1;

    Scene* activeScene() const { return _active.get(); }
    Scene& keptScene() { return _kept; }
    bool loadPending() const { return !_pending.empty(); }

    // Called after a scene is built, before its first frame.
    Callbacks<Scene&> sceneLoaded;

private:
    friend class Engine;
    struct Pending {
        std::shared_ptr<SceneLoad> op;
        int framesLeft;
    };

    std::shared_ptr<SceneLoad> Request(int buildIndex);

    std::vector<Entry> _buildList;
    std::vector<Pending> _pending;
    std::unique_ptr<Scene> _active;
    Scene _kept{"DontDestroyOnLoad", -1};
};

} // namespace engine
