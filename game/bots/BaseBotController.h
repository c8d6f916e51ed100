#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/state/BotConfig.h"

namespace engine {
class NavAgent;
class SceneObject;
class SphereCollider;
} // namespace engine

class BaseBotState;
class ChasingState;
class IDieable;
class IPlayer;
class IdleState;
class PaetronState;
class PrepareNextAttack;
class TryingReachPlayerState;
struct ListBotSO;

// The brain of one nextbot: five states (idle, patrol, chase, the pause after a strike, the run
// to the player), its navigation agent, the line-of-sight test on a noticed target, the pursuit,
// the strikes and the patrol points. The detection sensor and the hit box call in through
// SetCurrTarget, LooseTarget, AttackPlayer and AttackPlayerAlly. Needs a NavAgent on its object.
class BaseBotController : public engine::Component {
public:
    // Nothing beyond this reaches a ray: a target farther away is never seen.
    static constexpr float SIGHT_DISTANCE = 100.0f;
    // The ray leaves from this height above the nextbot's feet.
    static constexpr float EYE_HEIGHT = 0.5f;
    // How far from a patrol point the mesh is searched.
    static constexpr float NAV_SEARCH_RADIUS = 5.0f;

    BaseBotController();
    ~BaseBotController() override;

    BaseBotState* currBotState = nullptr;
    engine::Ref<engine::NavAgent> agent;
    // A patrol or a run counts as arrived at this remaining path distance.
    float distanceTolerance = 0.5f;
    float originPaetronRadius = 30.0f;
    float currPaetronRadius = 30.0f;
    // The runner noticed or chased; null when none. Read it through Target(), which drops a gone one.
    IDieable* currTarget = nullptr;
    // Already sent across the player's path since the interception clock was last reset.
    bool hasChoosePointCrossPlayer = false;
    engine::Ref<engine::SphereCollider> detectPlayerSensor;
    // The record in force: the template's own until the set-up applies the roster's.
    const BotConfig* botConfig = nullptr;
    // The roster; the shared tuning's when left null.
    const ListBotSO* allBots = nullptr;
    // Set by the spawner before the set-up runs.
    bool isRandomBot = false;

    // The set-up: starts idle, then applies the selected monster's record (fixing a random pick
    // of the menu for the whole round).
    void Start() override;
    void Update() override;

    // Exit, enter and the trace, in the order the states rely on; nothing when already current.
    virtual void ChangeState(BaseBotState* newState);
    virtual void ChangeToPaetron();
    virtual void SetNormalSpeed();
    virtual void SetRunSpeed();
    virtual void ChangeToIdle();
    virtual void ChangeToTryingReachPlayer();
    // Stops the agent where it stands; repeated while cooling down it only stops it again.
    void ChangeToPrepareNextAttack();
    void ChangeToChasing(IDieable& target);
    // Chases the IDieable on the object; nothing when it has none.
    void ContinueChasing(engine::SceneObject& target);

    void Stay();
    bool ReachDestination() const;
    // The agent's remaining path distance; 0 without an agent.
    float RemainingDistance() const;
    // One frame of pursuit: gives up at lostTargetDistance or when the target dies.
    void ChaseTarget();
    // Halves the patrol radius for TimeManager::GetTimeDecreasePaetronRadius() seconds.
    void OnLooseTarget();
    // The sensor lost a runner: the target goes, unless a chase holds it.
    void LooseTarget();
    // Leaving the chase: the static noise follows the player's distance; the target goes.
    void ClearTarget();
    // Heads for where the registered player stands now.
    void SetTargetPlayer();
    void SetCurrTarget(IDieable& target);
    // The current target as the player; null for an ally or no target.
    IPlayer* GetCurrTarget() const;
    // Closer than lostTargetDistance.
    bool StillSeeTarget(const engine::SceneObject& target) const;
    // The hit box touched the player: one strike, then the pause. An object without a player on it
    // is logged ("HERE <name>") and skipped.
    void AttackPlayer(engine::SceneObject* target);
    // The hit box touched an ally: its IAlly (on the object or a parent) takes the strike, then the
    // pause. An object without one is logged ("Exception when attack <name>") and skipped.
    void AttackPlayerAlly(engine::SceneObject* target);
    // Takes the record of GameData::botId whatever the id; the roster must hold that index.
    void SetBotConfig(int id);
    void RandomSkin();
    // The player died / was revived: forwarded to BotAudioPlayer's StopSoundOnDie / PlaySoundOnRevive.
    void StopSound();
    void PlaySound();

    // Sets the agent's destination to a new patrol point, or starts the run to the player.
    void ChoosePaetronDestination();
    // The nextbot's position mirrored through the spot ahead of the player, at height 0.
    glm::vec3 CalculatePosIfNotNearestBot() const;
    // Clamped into the level, snapped to the mesh within NAV_SEARCH_RADIUS, then special areas.
    glm::vec3 GetValidPointInNavMesh(glm::vec3 position) const;
    void ResetPaetronRadius();
    // The trace line of a patrol's end: "patrol_end" with the nextbot's index.
    virtual void TracePatrolEnd(const char* reason, float seconds);

    // The current target while its object lives, else null.
    IDieable* Target() const;
    IdleState* idleState() const { return _idleState.get(); }
    PaetronState* paetronState() const { return _paetronState.get(); }
    ChasingState* chasingState() const { return _chasingState.get(); }
    PrepareNextAttack* prepareAtkState() const { return _prepareAtkState.get(); }
    TryingReachPlayerState* tryingReachPlayerState() const { return _tryingReachPlayerState.get(); }

protected:
    // The state change itself: pre-enter, exit, switch, trace, enter. False when newState was
    // already current (or null) and nothing happened.
    bool SwitchState(BaseBotState* newState);
    // The trace line of a state change, written before the new state is entered.
    virtual void TraceState(const BaseBotState& newState);

    std::unique_ptr<PaetronState> _paetronState;
    std::unique_ptr<TryingReachPlayerState> _tryingReachPlayerState;

private:
    // The line-of-sight test: the ray hits something and no wall object stands before the target.
    bool CanSee(IDieable& target) const;
    void SetTarget(IDieable* target);
    void SetDestination(glm::vec3 target);
    void SetNoise(float distance);

    std::unique_ptr<IdleState> _idleState;
    std::unique_ptr<ChasingState> _chasingState;
    std::unique_ptr<PrepareNextAttack> _prepareAtkState;
    // Tells whether currTarget still exists, when it is a component.
    engine::Ref<engine::Component> _targetLife;
    BotConfig _templateConfig;
};
