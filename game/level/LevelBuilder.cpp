/*
 * Turns loaded level data into a navigation mesh and a tree of scene objects. Build first gets the
 * mesh, from a cache file or by building it from the level's solids and doors, then checks that
 * the spawn markers stand on it, hands it to the world systems, and creates geometry, lights,
 * doors and markers under one root. No scene object is made until the mesh has passed, so a failed
 * build leaves no half-made level. Doors tie both halves together: a door's index is also the
 * number of its navigation volume.
 */
#include "game/level/LevelBuilder.h"

#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LevelInfo.h"
#include "game/level/MapConfig.h"
#include "game/level/SpecialArea.h"
#include "game/level/WorldSystems.h"
#include "game/round/Door.h"

namespace fs = std::filesystem;
using engine::SceneObject;

namespace {

// Door panels are scaled (10, 1..10, 1) as they close, so their meshes and colliders are built at
// a tenth of the width and height.
constexpr float DOOR_SCALE = Door::CLOSED_SCALE.x;
// One factor serves both width and height, and depth is left unscaled. A different closed scale
// would make the panels close at the wrong size.
static_assert(Door::CLOSED_SCALE.x == Door::CLOSED_SCALE.y && Door::CLOSED_SCALE.z == 1.0f);

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

engine::NavInputGeometry NavGeometry(const LevelData& level, const std::vector<LevelData::Solid>& solids) {
    engine::NavInputGeometry geometry;
    for (const LevelData::Solid& s : solids) {
        geometry.AddBox(s.center, s.halfExtents * 2.0f, s.rotation);
    }
    // Pushed in the order of `level.doors`, which AddDoors relies on when it gives door i the
    // volume number i. The box reaches 0.5 past the doorway at the bottom and the top: for a
    // height of 2 it spans -0.5 to 2.5 above the door's position, so the door's base lies inside
    // it and not on its face.
    for (const LevelData::Door& d : level.doors) {
        // The walkable strip through the doorway becomes polygons of its own, closed with the door.
        geometry.volumes.push_back({d.position + glm::vec3(0, d.height * 0.5f, 0),
                                    glm::vec3(d.width * 0.5f, d.height * 0.5f + 0.5f, d.triggerDepth * 0.5f),
                                    d.rotationY});
    }
    return geometry;
}

// Null means the mesh has to be built. A missing file is normal on a first run and stays quiet; a
// file that does not load is logged.
std::unique_ptr<engine::NavMesh> LoadCached(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto mesh = engine::NavMesh::Load(bytes, error);
    if (!mesh) {
        engine::Log::Warning("Navigation cache " + file.string() + " is unusable (" + error + "); rebuilding");
    }
    return mesh;
}

// Filesystem errors land in `ec` and are ignored, so a folder that can't be written costs a
// rebuild next time and not the level.
void SaveCache(const fs::path& file, const engine::NavMesh& mesh) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temp = file.string() + ".tmp";
    {
        // The block ends the stream's life before the rename: its last buffered bytes are handed
        // over by then, and Windows can refuse to move an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const std::vector<std::uint8_t> bytes = mesh.Save();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            return; // a cache is only a speed-up
        }
    }
    // Readers never see half a file.
    fs::rename(temp, file, ec);
}

