// SceneObject: a node of the scene tree. It has a name, a layer, an active flag (self and in
// hierarchy), a transform (local position, rotation and scale relative to its parent) and owns its
// components and its children. Objects are made by Scene::CreateObject or Instantiate and removed
// by Scene::Destroy at the end of the frame; other code holds them through Ref<SceneObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Scene;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    // --- identity -------------------------------------------------------------------------------
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Layer index 0..31 (see LayerMask in the physics module for names).
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    Scene& GetScene() const { return *scene_; }
    /// True once Destroy has been called on this object or an ancestor.
    bool IsDestroying() const { return destroying_; }

    // --- activation -----------------------------------------------------------------------------
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates this object; children follow in hierarchy. Deactivation disables
    /// the components (OnDisable) and ends their routines; activation awakes and enables them.
    void SetActive(bool active);

    // --- hierarchy ------------------------------------------------------------------------------
    SceneObject* Parent() const { return parent_; }
    /// Moves this object under `parent` (nullptr: to the scene root). With `worldPositionStays` the
    /// world pose is kept, else the local pose.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    /// Makes room for `count` children, so that adding up to that many allocates nothing here.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    SceneObject* Child(int index) const { return children_.at(index).get(); }
    int SiblingIndex() const;
    /// Creates an empty active child.
    SceneObject* CreateChild(std::string name);
    /// The descendant at a "a/b/c" path of child names (inactive included); nullptr if none.
    SceneObject* Find(std::string_view path) const;
    /// Depth-first search of this object and its descendants (inactive included), this first.
    SceneObject* FindDeep(std::string_view name);
    bool IsChildOf(const SceneObject* ancestor) const;

    // --- transform ------------------------------------------------------------------------------
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    /// Euler angles in degrees, 0..360.
    Vector3 LocalEulerAngles() const { return EulerFromQuaternion(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        SetLocalRotation(QuaternionFromEuler(degrees));
    }

    Vector3 Position() const;
    void SetPosition(const Vector3& worldPosition);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& worldRotation);
    Vector3 EulerAngles() const { return EulerFromQuaternion(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }
    /// World scale ignoring rotation and skew.
    Vector3 LossyScale() const;

    const Matrix4& LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 Forward() const { return TransformDirection({0, 0, 1}); }
    Vector3 Right() const { return TransformDirection({1, 0, 0}); }
    Vector3 Up() const { return TransformDirection({0, 1, 0}); }
    /// Counts every change of this object's world pose (own or an ancestor's); a cheap "moved?".
    uint32_t PoseVersion() const;

    // --- components -----------------------------------------------------------------------------
    /// Adds a component constructed with `args`; lifecycle callbacks follow the scene's rules.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// The first component of type T on this object (destroyed-pending ones included), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// This object first, then descendants depth-first; inactive objects only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// Calls `f(T&)` for the components GetComponentsInChildren would list, in the same order,
    /// without making the list. `f` must not add or remove objects or components on the way.
    template <class T, class F>
    void ForEachInChildren(F&& f, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) f(*t);
        for (const auto& child : children_)
            child->template ForEachInChildren<T>(f, includeInactive);
    }
    /// This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* ComponentAt(int index) const { return components_.at(index).get(); }

private:
    friend class Scene;
    friend class Component;
    SceneObject(Scene& scene, std::string name);

    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<Component> Detach(Component* component);
    std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
    /// Appends `child` to the children; the first one makes room for kFirstChildren, so that an
    /// effect parented for a moment under an object with a child or two (a body, an item)
    /// allocates nothing in the frame it arrives.
    void AdoptChild(std::unique_ptr<SceneObject> child);
    static constexpr size_t kFirstChildren = 4;
    void UpdateActiveInHierarchy(bool parentActive);
    void MarkPoseDirty();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : children_)
            child->CollectInChildren(out, includeInactive);
    }

    Scene* scene_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when attached to the tree
    bool destroying_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4 localToWorld_{1.0f};
    mutable bool worldDirty_ = true;
    uint32_t poseVersion_ = 0;
};

}  // namespace engine
