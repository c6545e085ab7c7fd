// TextureCache: GL textures for engine Textures, keyed by Texture* and checked with the texture's
// LifeWatch; uploaded on first use and again when the texture's version changes. A 1x1 white
// texture stands in for "no texture". Owns the GL objects; Clear() them while the context is
// current.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine::gl {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The GL texture for `texture`, or the white texture when it is null or empty.
    GLuint Get(const Texture* texture);
    GLuint White();
    void CollectGarbage();
    void Clear();

private:
    struct Entry {
        LifeWatch watch;
        GLuint id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
    };
    static void Upload(const Texture& texture, Entry& entry);

    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
};

}  // namespace engine::gl
