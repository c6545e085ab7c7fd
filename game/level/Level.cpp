/*
 * Sets up and clears what one play needs around a level: an instance of the background template,
 * the links to its road and force zones, and the lists of pickup items. GenerateBackground makes
 * the instance first, since the road, the items and the zones are all found in it or placed around
 * it. Objects are held as engine::Ref and looked up again at each use, with a null result skipped.
 */
#include "game/level/Level.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/softbody/ForceZone.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/RoutineExtention.h"
#include "game/app/SceneObjectExtention.h"
#include "game/level/LevelManager.h"
#include "game/props/Coin.h"
#include "game/props/ItemFactory.h"
#include "game/props/PickupItem.h"

namespace game {

void Level::GenerateBackground() {
    LevelManager& manager = App().Manager().Level();
    engine::SceneObject& container = manager.Background();
    engine::SceneObject* background =
        GetScene().Instantiate(_backgroundData.source, &container, _backgroundData.position,
                               engine::QuaternionFromEuler(_backgroundData.rotation));
    _backgournd = background;

    engine::SceneObject* road = background->Find(ROAD_PATH);
    _roadTransform = road;
    // A background without a road is logged but still used: the items and force zones below are
    // handled all the same.
    if (!road) {
        engine::LogError("Level {}: background '{}' has no road at {}", Owner().Name(),
                         _backgroundData.source.name, ROAD_PATH);
    } else {
        // The collider joins the soft-body world once the whole background exists.
        engine::Ref<engine::SceneObject> roadRef = road;
        // The routine looks the road up again when it runs, so if the background is gone by the
        // end of the frame, no collider is added.
        manager.StartRoutine(RoutineExtention::Then(engine::WaitForEndOfFrame{}, [roadRef] {
            if (engine::SceneObject* r = roadRef.Get())
                r->AddComponent<engine::SoftBodyCollider>()->thickness = ROAD_COLLIDER_THICKNESS;
        }));
    }

    // Comes before the search for the force holder, which leaves the method when it finds none;
    // such a background still gets its items.
    if (!_itemSpawns.empty())
        App().Manager().ItemFactory().Generate(_itemSpawns, *background, *this);

    engine::SceneObject* forces = SceneObjectExtention::FindObject(background, EXTERNAL_FORCE);
    if (!forces) {
        engine::LogError("Level {}: background '{}' has no {}", Owner().Name(),
                         _backgroundData.source.name, EXTERNAL_FORCE);
        return;
    }
    engine::SoftBodySolver* solver = manager.PlayerSolver();
    const auto zones = forces->GetComponentsInChildren<engine::ForceZone>(true);
    if (!solver && !zones.empty())
        engine::LogWarning("Level {}: no player solver to bind {} force zones to", Owner().Name(),
                           zones.size());
    for (engine::ForceZone* zone : zones) {
        // A zone that is already running picks up its new solver list when enabled again.
        const bool running = zone->IsActiveAndEnabled();
        if (running) zone->SetEnabled(false);
        // Replaces the whole list with one entry, so binding again does not pile up solvers.
        // Without a player solver that entry is an empty reference.
        zone->affectedSolvers.assign(1, engine::Ref<engine::SoftBodySolver>(solver));
        if (running) zone->SetEnabled(true);
        // Activated only after the solver is set, so a zone that was inactive starts with its list
        // already filled.
        zone->Owner().SetActive(true);
    }
}

// Clears both references even if the instance is already gone, so a second call finds nothing to
// destroy.
void Level::RemoveBackground() {
    if (engine::SceneObject* background = _backgournd.Get()) GetScene().Destroy(background);
    _backgournd = nullptr;
    _roadTransform = nullptr;
}

void Level::RemovePickupItems() {
    for (auto& item : _items) {
        if (PickupItem* i = item.Get()) {
            i->Reset();
            // Calls the factory directly, because RemovePickupItem erases from the list this loop
            // is walking.
            App().Manager().ItemFactory().Remove(i);
        }
    }
    _items.clear();
    _coins.clear();
}

void Level::RemovePickupItem(PickupItem* item) {
    if (!item) throw std::invalid_argument("Level::RemovePickupItem: null item");
    App().Manager().ItemFactory().Remove(item);
    std::erase_if(_items, [item](const engine::Ref<PickupItem>& i) { return i.Get() == item; });
    if (typeid(*item) == typeid(Coin))
        std::erase_if(_coins, [item](const engine::Ref<Coin>& c) { return c.Get() == item; });
}

// The first match in file order wins where hints overlap. The end is left out, so with hints 0 to
// 10 and 10 to 20, z = 10 takes the second.
float Level::HintAt(float z) const {
    for (const AutoplayHint& h : _hints)
        if (z >= h.fromZ && z < h.toZ) return h.drag;
    return 0;
}

// Leaving out the start lets successive steps share an end: a shot at 5 is reported for 0 to 5 but
// not again for 5 to 9. Standing still or moving back gives false.
bool Level::ShotBetween(float fromZ, float toZ) const {
    for (const AutoplayShot& shot : _shots)
        if (shot.z > fromZ && shot.z <= toZ) return true;
    return false;
}

// A coin goes into both lists, any other item into the first alone. Listing the same item twice is
// not prevented.
void Level::AddPickupItem(PickupItem* item) {
    if (!item) throw std::invalid_argument("Level::AddPickupItem: null item");
    _items.emplace_back(item);
    if (auto* coin = dynamic_cast<Coin*>(item)) _coins.emplace_back(coin);
}

}  // namespace game
