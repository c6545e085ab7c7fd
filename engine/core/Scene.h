// Scene: owns the tree of SceneObjects and runs the components' lifecycle passes for the frame
// loop. The tree may change at any time; destruction is queued and applied by FlushDestroyed at the
// end of the frame, so nothing is freed while a pass walks it.
//
// Creation batches: while a batch is open (Engine::LoadScene, Instantiate), Awake/OnEnable of new
// components wait until the batch closes, then run in creation order. So every Awake of the initial
// scene runs before any Start, and a template's components all exist before the first Awake.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Component;
class Engine;

class Scene {
public:
    /// `engine` owns the scene and outlives it.
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return engine_; }

    /// A new active object under `parent` (nullptr: a root object).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Builds `prefab` under `parent`; the copy is named exactly like the prefab.
    SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent, const Vector3& position,
                             const Quaternion& rotation);

    /// Queues `object` (and its children) or `component` for destruction at the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);

    int RootCount() const { return static_cast<int>(roots_.size()); }
    SceneObject* Root(int index) const { return roots_.at(index).get(); }
    /// The object at a "root/child/..." path of names (inactive included), or nullptr.
    SceneObject* Find(std::string_view path) const;
    /// Depth-first search of the whole scene by name, inactive objects included.
    SceneObject* FindDeep(std::string_view name) const;

    /// Every component of type T (on active objects, or on all objects).
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& r : roots_) {
            auto part = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    /// The first component of type T in tree order, or nullptr.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& r : roots_)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Passes run by the frame loop (Engine::Step).
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    void NotifyPause(bool paused);
    void NotifyQuit();
    void NotifyLowMemory();

    /// Enabled components (for tests and the inspector).
    int EnabledCount() const;

private:
    friend class SceneObject;
    friend class Component;

    // Lifecycle transitions, called by SceneObject and Component.
    void OnAttached(Component& c);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void TearDown(SceneObject& o);
    void TearDown(Component& c);
    void Forget(Component& c);
    std::unique_ptr<SceneObject> DetachRoot(SceneObject* o);
    void AddRoot(std::unique_ptr<SceneObject> o);
    void Compact();
    template <class F>
    void ForEachEnabled(F&& f);

    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> enabled_;  // slots emptied on disable, compacted after passes
    bool enabledDirty_ = false;
    int passDepth_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> starting_;
    std::vector<Component*> pendingAwake_;
    int batchDepth_ = 0;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<SceneObject>> destroyingObjects_;  // scratch for FlushDestroyed
    std::vector<Ref<Component>> destroyingComponents_;
};

/// Opens a creation batch for its scope.
class CreationBatch {
public:
    explicit CreationBatch(Scene& s) : scene_(s) { scene_.BeginBatch(); }
    ~CreationBatch() { scene_.EndBatch(); }
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

private:
    Scene& scene_;
};

}  // namespace engine