std::string Where(const glm::vec3& p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

SceneObject& Marker(const std::string& name, const glm::vec3& position, engine::Transform& parent) {
    SceneObject& o = engine::CreateObject(name, &parent);
    o.transform().SetPosition(position);
    return o;
}

void AddSolids(const std::vector<LevelData::Solid>& solids, engine::Transform& parent) {
    for (const LevelData::Solid& s : solids) {
        SceneObject& o = engine::CreateObject(s.name, &parent);
        o.tag = s.tag;
        o.transform().SetPosition(s.center);
        o.transform().SetRotation(s.rotation);
        auto& collider = o.AddComponent<engine::BoxCollider>();
        // Level data holds half-extents, while the collider and the mesh take full sizes: a
        // half-extent of 2 becomes 4.
        collider.size = s.halfExtents * 2.0f;
        collider.isStatic = true;
        auto& renderer = o.AddComponent<engine::MeshRenderer>();
        renderer.mesh = engine::Mesh::Box(s.halfExtents * 2.0f);
        renderer.color = glm::vec4(s.color, 1.0f);
        renderer.texture = s.texture;
    }
}

void AddDoors(const LevelData& level, engine::Transform& parent) {
    for (std::size_t i = 0; i < level.doors.size(); ++i) {
        const LevelData::Door& d = level.doors[i];
        SceneObject& o = engine::CreateObject("Door " + std::to_string(i + 1), &parent);
        o.transform().SetPosition(d.position);
        o.transform().SetRotation(Yaw(d.rotationY));
        // Open pose: full width, a tenth of the height. For a door 2 wide and 3 high the panel is
        // built 0.2 by 0.3, shows as 2 by 0.3 now and as 2 by 3 at scale (10, 10, 1).
        o.transform().SetLocalScale({DOOR_SCALE, 1.0f, 1.0f});

        // The doorway itself: only a runner stepping into it shuts the door, not one passing by.
        auto& trigger = o.AddComponent<engine::BoxCollider>();
        trigger.isTrigger = true;
        trigger.isStatic = true;
        // Width is divided by the scale already set on x; height is not, since y is 1 while the
        // door is open.
        trigger.size = {d.width / DOOR_SCALE, d.height, d.depth};
        trigger.center = {0.0f, d.height * 0.5f, 0.0f};

        const glm::vec3 panel(d.width / DOOR_SCALE, d.height / DOOR_SCALE, d.depth);
        auto& blocker = o.AddComponent<engine::BoxCollider>();
        blocker.size = panel;
        // Centred half its height up, so its lower edge stays at the door's position while the
        // scale grows.
        blocker.center = {0.0f, panel.y * 0.5f, 0.0f};
        // Off while the door is open, or it would block the foot of the doorway.
        blocker.SetEnabled(false);

        SceneObject& look = engine::CreateObject("Panel", &o.transform());
        look.transform().SetLocalPosition({0.0f, panel.y * 0.5f, 0.0f});
        auto& renderer = look.AddComponent<engine::MeshRenderer>();
        renderer.mesh = engine::Mesh::Box(panel);
        renderer.color = {0.45f, 0.3f, 0.18f, 1.0f};
        renderer.texture = "planks";

        auto& door = o.AddComponent<Door>();
        door.timeClose = d.timeClose;
        door.triggerCollider = trigger;
        door.collisionCollider = blocker;
        // The same index as the volume pushed by NavGeometry.
        door.navVolume = static_cast<int>(i);
    }
}

// The markers and the level's shape for the nextbots (rectangle, special areas, floors). The
// nextbots' own managers come with the round's objects, after the level.
void AddMarkers(const LevelData& level, engine::Transform& parent) {
    SceneObject& start = Marker("Player Start", level.playerStart, parent);
    start.transform().SetRotation(Yaw(level.playerYaw));
    for (std::size_t i = 0; i < level.botSpawnPoints.size(); ++i) {
        Marker("Bot Spawn " + std::to_string(i + 1), level.botSpawnPoints[i], parent);
    }
    for (std::size_t i = 0; i < level.coinSpawnPoints.size(); ++i) {
        Marker("Coin Spawn " + std::to_string(i + 1), level.coinSpawnPoints[i], parent);
    }
    Marker("Ally Manager", level.allyManager, parent);

    auto& map = Marker("MapConfig", glm::vec3(0.0f), parent).AddComponent<MapConfig>();
    map.bottomLeft = Marker("Bottom Left", level.bottomLeft, parent);
    map.topRight = Marker("Top Right", level.topRight, parent);
    map.inMultipleFloorMap = level.inMultipleFloorMap;
    map.secondFloorY = level.secondFloorY;
    for (std::size_t i = 0; i < level.specialAreas.size(); ++i) {
        const LevelData::SpecialArea& a = level.specialAreas[i];
        SceneObject& area = Marker("Special Area " + std::to_string(i + 1), a.center, parent);
        auto& box = area.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.isStatic = true;
        box.size = a.size;
        auto& special = area.AddComponent<SpecialArea>();
        special.ReplacePointTransform = Marker("Replace Point", a.replacePoint, area.transform());
        map.SpecialAreas.emplace_back(&special);
    }
}

// Every marker the game spawns things at must stand on the mesh.
std::string CheckMarkers(const LevelData& level, const engine::NavMesh& mesh) {
    auto check = [&](const glm::vec3& p, const std::string& what) -> std::string {
        if (!mesh.SamplePosition(p, LevelBuilder::MARKER_TOLERANCE, 1).found) {
            return what + " " + Where(p) + " is not on the walkable navigation mesh";
        }
        return {};
    };
    std::vector<std::pair<glm::vec3, std::string>> markers = {{level.playerStart, "playerStart"},
                                                              {level.allyManager, "allyManager"}};
    for (std::size_t i = 0; i < level.botSpawnPoints.size(); ++i) {
        markers.emplace_back(level.botSpawnPoints[i], "botSpawnPoints[" + std::to_string(i) + "]");
    }
    for (std::size_t i = 0; i < level.coinSpawnPoints.size(); ++i) {
        markers.emplace_back(level.coinSpawnPoints[i], "coinSpawnPoints[" + std::to_string(i) + "]");
    }
    // The first marker off the mesh ends the check, so a level with several bad ones names them
    // one run at a time. An empty result means they all passed.
    for (const auto& [p, what] : markers) {
        if (std::string fault = check(p, what); !fault.empty()) {
            return fault;
        }
    }
    return {};
}

} // namespace

