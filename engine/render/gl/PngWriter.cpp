/*
 * Checks the frame, passes it to stb_image_write as four channels per pixel and turns a failure
 * into a message if the caller supplied a string for it.
 */
#include "engine/render/gl/PngWriter.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

// The one definition of stb_image_write in the program, kept private to this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine::gl {

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba,
              std::string* error) {
    if (width <= 0 || height <= 0 || !rgba) {
        if (error) *error = fmt::format("cannot write '{}': there is no frame to save", path);
        return false;
    }
    // Cleared first, so that a non-zero errno after a failed write stems from this call and not
    // from an earlier one.
    errno = 0;
    if (stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) return true;
    if (error)
        *error = fmt::format("cannot write '{}': {}", path,
                             errno ? std::strerror(errno) : "the PNG encoder failed");
    return false;
}

}  // namespace engine::gl
