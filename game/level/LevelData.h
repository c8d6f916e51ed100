#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

// A level as its file describes it: solid geometry, looks, and the markers the game places
// things at. Positions are feet positions in metres; +y is up.
struct LevelData {
    struct Box {
        std::string name;
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        glm::vec3 color{0.5f};
        std::string tag = "Untagged";
        std::string texture;
        float rotationY = 0.0f; // degrees about +y
    };
    // Stairs when steps > 0, else a smooth slope from the bottom centre to the top centre.
    struct Ramp {
        std::string name;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        float width = 1.0f;
        int steps = 0;
        glm::vec3 color{0.5f};
    };
    struct Light {
        glm::vec3 position{0.0f};
        glm::vec3 color{1.0f};
        float range = 10.0f;
        float intensity = 1.0f;
    };
    struct Fog {
        glm::vec3 color{0.0f};
        float start = 10.0f;
        float end = 50.0f;
    };
    struct SpecialArea {
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        glm::vec3 replacePoint{0.0f};
    };
    struct Door {
        glm::vec3 position{0.0f}; // centre of the base
        float rotationY = 0.0f;   // 0: the panel spans x, the passage runs along z
        float width = 3.0f;
        float height = 3.0f;
        float depth = 0.3f; // the panel's, and the doorway's that shuts it when stepped into
        // The walkable strip through the doorway that the shut door cuts from navigation.
        float triggerDepth = 2.0f;
        float timeClose = 1.0f;
    };
    struct Agent {
        float radius = 0.5f;
        float height = 2.0f;
        float climb = 0.9f;
        float slope = 45.0f;
    };
    // One solid piece of the level: a box, a stair step, or a slope slab.
    struct Solid {
        std::string name;
        glm::vec3 center{0.0f};
        glm::vec3 halfExtents{0.5f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 color{0.5f};
        std::string tag = "Untagged";
        std::string texture;
    };

    std::string name;
    int mapId = 0;
    Agent agent;
    glm::vec3 ambient{0.3f};
    Fog fog;
    std::vector<Light> lights;
    std::vector<Box> boxes;
    std::vector<Ramp> ramps;
    glm::vec3 playerStart{0.0f};
    float playerYaw = 0.0f;
    std::vector<glm::vec3> botSpawnPoints;
    std::vector<glm::vec3> coinSpawnPoints;
    glm::vec3 allyManager{0.0f};
    glm::vec3 bottomLeft{0.0f};
    glm::vec3 topRight{0.0f};
    std::vector<SpecialArea> specialAreas;
    std::vector<Door> doors;
    bool inMultipleFloorMap = false;
    float secondFloorY = 0.0f;

    // Boxes, then each ramp as its steps or its slab, in file order.
    std::vector<Solid> Solids() const;
};
