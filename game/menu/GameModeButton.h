#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/state/GameMode.h"

namespace engine {
class Button;
class Image;
class Label;
} // namespace engine

// One mode of the mode panel: a tap selects it; its optional info button shows the info panel for
// five seconds; its optional high-score group shows the best score, hidden while there is none.
class GameModeButton : public engine::Component {
public:
    static constexpr float INFO_SECONDS = 5.0f;

    GameMode gameMode = GameMode::SURVIVAL;
    engine::Ref<engine::Image> backgroundImg;
    engine::Ref<engine::Label> txtMode;
    std::string mode_selected;
    std::string mode_unselected;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Button> infoBtn;
    engine::Ref<engine::SceneObject> infoPanel;
    engine::Ref<engine::Label> txtHighScore;
    engine::Ref<engine::SceneObject> highscoreGroup;

    void Start() override;

    void SelectMode();
    void DeSelect();
    void OnButtonClick();
    void OnInfoBtnClick();
    void HideInfo();

private:
    void Tint(const glm::vec4& colour);
};
