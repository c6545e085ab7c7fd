// Component: a behaviour attached to a SceneObject. The scene calls its lifecycle callbacks in this
// order: Awake (once, when the object is first active), OnEnable (each time it becomes enabled and
// active), Start (once, before its first FixedUpdate/Update), then every frame FixedUpdate (per
// fixed step), Update and LateUpdate while enabled, OnDisable when disabled or deactivated, and
// OnDestroy at the end of the frame in which it (or its object) was destroyed. Application
// notifications reach enabled components. An exception thrown from any callback is caught by the
// engine and logged; the frame goes on.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Collider;
class Engine;
class Scene;
class Time;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    /// The object this component is attached to; valid for the component's whole life.
    SceneObject& Owner() const { return *owner_; }
    Scene& GetScene() const;
    Engine& GetEngine() const;
    const Time& GetTime() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in hierarchy, and awake.
    bool IsActiveAndEnabled() const { return onEnableCalled_; }
    /// The class name, for logs and inspection.
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const {
        return owner_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return owner_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        return owner_->GetComponentInParent<T>();
    }

    /// Starts `routine` owned by this component: it runs at once to its first wait and then
    /// resumes on the frame loop. Fails (logged, empty handle) when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lifecycle callbacks (see the class comment). Public so that the scene and tests can reach
    // them through one interface; game code overrides, never calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnLowMemory() {}
    /// Contacts of this object's colliders (see engine/physics): a collision began, continues
    /// (each physics step) or ended; a trigger overlap began, continues or ended.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    /// A renderer on this object became visible to some camera / invisible to all cameras.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

private:
    friend class Scene;
    friend class SceneObject;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;
    bool destroyQueued_ = false;
    bool pendingStart_ = false;
    bool awakeQueued_ = false;
    int activeIndex_ = -1;  // slot in the scene's list of enabled components
};

}  // namespace engine
