/*
 * Multiplies the unscaled fields into the list on every call, so the scale never compounds;
 * without a list nothing happens.
 */
#include "game/menu/SnapListScaler.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/SnapScrollList.h"
#include "game/round/ScreenScaledFont.h"

void SnapListScaler::Apply() {
    if (auto* list = sceneObject().GetComponent<engine::SnapScrollList>()) {
        const float scale = ScreenScaledFont::Scale();
        list->itemSize = itemSize * scale;
        list->spacing = spacing * scale;
    }
}
