// ShaderSources: the GLSL bodies of the renderer's programs. Each body is written once in the
// common subset of GLSL 3.30 core and GLSL ES 3.00; VersionHeader() gives the line(s) that go in
// front of it for the context at hand.
#pragma once

namespace engine::gl {

/// "#version 330 core" for desktop GL, "#version 300 es" plus default precisions for GLES.
const char* VersionHeader(bool es);

// Vertex attribute locations shared by every program.
inline constexpr unsigned kAttribPosition = 0;
inline constexpr unsigned kAttribNormal = 1;  // shadow volumes: the caster's centre
inline constexpr unsigned kAttribUv = 2;      // shadow volumes: the blob's parameters
inline constexpr unsigned kAttribColor = 3;
inline constexpr unsigned kAttribShape = 4;  // UI quads: half size, corner radius, radial fill
inline constexpr unsigned kAttribModel = 5;  // instanced meshes: 4 columns, 5..8
inline constexpr unsigned kAttribNormalMatrix = 9;  // instanced meshes: 3 columns, 9..11

/// Mesh vertex shader (lit, unlit and outline passes).
extern const char* const kMeshVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kOutlineFragment;
/// Full-view triangle from gl_VertexID (sky and covers).
extern const char* const kFullViewVertex;
extern const char* const kSkyFragment;
/// Unit quad in the object's XY plane (sprites, covers, shapes).
extern const char* const kQuadVertex;
extern const char* const kSpriteFragment;
extern const char* const kShapeFragment;
/// Streamed, pre-transformed vertices with colour (particles, trails, the overlay).
extern const char* const kStreamVertex;
extern const char* const kStreamFragment;
/// Projected blob shadows: volumes under casters that darken the surfaces inside them.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// A texture over the whole viewport, opaque (the worlds' target scaled into the play area).
extern const char* const kUpscaleFragment;
extern const char* const kUpscaleFxaaFragment;
/// Screen-space UI quads: images with rounded corners and fills, and text glyphs.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl
