/*
 * Runs a nextbot as a state machine: each frame the current state acts first, then a held target
 * that comes into sight turns any other state into a chase. The states call back into the
 * controller for destinations, pursuit and further changes, and all changes pass through
 * SwitchState. The target is an interface pointer paired with a reference that tells whether its
 * object still lives, so reads go through Target(). Start has to create the states before a change
 * can take effect, since a null state is ignored. Speeds, ranges and damage come from botConfig,
 * which the roster's record replaces during set-up.
 */
#include "game/bots/BaseBotController.h"

#include <charconv>
#include <glm/geometric.hpp>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeName.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/bots/BotAudioPlayer.h"
#include "game/bots/ChasingState.h"
#include "game/bots/IdleState.h"
#include "game/bots/MapObjectManager.h"
#include "game/bots/PaetronState.h"
#include "game/bots/PrepareNextAttack.h"
#include "game/bots/TimeManager.h"
#include "game/bots/TryingReachPlayerState.h"
#include "game/hud/NoiseFX.h"
#include "game/level/MapConfig.h"
#include "game/round/GameUIController.h"
#include "game/state/GameAssets.h"
#include "game/state/GameData.h"
#include "game/state/GameTags.h"
#include "game/state/IAlly.h"
#include "game/state/IPlayer.h"
#include "game/state/ListBotSO.h"
#include "game/state/TuningAssets.h"

namespace {

// Gives the shortest text that reads back as the same float, so 12.5f becomes "12.5". to_chars
// writes no terminator, hence the explicit end pointer.
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

float DistanceBetween(const engine::SceneObject& a, const engine::SceneObject& b) {
    return glm::distance(a.transform().position(), b.transform().position());
}

} // namespace

// The speed setters and range tests read botConfig without a null check, so it points at the
// template from construction on.
BaseBotController::BaseBotController() : botConfig(&_templateConfig) {}

// Defined here, where the state classes are complete; the header only declares them, and
// unique_ptr needs the full type to delete one.
BaseBotController::~BaseBotController() = default;

void BaseBotController::Start() {
    // Fetched before the first state change, because ChangeToIdle also sets the agent's speed.
    agent = sceneObject().GetComponent<engine::NavAgent>();
    _idleState = std::make_unique<IdleState>(*this);
    _paetronState = std::make_unique<PaetronState>(*this);
    _chasingState = std::make_unique<ChasingState>(*this);
    _prepareAtkState = std::make_unique<PrepareNextAttack>(*this);
    _tryingReachPlayerState = std::make_unique<TryingReachPlayerState>(*this);
    // Idle starts with the template's speed; SetBotConfig sets the speed again once the roster's
    // record is in force.
    ChangeToIdle();
    if (isRandomBot) {
        RandomSkin();
        return;
    }
    if (GameData::botId == -1) {
        // The menu's random monster: the first nextbot picks it for the whole round.
        const ListBotSO* roster =
            allBots ? allBots : (TuningAssets::Shared() ? &TuningAssets::Shared()->listBotSO() : nullptr);
        const int size = roster ? static_cast<int>(roster->listBots.size()) : 0;
        GameData::botId = engine::Random::Range(0, size);
    }
    SetBotConfig(GameData::botId);
}

void BaseBotController::Update() {
    if (!currBotState) {
        return;
    }
    currBotState->OnUpdateState();
    // Read after the state's update, which may itself have changed or dropped the target.
    IDieable* target = Target();
    // A running chase does its own distance test in ChaseTarget. Every other state, the pause
    // after a strike included, can be cut short by the sight test below.
    if (!target || currBotState == _chasingState.get()) {
        return;
    }
    if (CanSee(*target)) {
        ChangeToChasing(*target);
    }
}

