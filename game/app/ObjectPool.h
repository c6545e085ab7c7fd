// ObjectPool: copies of template objects made once and lent out by the template's name, so that
// short-lived effects and pop-ups are not created and destroyed during play. Free copies hang
// inactive under the pool's own object, oldest first; a copy is always named exactly like its
// template, since that name files it when it comes back. The pool's object owns the free copies;
// handed-out copies are scene roots until their user places them.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/app/Element.h"
#include "game/app/ObjectPoolTemplate.h"

namespace game {

class ObjectPool : public Element {
public:
    /// The entries, set by the scene builder before the creation phase ends.
    std::vector<ObjectPoolTemplate> staticObjectPoolTemplates;
    /// The free copies of each entry (same index as the entries), oldest first.
    std::vector<std::vector<engine::Ref<engine::SceneObject>>> pooledObjectsStatic;
    /// Copies per entry whose own amountToBuffer is 0 or less.
    int defaultBufferAmount = 3;
    /// The pool's own object, parent of the free copies; set in Awake.
    engine::SceneObject* containerObject = nullptr;

    /// Fills every entry with its start-up copies.
    void Awake() override;

    /// The oldest free copy of the first entry whose template is named `objectType`, active and
    /// without parent. With none free, a new copy when `autoNewPooled` (it joins the pool when
    /// returned), else nullptr; nullptr as well for an unknown key.
    engine::SceneObject* GetObjectForType(std::string_view objectType, bool autoNewPooled);
    /// Deactivates `obj`, moves it under the container and files it as the newest free copy of
    /// the first entry whose template bears its name; an object of no entry's name stays as it
    /// is. Return each copy once per hand-out. Throws std::invalid_argument for nullptr.
    void PoolObject(engine::SceneObject* obj);
    /// How many copies of the first entry named `objectType` the pool has made (start-up copies
    /// and new ones alike), lent out or free; 0 for an unknown key. A user that parents copies
    /// under one object can make room for them all ahead, while allocating is allowed.
    int CopiesOf(std::string_view objectType) const;

private:
    /// Index of the first filled entry whose template is named `key`, or -1.
    int EntryOf(std::string_view key) const;
    engine::SceneObject* NewCopy(size_t index, engine::SceneObject* parent);

    std::vector<int> copiesMade_;  // per entry
};

}  // namespace game
