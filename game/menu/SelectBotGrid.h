#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

struct ListBotSO;
class SelectBotBtn;

// The nextbot grid of the stage set-up panel: one button per monster of the roster and a last
// one for a random monster. A tap stores the monster (-1 for the random button). When built, it
// highlights the monster the next Play will use: the stored one, or the random button for -1.
class SelectBotGrid : public engine::Component {
public:
    // Makes one grid button under `parent`; the copy carries a SelectBotBtn.
    std::function<SelectBotBtn&(engine::SceneObject& parent)> selectBotBtnTemplate;
    const ListBotSO* allBot = nullptr;
    engine::Ref<engine::SceneObject> gridParentTransform;
    std::vector<engine::Ref<SelectBotBtn>> listBtns;
    std::string randomSprite;

    void Start() override;

    void InitData();
    void SelectBot(int index);
    void DeselectAll();
    // The button of the random monster: the last.
    int RandomIndex() const { return static_cast<int>(listBtns.size()) - 1; }
};