bool BaseBotController::CanSee(IDieable& target) const {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!physics) {
        return false;
    }
    // Only the ray's start is raised by EYE_HEIGHT. Its direction stays feet to feet, so the ray
    // runs parallel to that line and does not dip towards the target's feet.
    const glm::vec3 from = transform().position();
    const glm::vec3 to = target.GetSceneObject().transform().position();
    const float targetDistance = glm::distance(from, to);
    // Any hit at all, and no wall object standing nearer than the target. The wall object's own
    // position decides, not where the ray meets it; the first such wall settles it.
    bool blocked = false;
    const std::size_t hits = physics->RaycastEach(from + glm::vec3(0.0f, EYE_HEIGHT, 0.0f), to - from, SIGHT_DISTANCE,
                                                  [&](const engine::RaycastHit& hit) {
                                                      // With the target 10 away, a wall object positioned
                                                      // at 6 blocks the view. One positioned at 12 does
                                                      // not, even if the ray meets its near face at 8. The
                                                      // flag is rewritten for each hit, so the walk has to
                                                      // end at the first true or a later hit would clear
                                                      // it.
                                                      blocked = hit.sceneObject &&
                                                                hit.sceneObject->CompareTag(GameTags::TAG_WALL) &&
                                                                glm::distance(from, hit.sceneObject->transform().position()) <
                                                                    targetDistance;
                                                      return !blocked;
                                                  });
    return hits > 0 && !blocked;
}

void BaseBotController::ChangeState(BaseBotState* newState) {
    SwitchState(newState);
}

// The new state's pre-enter hook runs while the old state is still current, and the old one's exit
// hook follows. The pointer moves before OnEnterState, so a state that changes again while being
// entered exits properly as the current one. Tracing before entry keeps such nested changes in
// order in the log.
bool BaseBotController::SwitchState(BaseBotState* newState) {
    if (!newState || newState == currBotState) {
        return false;
    }
    newState->OnPreEnterState();
    if (currBotState) {
        currBotState->OnExitState();
    }
    currBotState = newState;
    TraceState(*newState);
    newState->OnEnterState();
    return true;
}

void BaseBotController::TraceState(const BaseBotState& newState) {
    // Stays -1 when there is no object manager to look the bot up in.
    int index = -1;
    if (const MapObjectManager* objects = MapObjectManager::instance.get()) {
        index = objects->IndexOf(this);
    }
    // typeid on a reference to a polymorphic class names the concrete state, not BaseBotState.
    engine::Trace::Event("bot_state", {{"bot", index}, {"state", engine::DemangledName(typeid(newState))}});
}

// The speed is set even when patrol was already current and ChangeState did nothing. The other
// ChangeTo methods follow the same pattern, so calling one again still renews its speed or stop.
void BaseBotController::ChangeToPaetron() {
    ChangeState(_paetronState.get());
    SetNormalSpeed();
}

void BaseBotController::SetNormalSpeed() {
    if (engine::NavAgent* a = agent.get()) {
        a->speed = botConfig->normalSpeed;
    }
}

void BaseBotController::SetRunSpeed() {
    if (engine::NavAgent* a = agent.get()) {
        a->speed = botConfig->chasingSpeed;
    }
}

void BaseBotController::ChangeToIdle() {
    ChangeState(_idleState.get());
    SetNormalSpeed();
}

void BaseBotController::ChangeToTryingReachPlayer() {
    ChangeState(_tryingReachPlayerState.get());
    SetNormalSpeed();
}

void BaseBotController::ChangeToPrepareNextAttack() {
    ChangeState(_prepareAtkState.get());
    Stay();
}

void BaseBotController::ChangeToChasing(IDieable& target) {
    // Stored before the switch so the state hooks run with the new target in place. During a chase
    // the switch does nothing, and this line alone redirects the pursuit.
    SetTarget(&target);
    ChangeState(_chasingState.get());
    SetRunSpeed();
}

void BaseBotController::ContinueChasing(engine::SceneObject& target) {
    IDieable* runner = target.GetComponent<IDieable>();
    if (!runner) {
        return;
    }
    ChangeToChasing(*runner);
}

void BaseBotController::Stay() {
    // A destination at the bot's own position leaves no path to walk, which stops the agent
    // without disabling it.
    SetDestination(transform().position());
}

