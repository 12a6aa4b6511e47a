#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/KVBehaviour.h"

namespace Kelvora {

class Hero;
class Hostage;
class Step;
class UnitCharacter;

/// One level's scene content: a chain of steps played in order. When a step's last enemy dies the
/// avatar jumps to the next step and the surviving heroes follow; after the last step the map hands
/// over to its hostage (the first active one under it), or wins 1 s later when it holds none.
/// Also answers the units' target queries over the current step's enemies and the field's heroes.
class Map : public KVBehaviour {
    ENGINE_COMPONENT(Map)
public:
    int stepCount = 0;
    std::vector<engine::Handle<Step>> steps;
    engine::Handle<Step> currentStep;

    void ActivateFirstStep();
    /// Ignored outside play and within 1 s of the previous call; advances or ends the map.
    void NextStep();
    void RefreshEnemyTargets();
    bool canCallNextStep() const { return _canCallNextStep; }
    Hostage* hostage() const { return _hostage.get(); }

    // Target queries. Distances are straight-line from `fromPos`; a unit 9999 or more away is never
    // "closest"; on equal distances the earlier unit in the list wins. None of them changes a list.
    UnitCharacter* FindRandomEnemy(const UnitCharacter* ignoredEnemy);
    UnitCharacter* FindRandomHero(const UnitCharacter* ignoredEnemy);
    UnitCharacter* FindRandomEnemyExcept(const std::vector<UnitCharacter*>& ignoredEnemies);
    UnitCharacter* FindRandomHeroExcept(const std::vector<UnitCharacter*>& ignoredEnemies);
    UnitCharacter* FindClosestEnemy(const engine::Vec3& fromPos, const UnitCharacter* ignoredEnemy);
    UnitCharacter* FindClosestHero(const engine::Vec3& fromPos, const UnitCharacter* ignoredEnemy);
    UnitCharacter* FindClosestEnemyExcept(const engine::Vec3& fromPos, const std::vector<UnitCharacter*>& ignoredEnemies);
    UnitCharacter* FindClosestHeroExcept(const engine::Vec3& fromPos, const std::vector<UnitCharacter*>& ignoredEnemies);
    std::vector<UnitCharacter*> FindRandomEnemies(int nbOfEnemies, const UnitCharacter* ignoredEnemy);
    std::vector<UnitCharacter*> FindRandomHeroes(int nbOfEnemies, const UnitCharacter* ignoredEnemy);
    std::vector<UnitCharacter*> FindClosestEnemies(const engine::Vec3& fromPos, int nbOfEnemies, const UnitCharacter* ignoredEnemy);
    std::vector<UnitCharacter*> FindClosestHeroes(const engine::Vec3& fromPos, int nbOfEnemies, const UnitCharacter* ignoredEnemy);

protected:
    void onCreate() override;
    void onStart() override;

private:
    std::vector<UnitCharacter*> StepEnemies() const;
    std::vector<UnitCharacter*> FieldHeroes() const;
    static bool IsIgnored(const std::vector<UnitCharacter*>& enemies, const UnitCharacter* enemy);
    bool _canCallNextStep = true;
    engine::Handle<Hostage> _hostage;
};

} // namespace Kelvora
