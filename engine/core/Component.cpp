/*
 * Connects a component to its scene and engine, which are reached through its owner. Enabling goes
 * through the Scene and routines go to the engine's scheduler, with the component itself as their
 * owner.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() {
    // A component freed without its teardown (with its object, say) still leaves no dangling
    // entries behind.
    if (owner_) owner_->GetScene().Forget(*this);
}

// Needs owner_ to be set, and so do GetEngine and GetTime, which are built on it.
Scene& Component::GetScene() const {
    return owner_->GetScene();
}
Engine& Component::GetEngine() const {
    return GetScene().GetEngine();
}
const Time& Component::GetTime() const {
    return GetEngine().GetTime();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before waking, or under an inactive object, only the flag changes. Past this point
    // onEnableCalled_ keeps the Scene from being asked to enable or disable twice.
    if (!awake_ || !owner_->ActiveInHierarchy()) return;
    if (enabled && !onEnableCalled_)
        GetScene().Enable(*this);
    else if (!enabled && onEnableCalled_)
        GetScene().Disable(*this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc; the name has been copied by now, and
    // freeing null is harmless.
    std::free(demangled);
    // The class name alone, without namespaces.
    const auto colon = name.rfind("::", name.find('<'));
    // The search runs backwards from the first '<', so template arguments keep their namespaces:
    // engine::Pool<engine::Item> becomes Pool<engine::Item>.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // An inactive object gets an empty handle and a logged error, and the routine is dropped.
    if (!owner_->ActiveInHierarchy()) {
        LogError("Routine couldn't be started because the object '{}' is inactive", owner_->Name());
        return {};
    }
    return GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetEngine().Routines().StopAll(*this);
}

}  // namespace engine
