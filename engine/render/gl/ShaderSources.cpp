#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {

const char* VersionHeader(bool es) {
    return es ? "#version 300 es\n"
                "precision highp float;\n"
                "precision highp int;\n"
                "precision highp sampler2D;\n"
              : "#version 330 core\n";
}

// Textures are stored with row 0 at the top, so v = 1 samples the image's top row.

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 5) in mat4 aModel;         // instanced draws: one per instance
layout(location = 9) in mat3 aNormalMatrix;  // instanced draws: one per instance
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform int uInstanced;       // 1: the model and normal matrices come from the instance attributes
uniform float uOutlineWidth;  // world units the outline pass pushes vertices out along the normal
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = uInstanced == 1 ? aModel : uModel;
    mat3 normalMatrix = uInstanced == 1 ? aNormalMatrix : uNormalMatrix;
    vec3 n = normalize(normalMatrix * aNormal);
    vec4 world = model * vec4(aPosition, 1.0);
    world.xyz += n * uOutlineWidth;
    vWorldPos = world.xyz;
    vNormal = n;
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Soft wrap diffuse from one directional light, a hemisphere-tinted ambient and a rim light that
// brightens silhouettes (rim colour's alpha is its strength). The light goes from the ambient
// colour where the sun does not reach to the sun's colour where a surface faces it, so a fully lit
// surface shows its own colour rather than a washed-out one.
const char* const kLitFragment = R"(
uniform vec4 uBaseColor;
uniform vec4 uRimColor;
uniform float uRimPower;
uniform vec3 uLightDir;    // the direction light travels, unit length
uniform vec3 uLightColor;  // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform sampler2D uMainTex;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorldPos);
    const float wrap = 0.5;
    float diffuse = max((dot(n, -uLightDir) + wrap) / (1.0 + wrap), 0.0);
    vec4 albedo = uBaseColor * vColor * texture(uMainTex, vUv);
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), uRimPower);
    vec3 color = albedo.rgb * mix(ambient, uLightColor, diffuse) + uRimColor.rgb * (uRimColor.a * rim);
    fragColor = vec4(color, albedo.a);
}
)";

const char* const kUnlitFragment = R"(
uniform vec4 uBaseColor;
uniform sampler2D uMainTex;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = uBaseColor * vColor * texture(uMainTex, vUv);
}
)";

const char* const kOutlineFragment = R"(
uniform vec4 uOutlineColor;
uniform float uOutlineVertexColor;  // 1: tint with the vertex colours
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = uOutlineColor * mix(vec4(1.0), vColor, uOutlineVertexColor);
}
)";

// One triangle that covers the view; vUv is 0..1 over the view (0 at the bottom).
const char* const kFullViewVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Bottom -> middle -> top over the view's height, with a little ordered noise against banding.
const char* const kSkyFragment = R"(
uniform vec4 uTopColor;
uniform vec4 uMidColor;
uniform vec4 uBottomColor;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() {
    float t = clamp(vUv.y, 0.0, 1.0);
    vec4 c = t > 0.5 ? mix(uMidColor, uTopColor, t * 2.0 - 1.0) : mix(uBottomColor, uMidColor, t * 2.0);
    vec2 cell = mod(floor(gl_FragCoord.xy), 2.0);
    float dither = (cell.x * 2.0 + cell.y - 1.5) * (0.5 / 255.0);
    fragColor = vec4(c.rgb + dither, 1.0);
}
)";

// A quad of corners -0.5..0.5 scaled by uSize; vLocal is the point in the object's units.
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform vec2 uSize;
out vec2 vUv;
out vec2 vLocal;
void main() {
    vLocal = aPosition.xy * uSize;
    vUv = aUv;
    gl_Position = uMvp * vec4(vLocal, 0.0, 1.0);
}
)";

const char* const kSpriteFragment = R"(
uniform vec4 uColor;
uniform sampler2D uMainTex;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = uColor * texture(uMainTex, vec2(vUv.x, 1.0 - vUv.y));
}
)";

// A render target's colour (row 0 at the bottom, as drawn) over the whole viewport.
const char* const kUpscaleFragment = R"(
uniform sampler2D uMainTex;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uMainTex, vUv).rgb, 1.0);
}
)";

