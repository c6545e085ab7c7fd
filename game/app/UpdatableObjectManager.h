// UpdatableObjectManager: the one per-frame dispatcher. Objects that need work every frame register
// here while they run; its Update callback calls each registered object's OnUpdate in list order
// with the frame's game delta time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/app/Element.h"
#include "game/app/IUpdatableObject.h"
#include "game/app/TypeNameCache.h"

namespace game {

class UpdatableObjectManager : public Element {
public:
    /// Registers `obj` at the end of the list; an already registered object is ignored. The list
    /// refers to `obj` and owns nothing: a registrant removes itself before it goes away (one that
    /// is an engine object and is deleted while registered is dropped with a warning).
    /// Throws std::invalid_argument for nullptr.
    void Add(IUpdatableObject* obj);
    /// Unregisters `obj`; an object that is not registered is ignored. Throws
    /// std::invalid_argument for nullptr.
    void Remove(IUpdatableObject* obj);

    /// Number of registered objects.
    int TotalCount() const { return _totalCount; }
    /// The class name of each registered object, in registration order (for inspection).
    std::vector<std::string> Names() const;

    void Update() override;

private:
    int IndexOf(const IUpdatableObject* obj) const;
    /// True when the entry is an engine object that has been deleted while registered.
    bool IsDeleted(int index) const;
    void RemoveAt(int index);

    std::vector<IUpdatableObject*> _updateableObjects;  // called every frame, in this order
    std::vector<engine::LifeWatch> _lifeWatches;  // same index; unwatched for non-engine objects
    int _totalCount = 0;
    // The names point into _typeNames: registering an object of a class seen before allocates
    // nothing.
    std::vector<const std::string*> _updatableObjectsName;
    TypeNameCache _typeNames;
};

}  // namespace game
