// Singleton<T>: base of a component that exists once in the scene and is reached through the
// static Instance(scene). The instance is looked up on first use (and again once it is gone) and,
// when the type allows it, created on demand. The state is per T: the cached instance, its lock
// and the flags destroyed, persistent, automatic and missing.
//
// A singleton type passes its flags from its default constructor; since the flags belong to the
// type, every construction of a T re-states them:
//
//     class Foo : public Singleton<Foo> {
//     public:
//         Foo() : Singleton(/*persistent=*/false, /*automatic=*/false) {}
//     };
//
// T's constructor and Awake must not call Instance (the lock is not recursive); a T that overrides
// OnDestroy calls Singleton<T>::OnDestroy from it.
#pragma once

#include <mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/app/Element.h"
#include "game/app/Util.h"

namespace game {

template <class T>
class Singleton : public Element {
public:
    /// The one T of `scene`, cached after the first search. With none in the scene, a T is made on
    /// a new object "(singleton) <T>" when the type is automatic; otherwise that object is
    /// destroyed again and the type is marked missing for the rest of the run. nullptr once a
    /// persistent instance has been destroyed. Throws std::logic_error with "Missing '<T>'
    /// singleton in the scene." or "More than one '<T>' singleton in the scene.".
    static T* Instance(engine::Scene& scene) {
        if (destroyed) return nullptr;
        if (missing) throw std::logic_error(MissingMessage());
        std::lock_guard<std::mutex> guard(_lock);
        if (!_instance) {
            const std::vector<T*> found = scene.template FindObjectsOfType<T>();
            if (found.size() == 1) {
                _instance = found.front();
            } else if (found.empty()) {
                engine::SceneObject* object = scene.CreateObject(Util::TypeName(typeid(T)));
                T* created = object->AddComponent<T>();  // re-states persistent and automatic
                if (!automatic) {
                    scene.Destroy(object);
                    missing = true;
                    throw std::logic_error(MissingMessage());
                }
                object->SetName("(singleton) " + Util::TypeName(typeid(T)));
                // There is one scene and it is never reloaded, so `persistent` needs no marking
                // here; it only decides whether destroying the instance ends the singleton.
                _instance = created;
            } else {
                throw std::logic_error("More than one '" + Util::TypeName(typeid(T)) +
                                       "' singleton in the scene.");
            }
        }
        return _instance.Get();
    }

    void OnDestroy() override {
        if (persistent) destroyed = true;
    }

protected:
    Singleton(bool isPersistent, bool isAutomatic) {
        persistent = isPersistent;
        automatic = isAutomatic;
    }

private:
    static std::string MissingMessage() {
        return "Missing '" + Util::TypeName(typeid(T)) + "' singleton in the scene.";
    }

    inline static engine::Ref<T> _instance;  // the cached instance; reads null once it is gone
    inline static std::mutex _lock;          // guards the search-and-create step
    inline static bool destroyed = false;    // a persistent instance was destroyed: no more
    inline static bool persistent = false;   // as stated by the last construction of a T
    inline static bool automatic = false;    // create a T when the scene has none
    inline static bool missing = false;      // none was found and none may be made; never cleared
};

}  // namespace game