bool BaseBotController::ReachDestination() const {
    const engine::NavAgent* a = agent.get();
    // Without an agent this is false, while RemainingDistance gives 0. Comparing that 0 with the
    // tolerance would wrongly read as an arrival, so use this method for the test. At the default
    // 0.5, exactly 0.5 left counts as arrived.
    return a && a->remainingDistance() <= distanceTolerance;
}

float BaseBotController::RemainingDistance() const {
    const engine::NavAgent* a = agent.get();
    return a ? a->remainingDistance() : 0.0f;
}

void BaseBotController::ChaseTarget() {
    IDieable* target = Target();
    if (!target) {
        // Its object went away: as good as lost.
        OnLooseTarget();
        ChangeToIdle();
        return;
    }
    engine::SceneObject& object = target->GetSceneObject();
    const float d = DistanceBetween(sceneObject(), object);
    // The exact complement of StillSeeTarget: with a lost distance of 20, a target at 20 is lost
    // and one at 19.9 is kept.
    if (d >= botConfig->lostTargetDistance || target->IsDie()) {
        engine::Log::Info("lose target " + FloatText(d));
        // Called before the change to idle because it still needs the target to decide whether the
        // noise is reset; the state hooks may drop it.
        OnLooseTarget();
        ChangeToIdle();
        return;
    }
    // Only the player's distance drives the noise effect; chasing an ally leaves it as it was.
    if (object.CompareTag(GameTags::TAG_PLAYER)) {
        SetNoise(d);
    }
    // Renewed on every call, since the agent was given a position and not the moving object.
    SetDestination(object.transform().position());
}

void BaseBotController::OnLooseTarget() {
    if (IDieable* target = Target(); target && target->GetSceneObject().CompareTag(GameTags::TAG_PLAYER)) {
        SetNoise(100.0f);
    }
    // Another loss before the reset halves again: 30 becomes 15, then 7.5. The reset writes the
    // original radius back instead of doubling, so a single one restores 30. Without a clock the
    // delay is 0.
    currPaetronRadius *= 0.5f;
    const TimeManager* clock = TimeManager::instance.get();
    Invoke([this] { ResetPaetronRadius(); }, clock ? clock->GetTimeDecreasePaetronRadius() : 0.0f);
}

void BaseBotController::LooseTarget() {
    engine::Log::Info("Loose target!");
    // A chased runner may leave the sensor's range and still be followed; ChaseTarget decides when
    // that ends.
    if (currBotState != _chasingState.get()) {
        SetTarget(nullptr);
    }
}

void BaseBotController::ClearTarget() {
    // Used when there is no target left to measure, so the noise goes quiet in that case too.
    float d = 100.0f;
    if (IDieable* target = Target()) {
        d = DistanceBetween(sceneObject(), target->GetSceneObject());
        if (!target->GetSceneObject().CompareTag(GameTags::TAG_PLAYER)) {
            // An ally is dropped without touching the noise, which belongs to the player's
            // distance.
            SetTarget(nullptr);
            return;
        }
    }
    SetNoise(d);
    SetTarget(nullptr);
}

// Changes the agent's destination only. currTarget stays as it is, so this neither starts a chase
// nor makes the sight test run.
void BaseBotController::SetTargetPlayer() {
    if (IPlayer* player = MapObjectManager::Player()) {
        SetDestination(player->GetSceneObject().transform().position());
    }
}

void BaseBotController::SetCurrTarget(IDieable& target) {
    SetTarget(&target);
}

IPlayer* BaseBotController::GetCurrTarget() const {
    IDieable* target = Target();
    return target ? target->GetSceneObject().GetComponent<IPlayer>() : nullptr;
}

bool BaseBotController::StillSeeTarget(const engine::SceneObject& target) const {
    return DistanceBetween(sceneObject(), target) < botConfig->lostTargetDistance;
}

