/*
 * Holds the choices for the coming round in memory and keeps the high score and one-time flags in
 * the shared settings store. The selectors and resets touch members only, while the setters for
 * stored values save at once. Flags are written as 1 and never cleared here.
 */
#include "game/state/GameData.h"

#include "engine/store/SettingsStore.h"

#include <string_view>

namespace {

constexpr std::string_view KEY_HIGH_SCORE = "HighScore";
constexpr std::string_view KEY_FIRST_TIME_ENTER = "FirstTimeEnter";
constexpr std::string_view KEY_FIRST_TIME_NEAR_BOT = "FirstTimeNearBot";
constexpr std::string_view KEY_SPEEDY = "Speedy";
constexpr std::string_view KEY_HEALTH = "Health";
constexpr std::string_view KEY_FREE_SPEED = "FREE_SPEED";
constexpr std::string_view KEY_FREE_HEALTH = "FREE_Health";

int Read(std::string_view key) {
    // A missing key reads as 0. The "first time" and "free" queries therefore test for 0 and start
    // out true, while the "has used" queries test for 1 and start out false.
    return engine::SettingsStore::Shared().GetInt(key, 0);
}

void StoreOne(std::string_view key) {
    engine::SettingsStore& store = engine::SettingsStore::Shared();
    store.SetInt(key, 1);
    store.Save(); // a failed save is logged by the store and retried with the next one
}

} // namespace

void GameData::SelectGameMode(::GameMode mode) {
    // The member GameMode hides the enum of the same name inside the class, hence the leading ::
    // wherever the type is meant.
    GameMode = mode;
}
void GameData::SelectBot(int id) {
    botId = id;
}
void GameData::SelectDifficult(GameDifficult value) {
    difficult = value;
}
void GameData::SelectMap(int id) {
    mapId = id;
}
void GameData::StartGame() {
    // Only the coin count restarts; the chosen mode, map, bot and difficulty carry over into the
    // round.
    NumCoinCollected = 0;
}

void GameData::ResetSelections() {
    GameMode = ::GameMode::SURVIVAL;
    mapId = 0;
    botId = 0;
    charId = 0;
    NumCoinCollected = 0;
    difficult = GameDifficult::EASY;
}

int GameData::GetHighScore() {
    return Read(KEY_HIGH_SCORE);
}
void GameData::SetHighScore(int score) {
    engine::SettingsStore& store = engine::SettingsStore::Shared();
    // Stored without comparing it to the old score, so a lower value replaces a higher one; a
    // caller wanting the maximum must check GetHighScore first.
    store.SetInt(KEY_HIGH_SCORE, score);
    store.Save();
}

bool GameData::IsFirstTimeEnter() {
    return Read(KEY_FIRST_TIME_ENTER) == 0;
}
void GameData::CompleteFirstTimeEnter() {
    StoreOne(KEY_FIRST_TIME_ENTER);
}
bool GameData::IsFirstTimeNearBot() {
    return false;
}
void GameData::CompleteFirstTimeNearBot() {
    StoreOne(KEY_FIRST_TIME_NEAR_BOT);
}

bool GameData::HasUseSpeedy() {
    return Read(KEY_SPEEDY) == 1;
}
void GameData::UseSpeedy() {
    StoreOne(KEY_SPEEDY);
}
bool GameData::HasUseHealth() {
    return Read(KEY_HEALTH) == 1;
}
void GameData::UseHealth() {
    StoreOne(KEY_HEALTH);
}

bool GameData::IsFreeDoubleSpeed() {
    return Read(KEY_FREE_SPEED) == 0;
}
void GameData::UseFreeDoubleSpeed() {
    StoreOne(KEY_FREE_SPEED);
}
bool GameData::IsFreeHealth() {
    return Read(KEY_FREE_HEALTH) == 0;
}
void GameData::UseFreeHealth() {
    StoreOne(KEY_FREE_HEALTH);
}
