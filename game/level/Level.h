// Level: one level object of the scene ("Level1", "Level2", ...). What a play needs (road, props,
// goal, hole) lives in its background template, which GenerateBackground instantiates under the
// level manager's container for each play and RemoveBackground destroys; the level object itself
// is only switched on and off by the level factory.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "game/app/Element.h"
#include "game/level/LevelFile.h"
#include "game/level/SpawnData.h"

namespace game {

class Coin;
class PickupItem;

class Level : public Element {
public:
    /// The background template and its pose (set by the scene builder).
    const SpawnData& BackgroundData() const { return _backgroundData; }
    void SetBackgroundData(SpawnData data) { _backgroundData = std::move(data); }

    /// Instantiates the background under the level manager's container, finds its road, adds the
    /// road's soft-body collider at the end of the frame, binds the "ExternalForce" zones to the
    /// player's solver and has the item factory make the level file's items around it.
    void GenerateBackground();
    /// Destroys the background instance, if any.
    void RemoveBackground();
    /// Resets every item and destroys it through the item factory, then empties the item and coin
    /// lists.
    void RemovePickupItems();
    /// Destroys `item`'s object through the item factory and takes it out of the lists (out of
    /// the coins only when it is exactly a Coin).
    void RemovePickupItem(PickupItem* item);
    /// Lists an item that a prop has put into the level.
    void AddPickupItem(PickupItem* item);

    const std::vector<engine::Ref<PickupItem>>& Items() const { return _items; }
    const std::vector<engine::Ref<Coin>>& Coins() const { return _coins; }
    engine::SceneObject* Background() const { return _backgournd.Get(); }
    engine::SceneObject* RoadTransform() const { return _roadTransform.Get(); }

    /// Where the built-in player holds which drag (from the level file).
    const std::vector<AutoplayHint>& Hints() const { return _hints; }
    void SetHints(std::vector<AutoplayHint> hints) { _hints = std::move(hints); }
    /// The drag of the first hint whose [fromZ, toZ) holds `z` (background-local metres); 0 if
    /// none.
    float HintAt(float z) const;
    /// The items the level file places, in the background's space (made at each level start).
    const std::vector<LevelItem>& ItemSpawns() const { return _itemSpawns; }
    void SetItemSpawns(std::vector<LevelItem> items) { _itemSpawns = std::move(items); }
    /// The cells on the cannon's belt at the start of a play (from the level file).
    int BulletCount() const { return _bulletCount; }
    void SetBulletCount(int count) { _bulletCount = count; }
    /// Where the built-in player fires (from the level file).
    const std::vector<AutoplayShot>& Shots() const { return _shots; }
    void SetShots(std::vector<AutoplayShot> shots) { _shots = std::move(shots); }
    /// Whether a shot point lies in (fromZ, toZ] (background-local metres).
    bool ShotBetween(float fromZ, float toZ) const;
    /// The sky colour index from the level file, if it names one.
    std::optional<int> SkyIndex() const { return _skyIndex; }
    void SetSkyIndex(std::optional<int> index) { _skyIndex = index; }

    static constexpr const char* ROAD_PATH = "ContainerRoad/Road Mesh Holder";
    static constexpr const char* EXTERNAL_FORCE = "ExternalForce";
    static constexpr float ROAD_COLLIDER_THICKNESS = 0.03f;  // metres

private:
    SpawnData _backgroundData;
    std::vector<engine::Ref<PickupItem>> _items;
    std::vector<engine::Ref<Coin>> _coins;
    engine::Ref<engine::SceneObject> _backgournd;
    engine::Ref<engine::SceneObject> _roadTransform;
    std::vector<AutoplayHint> _hints;
    std::vector<LevelItem> _itemSpawns;
    std::optional<int> _skyIndex;
    int _bulletCount = 0;
    std::vector<AutoplayShot> _shots;
};

}  // namespace game
