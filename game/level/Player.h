// Player: the player's character: a pressure cloth body pushed forward every frame, whose size
// (pressure) follows the vertical drag, which hops on a sharp inflation and carries a follow point
// for the camera and the level's triggers. One scene component; the body instance it drives is
// created per play by PlayerFactory and owned by the scene (references read null once removed).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/softbody/CollisionMaterial.h"
#include "game/app/IProcess.h"
#include "game/app/Initializable.h"
#include "game/level/BasicCharacter.h"

namespace engine {
class CapsuleCollider;
class ClothActor;
class ParticleSystem;
}  // namespace engine

namespace game {

class Weapon;

class Player : public BasicCharacter, public Initializable, public IProcess {
public:
    static constexpr float LOW_PRESSURE = 1.3f;  // below it: low material, push factor 1
    static constexpr float PUSH_SCALE = 0.9f;    // forward acceleration per unit of factor
    static constexpr float JUMP_IMPULSE = 0.4f;  // upward velocity change of a hop
    static constexpr float JUMP_DELTA = 0.02f;   // size growth that gives a hop
    static constexpr float EMOJI_DELTA = 0.03f;  // size growth that also shows the emoji
    static constexpr float JUMP_SECONDS = 1.0f;  // real seconds a hop lasts
    static constexpr float ROOT_HEIGHT = 3.5f;   // the instance's height above the root

    // Properties.
    /// The weapon carried, or null (also once it is destroyed).
    ::game::Weapon* Weapon() const;
    void SetWeapon(::game::Weapon* weapon);
    engine::ClothActor* SoftBody() const { return _softBody.Get(); }
    void SetSoftBody(engine::ClothActor* softBody);
    engine::SceneObject* Root() const { return _root.Get(); }
    void SetRoot(engine::SceneObject* root) { _root = root; }
    engine::SceneObject* Follow() const { return _follow.Get(); }
    void SetFollow(engine::SceneObject* follow) { _follow = follow; }
    bool IsAttack() const { return _isAttack; }
    bool IsJump() const { return _isJump; }
    float AccelerationSize() const { return _accelerationSize; }
    float DefaultSpeed() const { return _defaultSpeed; }

    // Scene settings.
    void SetCollisionLowMaterial(const engine::CollisionMaterial& m) { _collisionLowMaterial = m; }
    void SetCollisionHighMaterial(const engine::CollisionMaterial& m) {
        _collisionHighMaterial = m;
    }
    const engine::CollisionMaterial& CollisionLowMaterial() const { return _collisionLowMaterial; }
    const engine::CollisionMaterial& CollisionHighMaterial() const {
        return _collisionHighMaterial;
    }
    /// The effect shown on a hop; null until the scene gives one.
    engine::ParticleSystem* JumpEmoji() const { return _jumpEmoji.Get(); }
    void SetJumpEmoji(engine::ParticleSystem* emoji);

    /// Base Initialize; root and instance rotations to identity; no size input yet; takes the
    /// instance's capsule collider, mesh renderer (as the renderer and the mesh holder) and its
    /// materials.
    void Initialize() override;
    /// Base Reset; stops the root's tweens; alive in the play-state record; no attack, no hop.
    void Reset() override;
    void StartProcess() override {}
    void StopProcess() override {}

    /// Activates the root (nothing without one).
    void Show() override;
    /// Deactivates the root and stops its tweens (nothing without one).
    void Hide() override;
    /// The forward push along `direction`: factor 1 below pressure 1.3 (low material), else the
    /// pressure (high material); acceleration direction × factor × 0.9.
    void Move(const engine::Vector3& direction) override;
    /// Pressure from the clamped vertical drag offset (−0.1 … +0.1): max(0, 40 × difference + 3);
    /// growth above 0.02 since the last call hops, above 0.03 also shows the emoji once a second
    /// and, with it, fires the carried weapon once.
    void UpdateSize(float difference);
    /// Plays `effect` at the body, facing the main camera, at double speed.
    void ShowEmoji(engine::ParticleSystem* effect);
    /// Puts the follow point on top of the body; stops once player control's IsGoalIn is set.
    void UpdateCameraTarget();
    /// The body's skin colour (white without a body).
    engine::Color BodyColor() const;
    /// Dead here and in the play-state record; the play ends in failure.
    void Die() override;
    /// Gravity off on the body's rigid body, root motion on, animator trigger "Ride".
    void Ride();
    /// Not supported by the player.
    void Attack() override {}
    void Pause() override {}

    void Awake() override;
    void Update() override;

    // Inspection.
    const engine::Vector3& LastPush() const { return _lastPush; }  // last Move acceleration
    int JumpImpulseCount() const { return _jumpImpulseCount; }
    int EmojiShownCount() const { return _emojiShownCount; }
    bool IsShown() const { return _isShown; }  // Show called and no Hide since

private:
    void ClearJumpLater();

    engine::Ref<::game::Weapon> _weapon;  // carried weapon, scene-owned; null without one
    engine::Ref<engine::ClothActor> _softBody;
    engine::CollisionMaterial _collisionLowMaterial;   // below LOW_PRESSURE
    engine::CollisionMaterial _collisionHighMaterial;  // at LOW_PRESSURE and above
    engine::Ref<engine::ParticleSystem> _jumpEmoji;
    engine::Ref<engine::SceneObject> _root;    // parent of the body instance
    engine::Ref<engine::SceneObject> _follow;  // the follow point above the body
    bool _isAttack = false;
    bool _isJump = false;  // a hop happened less than JUMP_SECONDS of real time ago
    engine::Ref<engine::MeshRenderer> _meshFilter;  // holds the body's deforming mesh
    engine::Ref<engine::CapsuleCollider> _collider;
    std::vector<std::shared_ptr<engine::Material>> _materials;  // the body renderer's
    float _accelerationSize = 0;  // the last size input (viewport units)
    float _defaultSpeed = 0;      // _speed as set in the scene
    engine::RoutineHandle _clearJump;
    engine::Vector3 _lastPush{0, 0, 0};
    int _jumpImpulseCount = 0;
    int _emojiShownCount = 0;
    bool _isShown = false;
};

}  // namespace game
