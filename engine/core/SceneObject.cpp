/*
 * Keeps a node's links, activation and transform consistent as the tree changes. Activation flows
 * down from parent to child, and each change is passed to Scene, which runs the component
 * callbacks. Local pose values are the source of truth; the world matrix is a cache rebuilt on
 * demand, so code that changes a local value or the parent must call MarkPoseDirty. Ownership
 * moves through the detach and adopt methods as unique_ptr, while parent_ is a plain back pointer
 * that the caller sets.
 */
#include "engine/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children and components go first, while this object still exists for their destructors.
    children_.clear();
    components_.clear();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    // Stops the walk where nothing changes. A child switched off by its own flag is already
    // inactive when its parent goes inactive, so its subtree gets no callbacks.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Indexed loops: callbacks may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (now)
            scene_->Activate(*components_[i]);
        else
            scene_->Deactivate(*components_[i]);
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    if (children_.capacity() == 0) children_.reserve(kFirstChildren);
    children_.push_back(std::move(child));
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf does not count the object itself, hence the separate test. A cycle would make the
    // walks up and down the tree endless.
    if (parent == this || (parent && parent->IsChildOf(this)))
        throw std::invalid_argument("an object cannot become a child of itself or its descendant");
    if (parent && &parent->GetScene() != scene_)
        throw std::invalid_argument("parent belongs to another scene");
    // The world pose is read before the move, since it depends on the old parent.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();

    // Holds ownership between the two parents; without it the object would be freed on leaving the
    // old one.
    std::unique_ptr<SceneObject> self =
        parent_ ? parent_->DetachChild(this) : scene_->DetachRoot(this);
    parent_ = parent;
    if (parent)
        parent->AdoptChild(std::move(self));
    else
        scene_->AddRoot(std::move(self));

    if (worldPositionStays) {
        // With an unrotated parent at x = 10 and scale 2, an object at world x = 14 gets local x =
        // (14 - 10) / 2 = 2, and a world scale of 1 becomes 0.5.
        localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent ? glm::inverse(parent->Rotation()) * worldRot : worldRot;
        const Vector3 ps = parent ? parent->LossyScale() : Vector3(1);
        localScale_ =
            Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                    ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    // Needed even when the local pose is kept, because the new parent changes the world pose.
    MarkPoseDirty();
    // Runs after relinking, so moving between active and inactive parents triggers the component
    // callbacks.
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

int SceneObject::SiblingIndex() const {
    if (parent_) {
        for (int i = 0; i < parent_->ChildCount(); ++i)
            if (parent_->children_[i].get() == this) return i;
    } else {
        for (int i = 0; i < scene_->RootCount(); ++i)
            if (scene_->Root(i) == this) return i;
    }
    return -1;
}

SceneObject* SceneObject::CreateChild(std::string name) {
    return scene_->CreateObject(std::move(name), this);
}

// Takes the first child that matches each name and does not go back to try a later sibling of the
// same name. For "a/b" it steps to child "a", then to "b" below it. A missing name makes node null
// and ends the loop; an empty path leaves node at this and gives nullptr.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* node = this;
    while (!path.empty() && node) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : node->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node == this ? nullptr : const_cast<SceneObject*>(node);
}

SceneObject* SceneObject::FindDeep(std::string_view name) {
    if (name_ == name) return this;
    for (auto& c : children_)
        if (SceneObject* found = c->FindDeep(name)) return found;
    return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void SceneObject::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkPoseDirty();
}

void SceneObject::SetLocalRotation(const Quaternion& q) {
    // Normalized so that rounding from repeated products does not build up into a rotation that
    // also scales.
    localRotation_ = glm::normalize(q);
    MarkPoseDirty();
}

void SceneObject::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkPoseDirty();
}

Vector3 SceneObject::Position() const {
    // Column 3 of the matrix holds the translation.
    return Vector3(LocalToWorld()[3]);
}

void SceneObject::SetPosition(const Vector3& worldPosition) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion SceneObject::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void SceneObject::SetRotation(const Quaternion& worldRotation) {
    // The inverse cancels the parent's rotation that Rotation() puts in front of the local one.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * worldRotation : worldRotation);
}

Vector3 SceneObject::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

// Rebuilds the matrix only when dirty, first bringing the ancestors up to date through the
// recursion. Scale applies first, then rotation, then translation: with scale 2, no rotation and
// position x = 5, local x = 1 maps to 2 * 1 + 5 = 7.
const Matrix4& SceneObject::LocalToWorld() const {
    if (worldDirty_) {
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) *
                        glm::mat4_cast(localRotation_) * glm::scale(Matrix4(1.0f), localScale_);
        localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
        worldDirty_ = false;
    }
    return localToWorld_;
}

Matrix4 SceneObject::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vector3 SceneObject::TransformPoint(const Vector3& local) const {
    // The w of 1 makes the translation count.
    return Vector3(LocalToWorld() * Vector4(local, 1.0f));
}

Vector3 SceneObject::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldToLocal() * Vector4(world, 1.0f));
}

// Applies rotation only, so position and scale do not affect the result.
Vector3 SceneObject::TransformDirection(const Vector3& local) const {
    return Rotation() * local;
}

uint32_t SceneObject::PoseVersion() const {
    return poseVersion_;
}

// Visits every descendant even if already dirty, because poseVersion_ must count each change, not
// just the first since the last matrix rebuild.
void SceneObject::MarkPoseDirty() {
    worldDirty_ = true;
    ++poseVersion_;
    for (auto& c : children_)
        c->MarkPoseDirty();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    // Comes last because Scene reads owner_ and may run Awake at once, which can then find this
    // component on its object. The reference stays valid, as moving the unique_ptr does not move
    // the component.
    scene_->OnAttached(c);
}

// Hands ownership to the caller without running callbacks; dropping the result frees the
// component. Returns null if it is not on this object.
std::unique_ptr<Component> SceneObject::Detach(Component* component) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() == component) {
            std::unique_ptr<Component> out = std::move(*it);
            components_.erase(it);
            return out;
        }
    }
    return nullptr;
}

// Leaves the child's parent_ unchanged, so a caller that keeps the child must set it, as SetParent
// does.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<SceneObject> out = std::move(*it);
            children_.erase(it);
            return out;
        }
    }
    return nullptr;
}

}  // namespace engine