LoadResult<LevelBuilder::Report> LevelBuilder::Build(const std::shared_ptr<const LevelData>& level,
                                                      WorldSystems& systems, const std::string& fileName,
                                                      const fs::path& cacheDir, const std::string& cacheKey) {
    using Result = LoadResult<Report>;
    // Shared by navigation and scene, so both are made from the same solids.
    const std::vector<LevelData::Solid> solids = level->Solids();
    Report report;

    // Without a folder or a key the path stays empty, and the cache is neither read nor written.
    const fs::path cacheFile = cacheDir.empty() || cacheKey.empty() ? fs::path() : cacheDir / (cacheKey + ".navmesh");
    std::unique_ptr<engine::NavMesh> mesh = cacheFile.empty() ? nullptr : LoadCached(cacheFile);
    // The door count is the one property of a cached mesh compared here: with another count, door
    // indices would not match the volumes. Other changes to solids, doors, agent or markers have
    // to show in `cacheKey`, or the old mesh is used.
    if (mesh && mesh->volumeCount() != static_cast<int>(level->doors.size())) {
        mesh.reset();
    }
    report.navFromCache = mesh != nullptr;
    if (!mesh) {
        engine::NavBuildSettings settings;
        settings.agentRadius = level->agent.radius;
        settings.agentHeight = level->agent.height;
        settings.agentClimb = level->agent.climb;
        settings.agentSlope = level->agent.slope;
        std::string error;
        mesh = engine::NavMesh::Build(NavGeometry(*level, solids), settings, error);
        if (!mesh) {
            // Leaves the systems with no mesh rather than with one set earlier.
            systems.SetNavMesh(nullptr);
            return Result::Fail(fileName + ": cannot build the navigation mesh (" + error + ")");
        }
        // Roofs and sealed rooms are walkable to Recast but out of everybody's reach.
        std::vector<glm::vec3> seeds = {level->playerStart, level->allyManager};
        seeds.insert(seeds.end(), level->botSpawnPoints.begin(), level->botSpawnPoints.end());
        seeds.insert(seeds.end(), level->coinSpawnPoints.begin(), level->coinSpawnPoints.end());
        // Runs before the save, so a cached mesh is already trimmed. The result depends on the
        // start, ally, bot and coin points, not on geometry alone.
        mesh->KeepReachableFrom(seeds);
        if (!cacheFile.empty()) {
            SaveCache(cacheFile, *mesh);
        }
    }
    // Checked for a cached mesh as well as for a new one.
    if (std::string fault = CheckMarkers(*level, *mesh); !fault.empty()) {
        systems.SetNavMesh(nullptr);
        return Result::Fail(fileName + ": " + fault);
    }
    // Read before the move below, which leaves `mesh` null.
    report.navPolygons = mesh->polygonCount();
    report.walkableArea = mesh->walkableArea();
    systems.SetNavMesh(std::move(mesh));

    SceneObject& root = engine::CreateObject(level->name);
    root.AddComponent<LevelInfo>().data = level;
    auto& lighting = root.AddComponent<engine::SceneLighting>();
    lighting.ambient = level->ambient;
    lighting.fogColor = level->fog.color;
    lighting.fogStart = level->fog.start;
    lighting.fogEnd = level->fog.end;

    AddSolids(solids, engine::CreateObject("Geometry", &root.transform()).transform());
    SceneObject& lights = engine::CreateObject("Lights", &root.transform());
    for (const LevelData::Light& l : level->lights) {
        auto& light = Marker("Light", l.position, lights.transform()).AddComponent<engine::PointLight>();
        light.color = l.color;
        light.range = l.range;
        light.intensity = l.intensity;
    }
    AddDoors(*level, engine::CreateObject("Doors", &root.transform()).transform());
    AddMarkers(*level, engine::CreateObject("Markers", &root.transform()).transform());
    return Result::Ok(report);
}
