/*
 * Takes components through Awake, OnEnable, Start, the frame passes, OnDisable and OnDestroy, and
 * creates, finds and frees the objects that own them. Activate puts a component in enabled_ and
 * queues its Start; RunStarts must then run before the passes reach it, because ForEachEnabled
 * skips components that have not started. The lists hold raw pointers, so a leaving component's
 * slot is set to null instead of erased, which keeps loops and stored indices valid until Compact.
 * Destroy only marks and queues; FlushDestroyed later runs the callbacks and frees the memory.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {
namespace {

// Runs one lifecycle callback; an exception is logged and the frame goes on.
template <class F>
void Guarded(Component& c, const char* callback, F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        LogError("Exception in {}.{} on '{}': {}", c.TypeName(), callback, c.Owner().Name(),
                 e.what());
    } catch (...) {
        LogError("Exception in {}.{} on '{}': unknown exception", c.TypeName(), callback,
                 c.Owner().Name());
    }
}

// Nulls the entry instead of erasing it, so a loop walking the list by index keeps its place; the
// loops skip null entries.
void Replace(std::vector<Component*>& list, Component* c) {
    std::replace(list.begin(), list.end(), c, static_cast<Component*>(nullptr));
}

}  // namespace

Scene::Scene(Engine& engine) : engine_(engine) {
    // Room for a frame that releases many objects at once (a cannon's whole cartridge): the
    // queues and their scratch copies swap at each flush, so each holds a frame's worth.
    constexpr std::size_t kDestroyRoom = 256;
    destroyObjects_.reserve(kDestroyRoom);
    destroyingObjects_.reserve(kDestroyRoom);
    destroyComponents_.reserve(kDestroyRoom);
    destroyingComponents_.reserve(kDestroyRoom);
}

Scene::~Scene() {
    // Objects are torn down (OnDisable, OnDestroy) and freed while the scene's lists still exist.
    while (!roots_.empty()) {
        TearDown(*roots_.back());
        roots_.pop_back();
    }
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> o(new SceneObject(*this, std::move(name)));
    SceneObject* raw = o.get();
    raw->parent_ = parent;
    // Set directly, without callbacks, since the new object has no components yet.
    raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    if (parent)
        parent->AdoptChild(std::move(o));
    else
        roots_.push_back(std::move(o));
    return raw;
}

SceneObject* Scene::Instantiate(const Prefab& prefab, SceneObject* parent) {
    CreationBatch batch(*this);
    SceneObject* root = CreateObject(prefab.name, parent);
    if (prefab.build) prefab.build(*root);
    return root;
}

SceneObject* Scene::Instantiate(const Prefab& prefab, SceneObject* parent, const Vector3& position,
                                const Quaternion& rotation) {
    // The batch closes when this scope ends, after the pose is set, so an Awake run by that close
    // already sees the final position and rotation. Inside an outer batch the callbacks wait for
    // that one instead.
    CreationBatch batch(*this);
    SceneObject* root = CreateObject(prefab.name, parent);
    if (prefab.build) prefab.build(*root);
    root->SetPosition(position);
    root->SetRotation(rotation);
    return root;
}

void Scene::Destroy(SceneObject* object) {
    // The whole subtree is marked below, so a later Destroy on a descendant returns here and is
    // not queued a second time.
    if (!object || object->destroying_) return;
    struct Mark {
        static void Run(SceneObject& o) {
            o.destroying_ = true;
            for (auto& c : o.children_)
                Run(*c);
        }
    };
    Mark::Run(*object);
    destroyObjects_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    destroyComponents_.emplace_back(component);
}

SceneObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    // For "a/b/c" this is "a", and "b/c" goes to SceneObject::Find. Without a slash, substr takes
    // the whole path. When several roots share the name, the search moves on to the next one if
    // the rest of the path is not found.
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->Name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject* Scene::FindDeep(std::string_view name) const {
    for (const auto& r : roots_)
        if (SceneObject* found = r->FindDeep(name)) return found;
    return nullptr;
}

void Scene::EndBatch() {
    // Only the outermost batch flushes; an inner one just lowers the depth.
    if (--batchDepth_ > 0) return;
    // Awake may open batches of its own; those flush their own entries.
    while (!pendingAwake_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingAwake_);
        for (Component* c : batch) {
            if (!c) continue;
            c->awakeQueued_ = false;
            // A component on an inactive object leaves the queue without Awake; it gets another
            // chance through Activate when its object becomes active.
            if (c->owner_->activeInHierarchy_) Activate(*c);
        }
    }
}

void Scene::OnAttached(Component& c) {
    if (c.owner_->activeInHierarchy_) Activate(c);
}

// Brings a component as far as its state allows: Awake once in its life, then Enable if it and its
// object are active. Calling it again is harmless, because each step checks its own flag.
void Scene::Activate(Component& c) {
    if (c.destroyQueued_ && c.awake_) return;
    if (!c.awake_) {
        if (batchDepth_ > 0) {
            if (!c.awakeQueued_) {
                c.awakeQueued_ = true;
                pendingAwake_.push_back(&c);
            }
            return;
        }
        // Set before the callback, so an Activate reached from inside Awake does not run Awake
        // twice.
        c.awake_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    // Checked after Awake, which may have disabled the component, deactivated its object or
    // already led to Enable.
    if (c.enabled_ && !c.onEnableCalled_ && c.owner_->activeInHierarchy_) Enable(c);
}

void Scene::Deactivate(Component& c) {
    if (c.onEnableCalled_) Disable(c);
    engine_.Routines().StopAll(c);
}

void Scene::Enable(Component& c) {
    c.onEnableCalled_ = true;
    // Remembers the slot so that Disable can clear it without a search.
    c.activeIndex_ = static_cast<int>(enabled_.size());
    enabled_.push_back(&c);
    if (!c.started_ && !c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStart_.push_back(&c);
    }
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void Scene::Disable(Component& c) {
    c.onEnableCalled_ = false;
    // Emptying the slot leaves the other components' activeIndex_ values correct; enabledDirty_
    // asks for a later Compact.
    if (c.activeIndex_ >= 0) enabled_[c.activeIndex_] = nullptr;
    c.activeIndex_ = -1;
    enabledDirty_ = true;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

// Runs the end of a component's life in order: OnDisable if it was enabled, routines stopped,
// OnDestroy only if Awake ran, then Forget. It does not free the component; the caller does that.
void Scene::TearDown(Component& c) {
    c.destroyQueued_ = true;
    if (c.onEnableCalled_) Disable(c);
    engine_.Routines().StopAll(c);
    if (c.awake_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    Forget(c);
}

void Scene::TearDown(SceneObject& o) {
    o.destroying_ = true;
    for (std::size_t i = 0; i < o.components_.size(); ++i)
        TearDown(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        TearDown(*o.children_[i]);
}

// Removes the component's pointers from the scene's lists before it is freed; one left behind
// would dangle.
void Scene::Forget(Component& c) {
    if (c.activeIndex_ >= 0) {
        enabled_[c.activeIndex_] = nullptr;
        c.activeIndex_ = -1;
        enabledDirty_ = true;
    }
    c.onEnableCalled_ = false;
    if (c.pendingStart_) {
        Replace(pendingStart_, &c);
        // During RunStarts the component may sit in starting_ with pendingStart_ still set, so
        // both lists are cleared.
        Replace(starting_, &c);
        c.pendingStart_ = false;
    }
    if (c.awakeQueued_) {
        Replace(pendingAwake_, &c);
        c.awakeQueued_ = false;
    }
    // Repeated after the call in TearDown because OnDestroy may have started new routines.
    engine_.Routines().StopAll(c);
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject* o) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == o) {
            std::unique_ptr<SceneObject> out = std::move(*it);
            roots_.erase(it);
            return out;
        }
    }
    return nullptr;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> o) {
    roots_.push_back(std::move(o));
}

// Loops until the queue stays empty, so components enabled by a Start get their own Start in the
// same call.
void Scene::RunStarts() {
    while (!pendingStart_.empty()) {
        // starting_ is empty here, so the swap leaves pendingStart_ free to collect new entries
        // while this round is walked.
        starting_.swap(pendingStart_);
        for (std::size_t i = 0; i < starting_.size(); ++i) {
            Component* c = starting_[i];
            if (!c) continue;
            c->pendingStart_ = false;
            // A component disabled before its Start is queued again when it is next enabled.
            if (c->started_ || !c->onEnableCalled_) continue;
            // Set before Start, so disabling and re-enabling the component inside its own Start
            // does not queue it again.
            c->started_ = true;
            Guarded(*c, "Start", [&] { c->Start(); });
        }
        starting_.clear();
    }
}

// Callbacks may enable or disable components, or start a nested pass. New ones land past n,
// disabled ones leave null slots, and passDepth_ lets only the outermost pass compact, so the
// indices stay valid throughout.
template <class F>
void Scene::ForEachEnabled(F&& f) {
    ++passDepth_;
    const std::size_t n = enabled_.size();  // components enabled during the pass wait a frame
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = enabled_[i];
        if (c && c->started_) f(*c);
    }
    if (--passDepth_ == 0 && enabledDirty_) Compact();
}

void Scene::RunFixedUpdate() {
    ForEachEnabled([](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
}

void Scene::RunUpdate() {
    ForEachEnabled([](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });
}

void Scene::RunLateUpdate() {
    ForEachEnabled([](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
}

// Uses the same walk as the updates, so only enabled components that have started are told.
void Scene::NotifyPause(bool paused) {
    ForEachEnabled([paused](Component& c) {
        Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
    });
}

void Scene::NotifyQuit() {
    ForEachEnabled(
        [](Component& c) { Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
}

void Scene::NotifyLowMemory() {
    ForEachEnabled([](Component& c) { Guarded(c, "OnLowMemory", [&] { c.OnLowMemory(); }); });
}

// Closes the gaps and renumbers: [A, null, B] becomes [A, B], and B's activeIndex_ goes from 2 to
// 1. Must not run during a pass, whose index would then skip entries.
void Scene::Compact() {
    std::erase(enabled_, nullptr);
    for (std::size_t i = 0; i < enabled_.size(); ++i)
        enabled_[i]->activeIndex_ = static_cast<int>(i);
    enabledDirty_ = false;
}

int Scene::EnabledCount() const {
    return static_cast<int>(std::count_if(enabled_.begin(), enabled_.end(),
                                          [](const Component* c) { return c != nullptr; }));
}

// Each round handles single components first, then objects. Callbacks run while the component or
// object is still in the tree, and only afterwards is it detached and freed.
void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until both queues are empty.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The scratch list was cleared last round, so Destroy calls made by callbacks go to the
        // other vector and do not disturb this loop.
        destroyingComponents_.swap(destroyComponents_);
        for (auto& ref : destroyingComponents_) {
            Component* c = ref.Get();
            if (!c) continue;
            TearDown(*c);
            c->owner_->Detach(c).reset();
        }
        destroyingComponents_.clear();

        destroyingObjects_.swap(destroyObjects_);
        for (auto& ref : destroyingObjects_) {
            SceneObject* o = ref.Get();
            if (!o) continue;  // freed with an ancestor
            TearDown(*o);
            // Read again because the callbacks in TearDown may have led to the object being freed.
            o = ref.Get();
            if (!o) continue;
            std::unique_ptr<SceneObject> owned =
                o->parent_ ? o->parent_->DetachChild(o) : DetachRoot(o);
            owned.reset();
        }
        destroyingObjects_.clear();
    }
    // A flush made from inside a pass leaves the compaction to that pass.
    if (passDepth_ == 0 && enabledDirty_) Compact();
}

}  // namespace engine
