#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class SnapScrollList;
} // namespace engine
struct ListPlayerSO;
class CharacterStasUI;
class SelectCharItem;

// The character screen: the roster's portraits in a list, the centred one's levels below, and Next,
// which stores the centred character and opens the stage set-up panel.
class SelectCharacterScreen : public engine::Component {
public:
    const ListPlayerSO* allPlayer = nullptr;
    std::vector<engine::Ref<SelectCharItem>> selectCharItems;
    engine::Ref<engine::SnapScrollList> snapList;
    // The items' backgrounds: the centred one shows selectedSprite.
    std::string selectedSprite;
    std::string unselectedSprite;
    engine::Ref<engine::Button> nextBtn;
    engine::Ref<CharacterStasUI> stasUI;

    void Awake() override;
    void Update() override;

    void OnNextBtnClick();
    // The character events of `charId`; an id without events sends nothing.
    static void LogSelectChar(int charId);
    // The event word of a character id, empty for none.
    static std::string_view CharWord(int charId);
};