void BaseBotController::AttackPlayer(engine::SceneObject* target) {
    if (!target) {
        return;
    }
    IPlayer* player = target->GetComponent<IPlayer>();
    if (!player) {
        // Tagged as the player without being one: no strike, no pause.
        engine::Log::Error("HERE " + target->name);
        return;
    }
    player->GetHit(botConfig->damage, sceneObject());
    ChangeToPrepareNextAttack();
}

void BaseBotController::AttackPlayerAlly(engine::SceneObject* target) {
    if (!target) {
        return;
    }
    // Searches the parents as well, unlike AttackPlayer, so an ally touched on a child object
    // still takes the strike.
    IAlly* ally = target->GetComponentInParent<IAlly>();
    if (!ally) {
        // Tagged as an ally without being one: no strike, no pause.
        engine::Log::Error("Exception when attack " + target->name);
        return;
    }
    ally->GetHit(botConfig->damage, &sceneObject());
    ChangeToPrepareNextAttack();
}

void BaseBotController::SetBotConfig(int /*id*/) {
    // Every nextbot of a round wears the selected monster, random spawns included.
    const ListBotSO* roster =
        allBots ? allBots : (TuningAssets::Shared() ? &TuningAssets::Shared()->listBotSO() : nullptr);
    const int index = GameData::botId;
    // Five records accept 0 to 4; -1, 5 or an empty slot is logged. The return comes before any
    // change, so the bot keeps its previous record, radii and sound.
    if (!roster || index < 0 || index >= static_cast<int>(roster->listBots.size()) || !roster->listBots[index]) {
        engine::Log::Error("No nextbot record " + std::to_string(index) + " for " + DisplayName());
        return;
    }
    botConfig = roster->listBots[static_cast<std::size_t>(index)];
    SetNormalSpeed();
    // Both radii are set: the first is what ResetPaetronRadius restores, the second is what patrol
    // points use. A halving still in force is overwritten.
    originPaetronRadius = currPaetronRadius = botConfig->paetronRadius;
    if (engine::SphereCollider* sensor = detectPlayerSensor.get()) {
        sensor->radius = botConfig->searchRadius;
    }
    // A record without a sound leaves the emitter's present clip in place.
    if (BotAudioPlayer* audio = sceneObject().GetComponent<BotAudioPlayer>(); audio && !botConfig->sfx.empty()) {
        audio->SetAudio(engine::AudioClip::Load(GameAssets::Path(botConfig->sfx)));
    }
}

void BaseBotController::RandomSkin() {
    SetBotConfig(GameData::botId);
}

void BaseBotController::StopSound() {
    if (BotAudioPlayer* audio = sceneObject().GetComponent<BotAudioPlayer>()) {
        audio->StopSoundOnDie();
    }
}

void BaseBotController::PlaySound() {
    if (BotAudioPlayer* audio = sceneObject().GetComponent<BotAudioPlayer>()) {
        audio->PlaySoundOnRevive();
    }
}

// Normally picks a random point around the bot. At the clock's interception moment, a bot that has
// not yet crossed the player's path either runs for the player or takes the crossing point. The
// run returns before hasChoosePointCrossPlayer is set, so it does not use up the crossing.
void BaseBotController::ChoosePaetronDestination() {
    const TimeManager* clock = TimeManager::instance.get();
    const MapObjectManager* objects = MapObjectManager::instance.get();
    const glm::vec3 here = transform().position();
    glm::vec3 p;
    if (!(clock && clock->AtMomentBotReachPlayer()) || hasChoosePointCrossPlayer) {
        glm::vec3 d = engine::Random::insideUnitSphere();
        const float length = glm::length(d);
        // A sample too close to the centre has no usable direction and would divide by almost
        // zero; the zero vector then makes the bot's own position the candidate.
        d = length > 1e-5f ? d / length : glm::vec3(0.0f);
        // The height of the direction is dropped after normalising, so the radius is an upper
        // limit on the ground distance. A direction of (0.6, 0.8, 0) with radius 30 moves the
        // point 18 along x.
        p = glm::vec3(here.x + d.x * currPaetronRadius, here.y, here.z + d.z * currPaetronRadius);
    } else {
        // The random draw is made for the nearest bot alone; when it fails, that bot takes the
        // crossing point like the rest.
        if (objects && objects->GetNearestBot() == this && engine::Random::value() < 0.5f) {
            ChangeToTryingReachPlayer();
            return;
        }
        p = CalculatePosIfNotNearestBot();
        hasChoosePointCrossPlayer = true;
    }
    const MapConfig* map = MapConfig::instance.get();
    // Half of the points, crossing points included, move to the upper floor's height. This has to
    // precede the mesh search, which starts from that height.
    if (map && map->inMultipleFloorMap && engine::Random::value() < 0.5f) {
        p.y = map->secondFloorY;
    }
    SetDestination(GetValidPointInNavMesh(p));
}

