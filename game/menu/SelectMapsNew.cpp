/*
 * Steps through the maps and keeps the preview, the name and GameData::mapId in line with
 * selectedMap. The step methods only move the index, so a call to SelectMap has to follow to show
 * and store it. Awake applies the remote default, and Start then selects whatever index resulted.
 */
#include "game/menu/SelectMapsNew.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/menu/UIFlowManager.h"
#include "game/services/CoreAnalytic.h"
#include "game/services/RemoteConfigSDK.h"
#include "game/state/GameData.h"

using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;
using Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK;

void SelectMapsNew::Awake() {
    if (engine::Button* b = leftBtn.get()) {
        b->onClick.Subscribe([this] { OnLeftBtnClick(); });
    }
    if (engine::Button* b = rightBtn.get()) {
        b->onClick.Subscribe([this] { OnRightBtnClick(); });
    }
    if (engine::Button* b = startBtn.get()) {
        b->onClick.Subscribe([this] { OnStartBtnClick(); });
    }
    const RemoteConfigSDK* remote = RemoteConfigSDK::instance();
    // Without a remote config the default is 0, which takes neither branch and leaves selectedMap
    // as it was.
    const int defaultMapId = remote ? remote->remoteConfigData.defaultMapId : 0;
    if (defaultMapId == 1) {
        StepRight();
        SelectMap(selectedMap);
    } else if (defaultMapId == 2) {
        // From index 0 a left step wraps to the last map, which is index 2 when there are three.
        StepLeft();
        SelectMap(selectedMap);
    }
}

void SelectMapsNew::Start() {
    SelectMap(selectedMap);
}

void SelectMapsNew::StepRight() {
    const int count = static_cast<int>(mapSprites.size());
    // With three maps 0 goes to 1 and 2 wraps to 0; an empty list gives 0.
    selectedMap = count > 0 && selectedMap + 1 < count ? selectedMap + 1 : 0;
}

void SelectMapsNew::StepLeft() {
    const int count = static_cast<int>(mapSprites.size());
    // With three maps 2 goes to 1 and 0 wraps to 2; an empty list gives 0 rather than -1.
    selectedMap = selectedMap - 1 >= 0 ? selectedMap - 1 : (count > 0 ? count - 1 : 0);
}

// Picture and name are checked against their own lists, so a shorter name list leaves the old name
// in place instead of reading past its end.
void SelectMapsNew::SelectMap(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (engine::Image* preview = mapPreviewImage.get(); preview && index >= 0 && i < mapSprites.size()) {
        preview->sprite = mapSprites[i];
    }
    if (engine::Label* name = txtMapName.get(); name && index >= 0 && i < mapNames.size()) {
        name->text = mapNames[i];
    }
    GameData::mapId = index;
}

void SelectMapsNew::OnRightBtnClick() {
    StepRight();
    SelectMap(selectedMap);
    SimpleSoundManager::PlayClickSelect();
    LogChangeMapEvent(selectedMap);
}

void SelectMapsNew::OnLeftBtnClick() {
    StepLeft();
    SelectMap(selectedMap);
    SimpleSoundManager::PlayClickSelect();
}

void SelectMapsNew::OnStartBtnClick() {
    if (engine::Button* b = startBtn.get()) {
        // Turned off before Play is requested, so a second tap cannot request it again.
        b->interactable = false;
    }
    SimpleSoundManager::PlayBtnClick();
    if (UIFlowManager* flow = UIFlowManager::instance.get()) {
        flow->Play();
    }
}

// The words follow map-id order: map 1 sends "first_view_map_backroom" and "view_map_backroom". An
// id outside 0 to 2 sends nothing.
void SelectMapsNew::LogChangeMapEvent(int map) {
    static constexpr const char* WORDS[] = {"nextbot_school", "backroom", "monster_school"};
    if (map < 0 || map >= static_cast<int>(std::size(WORDS))) {
        return;
    }
    CoreAnalytic::LogEvent(true, std::string("first_view_map_") + WORDS[map]);
    CoreAnalytic::LogEvent(false, std::string("view_map_") + WORDS[map]);
}
