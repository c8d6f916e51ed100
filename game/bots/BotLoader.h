#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

// Puts the selected monster's picture and mask on the material every nextbot shares, so the whole
// level shows that monster.
class BotLoader : public engine::Component {
public:
    // One per roster entry, in roster order.
    std::vector<std::shared_ptr<const engine::Texture>> botSprites;
    std::vector<std::shared_ptr<const engine::Texture>> botMasks;
    // The nextbots' shared material.
    std::shared_ptr<engine::Material> material;

    static constexpr const char* MAIN_TEX = "_MainTex";
    static constexpr const char* MASK_TEX = "_MaskTex";

    // With the menu's random monster (botId -1) the textures wait until the first nextbot's set-up
    // has fixed botId; they are applied in the first frame after that.
    void Start() override;
    void Update() override;

    // True once the textures are on the material.
    bool applied() const { return _applied; }

private:
    void Apply(int botId);

    bool _applied = false;
};
