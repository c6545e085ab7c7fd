// PngWriter: writes RGBA8 pixels (row 0 at the top) to a PNG file through stb_image_write.
#pragma once

#include <cstdint>
#include <string>

namespace engine::gl {

/// False with `error` naming the file and the reason when it cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba,
              std::string* error);

}  // namespace engine::gl