glm::vec3 BaseBotController::CalculatePosIfNotNearestBot() const {
    const glm::vec3 b = transform().position();
    const MapObjectManager* objects = MapObjectManager::instance.get();
    // Without an object manager the bot's own position serves as both inputs.
    const glm::vec3 a = objects ? objects->GetAheadPlayerPos() : b;
    const glm::vec3 mirrored = MapObjectManager::GetTargetPointIfNotNearestBot(b, a);
    return glm::vec3(mirrored.x, 0.0f, mirrored.z);
}

// Clamping comes first so the mesh search starts inside the level, and GetFinalPointInMap has the
// last word on the snapped point. A step whose map or navigation world is absent is skipped, so
// with neither the position comes back unchanged.
glm::vec3 BaseBotController::GetValidPointInNavMesh(glm::vec3 position) const {
    const MapConfig* map = MapConfig::instance.get();
    const glm::vec3 q = map ? map->ClampPositionInsideMap(position) : position;
    glm::vec3 h = q;
    if (engine::NavWorld* nav = engine::NavWorld::Current()) {
        // Not found gives q back, which the agent then refuses or snaps itself.
        h = nav->mesh().SamplePosition(q, NAV_SEARCH_RADIUS, engine::NavMesh::WALKABLE_AREA).position;
    }
    return map ? map->GetFinalPointInMap(h) : h;
}

void BaseBotController::ResetPaetronRadius() {
    currPaetronRadius = originPaetronRadius;
}

void BaseBotController::TracePatrolEnd(const char* reason, float seconds) {
    const MapObjectManager* objects = MapObjectManager::instance.get();
    engine::Trace::Event("patrol_end", {{"bot", objects ? objects->IndexOf(this) : -1},
                                        {"reason", reason},
                                        {"seconds", seconds},
                                        {"remaining", RemainingDistance()}});
}

IDieable* BaseBotController::Target() const {
    if (!currTarget) {
        return nullptr;
    }
    // The raw pointer cannot show that its object was destroyed; the reference can. A reference
    // that was set and is now empty means the target is gone. One that was never set belongs to a
    // target that is not a component, and the pointer is returned as it stands.
    if (_targetLife.wasSet() && !_targetLife) {
        return nullptr;
    }
    return currTarget;
}

// Pointer and life reference must change together, so assign currTarget only through here. The
// cast crosses from the interface to the component base and gives null when the target is null or
// not a component.
void BaseBotController::SetTarget(IDieable* target) {
    currTarget = target;
    _targetLife = dynamic_cast<engine::Component*>(target);
}

void BaseBotController::SetDestination(glm::vec3 target) {
    if (engine::NavAgent* a = agent.get()) {
        a->SetDestination(target);
    }
}

// 100 reads as no nextbot near.
void BaseBotController::SetNoise(float distance) {
    // Scenes without the game HUD or its noise effect skip this quietly.
    if (GameUIController* ui = GameUIController::instance.get()) {
        if (NoiseFX* noise = ui->noiseFX.get()) {
            noise->SetNoise(distance);
        }
    }
}