// The same with edges smoothed (FXAA-style, in the source's texels): the diagonal neighbours'
// luma gives the edge's direction; two and four taps along it are averaged, and the wider average
// is kept unless it leaves the neighbourhood's luma range (then the edge is thin: the narrower).
const char* const kUpscaleFxaaFragment = R"(
uniform sampler2D uMainTex;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 tap(vec2 uv) { return texture(uMainTex, uv).rgb; }
void main() {
    vec2 px = 1.0 / vec2(textureSize(uMainTex, 0));
    vec3 m = tap(vUv);
    float lm = luma(m);
    float nw = luma(tap(vUv + vec2(-1.0, 1.0) * px)), ne = luma(tap(vUv + vec2(1.0, 1.0) * px));
    float sw = luma(tap(vUv + vec2(-1.0, -1.0) * px)), se = luma(tap(vUv + vec2(1.0, -1.0) * px));
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.0312, hi * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * px;
    vec3 a = 0.5 * (tap(vUv + dir * (1.0 / 3.0 - 0.5)) + tap(vUv + dir * (2.0 / 3.0 - 0.5)));
    vec3 b = a * 0.5 + 0.25 * (tap(vUv - dir * 0.5) + tap(vUv + dir * 0.5));
    float lb = luma(b);
    fragColor = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

// Signed distance (negative inside) to a disc, ring or arc (uKind 0) or a rounded rectangle or its
// outline (uKind 1), in the shape's local units; fwidth turns it into one pixel of coverage ramp.
//   disc: uParams = radius, thickness (0: filled; a ring is centred on the radius), start and
//         end angle in radians.
//   rect: uParams = half width, half height, thickness (0: filled; an outline lies inside the
//         edge), corner radius.
const char* const kShapeFragment = R"(
uniform int uKind;
uniform vec4 uParams;
uniform vec4 uColor;
in vec2 vLocal;
layout(location = 0) out vec4 fragColor;

float discDistance(vec2 p) {
    float r = length(p);
    float d = uParams.y > 0.0 ? abs(r - uParams.x) - uParams.y * 0.5 : r - uParams.x;
    float span = uParams.w - uParams.z;
    if (span < 6.28318) {
        // Wedge of half-angle h around the arc's middle direction (as in a pie distance).
        float h = max(span, 0.0) * 0.5;
        float mid = uParams.z + h;
        vec2 q = vec2(abs(dot(p, vec2(sin(mid), -cos(mid)))), dot(p, vec2(cos(mid), sin(mid))));
        vec2 c = vec2(sin(h), cos(h));
        float m = length(q - c * max(dot(q, c), 0.0));
        d = max(d, m * sign(c.y * q.x - c.x * q.y));
    }
    return d;
}

float rectDistance(vec2 p) {
    vec2 halfSize = uParams.xy;
    float corner = clamp(uParams.w, 0.0, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - halfSize + corner;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - corner;
    if (uParams.z > 0.0) d = abs(d + uParams.z * 0.5) - uParams.z * 0.5;
    return d;
}

void main() {
    float d = uKind == 0 ? discDistance(vLocal) : rectDistance(vLocal);
    float coverage = clamp(0.5 - d / max(fwidth(d), 1e-6), 0.0, 1.0);
    if (coverage <= 0.0) discard;
    fragColor = vec4(uColor.rgb, uColor.a * coverage);
}
)";

const char* const kStreamVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// uMode 0: ribbon, soft across its width (v); 1: round soft billboard; 2: flat colour;
// 3: textured billboard (the texture's row 0 at the top).
const char* const kStreamFragment = R"(
uniform int uMode;
uniform sampler2D uMainTex;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    if (uMode == 3) {
        vec4 t = vColor * texture(uMainTex, vec2(vUv.x, 1.0 - vUv.y));
        if (t.a <= 0.0) discard;
        fragColor = t;
        return;
    }
    float a = 1.0;
    if (uMode == 0) {
        float e = abs(vUv.y * 2.0 - 1.0);
        a = 1.0 - smoothstep(0.5, 1.0, e);
    } else if (uMode == 1) {
        float r = length(vUv * 2.0 - 1.0);
        a = 1.0 - smoothstep(0.55, 1.0, r);
    }
    if (vColor.a * a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Each caster has a box from the rise above its bottom down to uParams.w below it. Its back faces
// cover the pixels whose surface may lie in the box; the fragment rebuilds that surface's world
// position from the depth copy and darkens it with a soft disc that widens and fades as the drop
// grows. Ground a little above the bottom (a ramp rising beside the body) fades the disc out
// gradually instead of cutting it. Only surfaces that face up receive it; their normal comes from
// the nearer of the two neighbours on each axis, so the body's silhouette (a jump in depth) never
// bends it and the shadow has no blocky pixels along it.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aCenter;  // caster's centre x and z in world space; y: the rise
layout(location = 2) in vec4 aParams;  // half extent x, half extent z, bottom y, longest drop
uniform mat4 uViewProj;
out vec3 vCenter;
out vec4 vParams;
void main() {
    vCenter = aCenter;
    vParams = aParams;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kShadowFragment = R"(
uniform sampler2D uDepth;
uniform mat4 uInvViewProj;
uniform vec2 uViewportSize;
uniform float uStrength;
in vec3 vCenter;
in vec4 vParams;
layout(location = 0) out vec4 fragColor;
vec3 worldAt(vec2 uv, float depth) {
    vec4 w = uInvViewProj * vec4(vec3(uv, depth) * 2.0 - 1.0, 1.0);
    return w.xyz / w.w;
}
vec3 worldAt(vec2 uv) {
    return worldAt(uv, texture(uDepth, uv).r);
}
// The neighbour step on one axis whose point lies nearer to p (the same surface).
vec3 nearerStep(vec3 p, vec2 uv, vec2 texel) {
    vec3 a = worldAt(uv + texel) - p;
    vec3 b = p - worldAt(uv - texel);
    return dot(a, a) < dot(b, b) ? a : b;
}
void main() {
    vec2 uv = gl_FragCoord.xy / uViewportSize;
    float depth = texture(uDepth, uv).r;
    if (depth >= 1.0) discard;
    vec3 p = worldAt(uv, depth);
    float drop = vParams.z - p.y;
    float rise = vCenter.y;  // ground up to this far above the bottom fades the disc out
    if (drop < -rise || drop > vParams.w) discard;
    float fall = clamp(drop / vParams.w, 0.0, 1.0);
    vec2 d = (p.xz - vCenter.xz) / (vParams.xy * (1.0 + 0.5 * fall));
    float a = (1.0 - smoothstep(0.25, 1.0, length(d))) * (1.0 - fall);
    a *= smoothstep(-rise, 0.0, drop);
    if (a <= 0.0) discard;  // outside the disc: no need for the normal
    vec2 texel = 1.0 / uViewportSize;
    vec3 n = cross(nearerStep(p, uv, vec2(texel.x, 0.0)), nearerStep(p, uv, vec2(0.0, texel.y)));
    vec3 toEye = worldAt(uv, -1.0) - p;
    if (dot(n, toEye) < 0.0) n = -n;  // the side the camera sees
    a *= smoothstep(0.35, 0.7, n.y / max(length(n), 1e-9));
    if (a <= 0.0) discard;
    fragColor = vec4(0.0, 0.0, 0.0, a * uStrength);
}
)";

// UI quads in pixels (uViewProj maps the target's pixels, origin bottom left). aLocal is the
// point relative to its rectangle's centre in layout units; aShape carries the rectangle's half
// size, its corner radius and the radial fill (0: none; the shown fraction, negative when it
// sweeps counter-clockwise).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
uniform mat4 uViewProj;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
void main() {
    vLocal = aLocal;
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uViewProj * vec4(aPosition, 0.0, 1.0);
}
)";

// Rounded corners from the signed distance to the rounded rectangle, one pixel of ramp (fwidth);
// the radial fill keeps the points whose angle from straight up is within the shown fraction of
// a turn, with a one-pixel ramp along both edges of the wedge.
const char* const kUiFragment = R"(
uniform sampler2D uMainTex;
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
layout(location = 0) out vec4 fragColor;
void main() {
    float coverage = 1.0;
    float radius = vShape.z;
    if (radius > 0.0) {
        vec2 q = abs(vLocal) - vShape.xy + radius;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        coverage = clamp(0.5 - d / max(fwidth(d), 1e-6), 0.0, 1.0);
    }
    if (vShape.w != 0.0) {
        vec2 p = vShape.w > 0.0 ? vLocal : vec2(-vLocal.x, vLocal.y);
        float sweep = abs(vShape.w) * 6.28318530718;
        // Distance to the start edge (the ray straight up) and to the end edge of the wedge.
        vec2 endDir = vec2(sin(sweep), cos(sweep));
        float toStart = p.x;
        float toEnd = endDir.y * p.x - endDir.x * p.y;
        float angle = atan(p.x, p.y);
        if (angle < 0.0) angle += 6.28318530718;
        float inside = angle <= sweep ? 1.0 : 0.0;
        float px = max(fwidth(length(p)), 1e-6);
        // Near either edge the distance to it sets a soft ramp; elsewhere the angle decides.
        float edge = min(abs(toStart) + (p.y < 0.0 ? 1e9 : 0.0), abs(toEnd) + (dot(p, endDir) < 0.0 ? 1e9 : 0.0));
        float ramp = clamp(edge / px, 0.0, 1.0);
        coverage *= mix(0.5, inside, ramp);
    }
    vec4 color = vColor * texture(uMainTex, vUv);
    color.a *= coverage;
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";

}  // namespace engine::gl
