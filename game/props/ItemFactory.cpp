/*
 * Turns a level file's item list into scene objects. The list overload works out a world pose for
 * each copy in a row and passes it to the single-item overload, which instantiates the kind's
 * template. A kind that can't be made is logged and skipped, so the rest of the list still
 * appears.
 */
#include "game/props/ItemFactory.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/level/Level.h"
#include "game/props/PickupItem.h"

namespace game {

PickupItem* ItemFactory::Generate(LevelItem::Kind kind, const engine::Vector3& position,
                                  const engine::Quaternion& rotation) {
    const auto index = static_cast<size_t>(kind);
    // An entry with an empty build function counts as missing, so a gap in the middle of the list
    // is as harmless as an index past its end.
    if (index >= _sources.size() || !_sources[index].build) {
        engine::LogError("ItemFactory: no template for item kind {}", index);
        return nullptr;
    }
    engine::SceneObject* o =
        GetScene().Instantiate(_sources[index], _container.Get(), position, rotation);
    auto* item = o->GetComponent<PickupItem>();
    if (!item) {
        engine::LogError("ItemFactory: template '{}' has no pickup item", _sources[index].name);
        GetScene().Destroy(o);
    }
    return item;
}

void ItemFactory::Generate(const std::vector<LevelItem>& items, const engine::SceneObject& frame,
                           Level& level) {
    const engine::Quaternion frameRotation = frame.Rotation();
    for (const LevelItem& spawn : items) {
        const engine::Quaternion rotation =
            frameRotation * engine::QuaternionFromEuler(spawn.rotation);
        for (int i = 0; i < spawn.count; ++i) {
            // A row of 5 gives t = 0, 0.25, 0.5, 0.75 and 1, so both ends carry an item. A count
            // of 1 would divide by zero and so stays at the start; 0 makes nothing.
            const float t = spawn.count > 1 ? float(i) / float(spawn.count - 1) : 0.0f;
            const engine::Vector3 local = spawn.position + (spawn.rowEnd - spawn.position) * t;
            if (PickupItem* item = Generate(spawn.kind, frame.TransformPoint(local), rotation))
                level.AddPickupItem(item);
        }
    }
}

void ItemFactory::Remove(PickupItem* item) {
    if (item) GetScene().Destroy(&item->Owner());
}

}  // namespace game
