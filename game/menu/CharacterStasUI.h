#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}
struct PlayerConfig;

// A character's three levels (stamina, speed, health) as rows of pips, the first `level` on.
class CharacterStasUI : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> staminaStas;
    std::vector<engine::Ref<engine::Image>> speedStas;
    std::vector<engine::Ref<engine::Image>> healthStas;
    std::string onSprite;
    std::string offSprite;

    void SetData(const PlayerConfig& playerConfig);
    void DisableAll();
};
