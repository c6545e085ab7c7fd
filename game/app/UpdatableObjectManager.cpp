#include "game/app/UpdatableObjectManager.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

void UpdatableObjectManager::Add(IUpdatableObject* obj) {
    if (!obj) throw std::invalid_argument("UpdatableObjectManager.Add: obj is null");
    if (const int index = IndexOf(obj); index >= 0) {
        if (!IsDeleted(index)) return;
        RemoveAt(index);  // a deleted registrant whose address was reused by `obj`
    }
    _updateableObjects.push_back(obj);
    _lifeWatches.emplace_back(dynamic_cast<const engine::Object*>(obj));
    _updatableObjectsName.push_back(&_typeNames.Get(typeid(*obj)));
    ++_totalCount;
}

void UpdatableObjectManager::Remove(IUpdatableObject* obj) {
    if (!obj) throw std::invalid_argument("UpdatableObjectManager.Remove: obj is null");
    const int index = IndexOf(obj);
    if (index >= 0) RemoveAt(index);
}

void UpdatableObjectManager::Update() {
    const float delta = GetTime().DeltaTime();
    // The length is re-read every step: an object added by a callee is called in this pass, and a
    // removal shifts the later entries down (the one that followed a removed entry at or before
    // the current index is skipped this pass).
    for (int i = 0; i < static_cast<int>(_updateableObjects.size()); ++i) {
        if (IsDeleted(i)) {
            engine::LogWarning(
                "UpdatableObjectManager: dropped a deleted {} that was still registered",
                *_updatableObjectsName[static_cast<size_t>(i)]);
            RemoveAt(i--);
            continue;
        }
        _updateableObjects[static_cast<size_t>(i)]->OnUpdate(delta);
    }
}

std::vector<std::string> UpdatableObjectManager::Names() const {
    std::vector<std::string> names;
    names.reserve(_updatableObjectsName.size());
    for (const std::string* name : _updatableObjectsName)
        names.push_back(*name);
    return names;
}

int UpdatableObjectManager::IndexOf(const IUpdatableObject* obj) const {
    const auto it = std::find(_updateableObjects.begin(), _updateableObjects.end(), obj);
    return it == _updateableObjects.end() ? -1 : static_cast<int>(it - _updateableObjects.begin());
}

bool UpdatableObjectManager::IsDeleted(int index) const {
    const engine::LifeWatch& watch = _lifeWatches[static_cast<size_t>(index)];
    return watch.Watching() && !watch.Alive();
}

void UpdatableObjectManager::RemoveAt(int index) {
    // The first equal name, which need not be this entry's own slot when classes repeat; the
    // names are kept for inspection only.
    const std::string& name = *_updatableObjectsName[static_cast<size_t>(index)];
    _updatableObjectsName.erase(std::find_if(_updatableObjectsName.begin(),
                                             _updatableObjectsName.end(),
                                             [&](const std::string* n) { return *n == name; }));
    _updateableObjects.erase(_updateableObjects.begin() + index);
    _lifeWatches.erase(_lifeWatches.begin() + index);
    --_totalCount;
}

}  // namespace game
