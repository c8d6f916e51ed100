#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/state/FastSingleton.h"

namespace engine {
class Button;
}
class DifficultItemUI;

// The difficulty panel of the second chain: the second item (Normal) chosen at start, and Play.
class SelectDifficultPanel : public FastSingleton<SelectDifficultPanel> {
public:
    engine::Ref<engine::Button> playBtn;
    std::vector<engine::Ref<DifficultItemUI>> listDifficultBtn;

    void Start() override;

    void DeselectAll();
    void Play();
};
