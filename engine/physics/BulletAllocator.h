// InstallBulletAllocator: routes Bullet's heap allocations (btAlignedAlloc, and through it every
// Bullet `new`) to ::operator new / ::operator delete, so the benchmark's allocation counters see
// them, and recycles Bullet's small blocks (up to 1 KiB: proxies, tree nodes, shapes, objects) on
// free lists, so a running world that frees and makes them again does not go to the heap. For
// engine .cpp files that create Bullet objects.
#pragma once

namespace engine {

/// Idempotent. Also runs during static initialisation of the engine library, before any Bullet
/// object exists: blocks must be freed by the allocator that made them, so the routing is never
/// changed once set. Call it before creating Bullet objects in a module of your own.
void InstallBulletAllocator();

}  // namespace engine
