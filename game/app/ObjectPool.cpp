#include "game/app/ObjectPool.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Scene.h"

namespace game {

void ObjectPool::Awake() {
    containerObject = &Owner();
    pooledObjectsStatic.assign(staticObjectPoolTemplates.size(), {});
    copiesMade_.assign(staticObjectPoolTemplates.size(), 0);
    for (size_t i = 0; i < staticObjectPoolTemplates.size(); ++i) {
        const ObjectPoolTemplate& entry = staticObjectPoolTemplates[i];
        const int n = entry.amountToBuffer > 0 ? entry.amountToBuffer : defaultBufferAmount;
        if (n > 0) pooledObjectsStatic[i].reserve(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
            PoolObject(NewCopy(i, containerObject));
    }
}

engine::SceneObject* ObjectPool::GetObjectForType(std::string_view objectType, bool autoNewPooled) {
    const int index = EntryOf(objectType);
    if (index < 0) return nullptr;
    auto& freeCopies = pooledObjectsStatic[static_cast<size_t>(index)];
    while (!freeCopies.empty()) {
        engine::SceneObject* copy = freeCopies.front().Get();
        freeCopies.erase(freeCopies.begin());
        if (!copy) continue;  // destroyed by someone while it was free
        copy->SetParent(nullptr);
        copy->SetActive(true);
        return copy;
    }
    if (!autoNewPooled) return nullptr;
    // The new copy comes back one day: its room in the free list is made now, while this call
    // allocates anyway, so that pooling it again does not.
    freeCopies.reserve(freeCopies.capacity() + 1);
    return NewCopy(static_cast<size_t>(index), nullptr);
}

void ObjectPool::PoolObject(engine::SceneObject* obj) {
    if (!obj) throw std::invalid_argument("ObjectPool.PoolObject: obj is null");
    const int index = EntryOf(obj->Name());
    if (index < 0) return;
    obj->SetActive(false);
    obj->SetParent(containerObject);
    pooledObjectsStatic[static_cast<size_t>(index)].emplace_back(obj);
}

int ObjectPool::EntryOf(std::string_view key) const {
    // Entries added after the fill have no free list and are not served.
    const size_t filled = std::min(staticObjectPoolTemplates.size(), pooledObjectsStatic.size());
    for (size_t i = 0; i < filled; ++i)
        if (staticObjectPoolTemplates[i].source.name == key) return static_cast<int>(i);
    return -1;
}

int ObjectPool::CopiesOf(std::string_view objectType) const {
    const int index = EntryOf(objectType);
    return index < 0 ? 0 : copiesMade_[static_cast<size_t>(index)];
}

engine::SceneObject* ObjectPool::NewCopy(size_t index, engine::SceneObject* parent) {
    const ObjectPoolTemplate& entry = staticObjectPoolTemplates[index];
    ++copiesMade_[index];
    engine::SceneObject* copy = GetScene().Instantiate(entry.source, parent);
    copy->SetName(entry.source.name);  // the key when it comes back, whatever the prefab did
    return copy;
}

}  // namespace game
