#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <new>

namespace engine {
namespace {

// Bullet's default aligned allocator over-allocates and aligns on top of these two, so plain
// operator new is enough for every alignment Bullet asks for.
void* BulletAlloc(size_t size) {
    return ::operator new(size);
}

void BulletFree(void* block) {
    ::operator delete(block);
}

// Set before main, ahead of any Bullet object in any module.
const bool installedAtStartup = (InstallBulletAllocator(), true);

}  // namespace

void InstallBulletAllocator() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(BulletAlloc, BulletFree);
        return true;
    }();
    (void)installed;
    (void)installedAtStartup;
}

}  // namespace engine
