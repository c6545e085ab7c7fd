/*
 * Hands out GL texture names for engine textures, uploading pixels when the stored version
 * differs. Get does the lookup and calls Upload, and White covers unusable input. Entries of dead
 * textures stay until Get meets the same address again or CollectGarbage sweeps them. Get and
 * White may change the 2D binding of the active unit, so callers bind the returned name
 * themselves.
 */
#include "engine/render/gl/TextureCache.h"

namespace engine::gl {

GLuint TextureCache::White() {
    if (!white_) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

GLuint TextureCache::Get(const Texture* texture) {
    // The pixel array must hold four bytes per pixel, 24 for a 2x3 texture, or the upload would
    // read past its end. The cast keeps the product in size_t.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 ||
        texture->Pixels().size() < size_t(texture->Width()) * texture->Height() * 4)
        return White();
    Entry& e = entries_[texture];
    // A new texture can occupy a dead one's address, so a matching key alone proves nothing. The
    // old GL texture is deleted and the entry starts over.
    if (!e.watch.Alive()) {
        if (e.id) glDeleteTextures(1, &e.id);
        e = Entry{};
        e.watch = LifeWatch(texture);
    }
    if (e.version != texture->Version()) Upload(*texture, e);
    return e.id;
}

// Rows go up as stored (row 0 first); the shaders sample with v flipped so that v = 1 is row 0.
void TextureCache::Upload(const Texture& texture, Entry& e) {
    const bool resize = !e.id || e.width != texture.Width() || e.height != texture.Height();
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    // Rows are read tightly packed whatever was set before; an alignment of 8 would expect a
    // 12-byte row to take 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // New storage is needed only when the size changes. Filters and wrapping belong to the texture
    // object, so the update path leaves them alone.
    if (resize) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA,
                        GL_UNSIGNED_BYTE, texture.Pixels().data());
    }
    // The minifying filter reads the smaller levels, which would otherwise keep the old image.
    glGenerateMipmap(GL_TEXTURE_2D);
    e.width = texture.Width();
    e.height = texture.Height();
    e.version = texture.Version();
}

void TextureCache::CollectGarbage() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.watch.Alive()) {
            ++it;
            continue;
        }
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        // erase returns the next entry, so the loop must not advance again. The key is never
        // dereferenced, as its texture is gone.
        it = entries_.erase(it);
    }
}

void TextureCache::Clear() {
    for (auto& [texture, e] : entries_)
        if (e.id) glDeleteTextures(1, &e.id);
    entries_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

}  // namespace engine::gl
