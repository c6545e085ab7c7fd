#include "game/props/BulletCellFactory.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/ObjectPool.h"
#include "game/flow/Game.h"

namespace game {

void BulletCellFactory::Initialize(int count, engine::RigidBody* anchor,
                                   const engine::Vector3& anchorPoint) {
    RemoveAll();
    _anchor = anchor;
    _anchorPoint = anchorPoint;
    for (int i = 0; i < count; ++i)
        Generate();
    App().Model().Game().SetRemainBulletCount(Count());
}

void BulletCellFactory::Generate() {
    engine::RigidBody* anchor = _anchor.Get();
    if (!anchor) return;
    engine::SceneObject* cell = App().Manager().ObjectPool().GetObjectForType(CELL_NAME, true);
    if (!cell) return;
    // The chain starts level, reaching out along -X from the anchor, each hinge at the cell's end
    // towards the anchor (its local +Y, turned to world +X), and falls to drape over the body.
    const engine::Vector3 start = anchor->Owner().TransformPoint(_anchorPoint);
    if (_container) cell->SetParent(_container.Get(), true);
    cell->SetRotation(engine::QuaternionFromEuler({0, 0, -90}));
    cell->SetPosition(start - engine::Vector3(CELL_SPACING * (float(Count()) + 0.5f), 0, 0));
    auto* body = cell->AddComponent<engine::RigidBody>();
    body->SetMass(CELL_MASS);
    body->SetAngularDrag(2);
    body->SetDrag(0.5f);
    auto* hinge = cell->AddComponent<engine::HingeJoint>();
    hinge->SetAxis({0, 0, 1});  // swings across the road, over the body's side
    hinge->SetAnchor({0, CELL_SPACING * 0.5f, 0});
    engine::SceneObject* previous =
        _bulletCellList.empty() ? nullptr : _bulletCellList.back().Get();
    hinge->SetConnectedBody(previous ? previous->GetComponent<engine::RigidBody>() : anchor);
    _bulletCellList.emplace_back(cell);
}

bool BulletCellFactory::Remove() {
    while (!_bulletCellList.empty() && !_bulletCellList.back())
        _bulletCellList.pop_back();
    if (_bulletCellList.empty()) return false;
    engine::SceneObject* cell = _bulletCellList.back().Get();
    _bulletCellList.pop_back();
    Release(*cell);
    return true;
}

void BulletCellFactory::RemoveAll() {
    for (const auto& ref : _bulletCellList)
        if (engine::SceneObject* cell = ref.Get()) Release(*cell);
    _bulletCellList.clear();
}

void BulletCellFactory::Release(engine::SceneObject& cell) {
    engine::Scene& scene = GetScene();
    // Switched off at once (they stay off when the pool lends the cell again), gone at the end of
    // the frame.
    for (int i = 0; i < cell.ComponentCount(); ++i) {  // destruction waits for the frame's end
        auto* joint = dynamic_cast<engine::Joint*>(cell.ComponentAt(i));
        if (!joint) continue;
        joint->SetEnabled(false);
        scene.Destroy(joint);
    }
    if (auto* body = cell.GetComponent<engine::RigidBody>()) {
        body->SetEnabled(false);
        scene.Destroy(body);
    }
    App().Manager().ObjectPool().PoolObject(&cell);
}

}  // namespace game
