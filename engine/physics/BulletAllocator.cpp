#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace engine {
namespace {

// Bullet frees and makes the same small blocks over and over in a running world: its broadphase
// moves a proxy between its two trees (a leaf and a node freed in one, made in the other) when
// the proxy starts or stops moving, and adding an object again makes a new proxy and leaf. Blocks
// up to kLargest bytes are therefore kept on free lists, one per 16-byte size class, and handed
// out again: the heap sees a block only when its class has none spare. Larger blocks (arrays)
// go to the heap each time; Bullet keeps those arrays' capacity itself.
//
// Each block starts with a header holding its size class (0: not pooled), so that the free
// function, which is given only the pointer, can put it back. Bullet's own aligned allocator
// over-allocates and aligns on top of these two, so any alignment it asks for is met.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kGrain = 16;
// Under AddressSanitizer every block goes back to the heap, so that a use after free is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kLargest = 0;
#else
constexpr std::size_t kLargest = 1024;
#endif
constexpr std::size_t kClasses = kLargest / kGrain;  // class 0: not pooled

struct FreeBlock {
    FreeBlock* next;
};

// Constant-initialised: usable during static initialisation, before any constructor has run.
constinit std::array<FreeBlock*, kClasses + 1> gFree{};
constinit std::mutex gMutex;

std::uint32_t& ClassOf(void* user) {
    return *reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(user) - kHeader);
}

void* BulletAlloc(size_t size) {
    const std::size_t sizeClass = size <= kLargest ? (size + kGrain - 1) / kGrain : 0;
    if (sizeClass > 0) {
        std::lock_guard lock(gMutex);
        if (FreeBlock* block = gFree[sizeClass]) {
            gFree[sizeClass] = block->next;
            return block;
        }
    }
    const std::size_t bytes = sizeClass > 0 ? sizeClass * kGrain : size;
    auto* base = static_cast<unsigned char*>(::operator new(kHeader + bytes));
    void* user = base + kHeader;
    ClassOf(user) = static_cast<std::uint32_t>(sizeClass);
    return user;
}

void BulletFree(void* user) {
    if (!user) return;
    const std::uint32_t sizeClass = ClassOf(user);
    if (sizeClass == 0) {
        ::operator delete(static_cast<unsigned char*>(user) - kHeader);
        return;
    }
    std::lock_guard lock(gMutex);
    auto* block = static_cast<FreeBlock*>(user);
    block->next = gFree[sizeClass];
    gFree[sizeClass] = block;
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
