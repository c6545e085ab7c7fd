// TweenEngine's transform shortcuts. They live apart from TweenEngine.cpp so that value tweens
// link without the scene module.
#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

namespace {

// Hands the pointer back so that the check can sit inside an argument list. It runs before a tween
// is acquired, so a null object leaves the engine unchanged.
SceneObject* Checked(SceneObject* object, const char* what) {
    if (!object) throw std::invalid_argument(std::string("TweenEngine::") + what + ": null object");
    return object;
}

// The accessors capture the object pointer only (small enough for std::function's inline
// storage, so no allocation); the target watch keeps them from running once it is deleted.
Tween Position(TweenEngine& e, SceneObject* o, const Vector3& end, float duration, bool local) {
    // World and local space differ only in the accessors. The choice is made once here, so the
    // setter does not have to test it on each frame.
    if (local)
        return e
            .To([o] { return o->LocalPosition(); }, [o](Vector3 v) { o->SetLocalPosition(v); }, end,
                duration)
            .SetTarget(o);
    return e.To([o] { return o->Position(); }, [o](Vector3 v) { o->SetPosition(v); }, end, duration)
        .SetTarget(o);
}

// Animates one component as a float tween. The setter reads the whole vector, replaces that
// component and writes it back, so MoveX and MoveY can run together on one object: x going to 5 at
// (1, 2, 3) writes (5, 2, 3).
Tween PositionAxis(TweenEngine& e, SceneObject* o, int axis, float end, float duration,
                   bool local) {
    if (local)
        return e
            .To([o, axis] { return o->LocalPosition()[axis]; },
                [o, axis](float v) {
                    // Read again on each write and not captured at creation, or the other two axes
                    // would be forced back to old values.
                    Vector3 p = o->LocalPosition();
                    p[axis] = v;
                    o->SetLocalPosition(p);
                },
                end, duration)
            .SetTarget(o);
    return e
        .To([o, axis] { return o->Position()[axis]; },
            [o, axis](float v) {
                Vector3 p = o->Position();
                p[axis] = v;
                o->SetPosition(p);
            },
            end, duration)
        .SetTarget(o);
}

// The value is interpolated with glm::slerp, which takes the shorter way round: a turn of 270
// degrees is shown as 90 degrees the other way.
Tween Rotation(TweenEngine& e, SceneObject* o, const Quaternion& end, float duration, bool local) {
    if (local)
        return e
            .To([o] { return o->LocalRotation(); }, [o](Quaternion q) { o->SetLocalRotation(q); },
                end, duration)
            .SetTarget(o);
    return e
        .To([o] { return o->Rotation(); }, [o](Quaternion q) { o->SetRotation(q); }, end, duration)
        .SetTarget(o);
}

// Works like PositionAxis, but there is only a local scale to choose, so it takes no space flag.
Tween ScaleAxis(TweenEngine& e, SceneObject* o, int axis, float end, float duration) {
    return e
        .To([o, axis] { return o->LocalScale()[axis]; },
            [o, axis](float v) {
                Vector3 s = o->LocalScale();
                s[axis] = v;
                o->SetLocalScale(s);
            },
            end, duration)
        .SetTarget(o);
}

}  // namespace

Tween TweenEngine::MakeEulerTween(SceneObject* object, const Vector3& degrees, float duration,
                                  bool local) {
    // The identity rotation is only a placeholder for the end value. The degrees are stored below
    // and turned into a rotation when the tween starts or From is called, which lets a relative
    // tween add angles and not multiply rotations.
    Tween t = Rotation(*this, object, Quaternion(1, 0, 0, 0), duration, local);
    // The tween was created on the line above and no update has run since, so its slot can be used
    // without checking the generation.
    tween::TweenRecord& r = tweens_[t.index_];
    r.euler = true;
    r.given = Vector4(degrees, 0);
    return t;
}

Tween TweenEngine::Move(SceneObject* o, const Vector3& p, float d) {
    return Position(*this, Checked(o, "Move"), p, d, false);
}
Tween TweenEngine::MoveX(SceneObject* o, float x, float d) {
    // The axis number indexes the vector: 0 is x, 1 is y and 2 is z, here and in the scale
    // shortcuts.
    return PositionAxis(*this, Checked(o, "MoveX"), 0, x, d, false);
}
Tween TweenEngine::MoveY(SceneObject* o, float y, float d) {
    return PositionAxis(*this, Checked(o, "MoveY"), 1, y, d, false);
}
Tween TweenEngine::MoveZ(SceneObject* o, float z, float d) {
    return PositionAxis(*this, Checked(o, "MoveZ"), 2, z, d, false);
}
Tween TweenEngine::LocalMove(SceneObject* o, const Vector3& p, float d) {
    return Position(*this, Checked(o, "LocalMove"), p, d, true);
}
Tween TweenEngine::LocalMoveX(SceneObject* o, float x, float d) {
    return PositionAxis(*this, Checked(o, "LocalMoveX"), 0, x, d, true);
}
Tween TweenEngine::LocalMoveY(SceneObject* o, float y, float d) {
    return PositionAxis(*this, Checked(o, "LocalMoveY"), 1, y, d, true);
}
Tween TweenEngine::LocalMoveZ(SceneObject* o, float z, float d) {
    return PositionAxis(*this, Checked(o, "LocalMoveZ"), 2, z, d, true);
}
Tween TweenEngine::Rotate(SceneObject* o, const Vector3& euler, float d) {
    return MakeEulerTween(Checked(o, "Rotate"), euler, d, false);
}
Tween TweenEngine::Rotate(SceneObject* o, const Quaternion& q, float d) {
    // Unlike the Euler overload this stores a finished rotation, so with SetRelative the offset is
    // multiplied onto the start rotation.
    return Rotation(*this, Checked(o, "Rotate"), q, d, false);
}
Tween TweenEngine::LocalRotate(SceneObject* o, const Vector3& euler, float d) {
    return MakeEulerTween(Checked(o, "LocalRotate"), euler, d, true);
}
Tween TweenEngine::LocalRotate(SceneObject* o, const Quaternion& q, float d) {
    return Rotation(*this, Checked(o, "LocalRotate"), q, d, true);
}
Tween TweenEngine::Scale(SceneObject* o, const Vector3& s, float d) {
    // Has to come before the accessors are built, since they capture the pointer as it is and use
    // it later without a test.
    Checked(o, "Scale");
    return To([o] { return o->LocalScale(); }, [o](Vector3 v) { o->SetLocalScale(v); }, s, d)
        .SetTarget(o);
}
Tween TweenEngine::Scale(SceneObject* o, float s, float d) {
    // Vector3(s) puts the same factor on all three axes, so a uniform scale overwrites whatever
    // proportions the object had.
    return Scale(Checked(o, "Scale"), Vector3(s), d);
}
Tween TweenEngine::ScaleX(SceneObject* o, float x, float d) {
    return ScaleAxis(*this, Checked(o, "ScaleX"), 0, x, d);
}
Tween TweenEngine::ScaleY(SceneObject* o, float y, float d) {
    return ScaleAxis(*this, Checked(o, "ScaleY"), 1, y, d);
}
Tween TweenEngine::ScaleZ(SceneObject* o, float z, float d) {
    return ScaleAxis(*this, Checked(o, "ScaleZ"), 2, z, d);
}

}  // namespace engine
