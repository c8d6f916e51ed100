/*
 * Reports a level load through CoreAnalytic as pairs of events, one logged on each load and one
 * meant for the first time only. The scene-wide pair goes first, then the pair for the current
 * map, so GameData::mapId must be set before Start runs.
 */
#include "game/services/MapEventLogger.h"

#include "game/services/ConstString.h"
#include "game/services/CoreAnalytic.h"
#include "game/state/GameData.h"

using DefaultNamespace::ConstString;
using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;

void MapEventLogger::Start() {
    CoreAnalytic::LogEvent(true, ConstString::first_gamescene_loaded);
    // The repeating event needs a different name from its first-time partner, because this form
    // stores its name as well and would cancel the other.
    CoreAnalytic::LogEvent(false, ConstString::gamescene_loaded);
    switch (GameData::mapId) {
    case 0:
        CoreAnalytic::LogEvent(false, ConstString::map_nextbot_school_loaded);
        CoreAnalytic::LogEvent(true, ConstString::first_map_nextbot_school_loaded);
        break;
    case 1:
        CoreAnalytic::LogEvent(false, ConstString::map_backdoor_loaded);
        CoreAnalytic::LogEvent(true, ConstString::first_map_backdoor_loaded);
        break;
    case 2:
        CoreAnalytic::LogEvent(false, ConstString::map_monster_school_loaded);
        CoreAnalytic::LogEvent(true, ConstString::first_map_monster_school_loaded);
        break;
    // Another map id logs just the scene-wide pair.
    default:
        break;
    }
}
