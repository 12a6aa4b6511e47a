#include "engine/render/GlShaderSource.h"

#include <string>

namespace engine {

// Fog shared by the 3D shaders. u_fogParams: x = mode (0 off, 1 linear, 2 exp, 3 exp2),
// y = start, z = end, w = density. Returns how much of the surface colour is left (1 = no fog).
#define KELVORA_FOG_GLSL                                                                   \
    "uniform vec4 u_fogParams;\n"                                                          \
    "uniform vec3 u_fogColor;\n"                                                           \
    "float fogKeep(float dist) {\n"                                                        \
    "    if (u_fogParams.x < 0.5) return 1.0;\n"                                           \
    "    if (u_fogParams.x < 1.5) return clamp((u_fogParams.z - dist) / max(u_fogParams.z - u_fogParams.y, 1e-4), 0.0, 1.0);\n" \
    "    float d = u_fogParams.w * dist;\n"                                                \
    "    return u_fogParams.x < 2.5 ? exp(-d) : exp(-d * d);\n"                            \
    "}\n"

// Attribute locations 0 to 3 must agree with the vertex layout set up for mesh VAOs. Normals take
// their own matrix because a non-uniform scale in u_model would tilt them off the surface; their
// length is restored in the fragment shader.
const char* const GlShaderSource::meshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)";

// Sunlight fades in over ndl from -0.15 to 0.75: at ndl 0.3 the smoothstep is halfway and gives
// 0.5. The highlight is cut where ndl is negative, so it cannot appear on faces turned from the
// sun. Back faces flip their normal, which makes lighting depend on the winding state set for the
// draw. Fog comes last so that emission fades too, and alpha is left alone. With linear fog from
// 10 to 50, a point 20 away keeps (50 - 20) / 40 = 0.75 of its colour; u_fogAmount 0 ignores fog.
const char* const GlShaderSource::meshFragment = KELVORA_FOG_GLSL R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_rim;
uniform float u_shininess;
uniform float u_lit;
uniform float u_useTexture;
uniform float u_fogAmount;
uniform sampler2D u_texture;
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientEquator;
uniform vec3 u_ambientGround;
uniform vec3 u_rimColor;
out vec4 o_color;

void main() {
    vec4 base = u_color * v_color;
    if (u_useTexture > 0.5) base *= texture(u_texture, v_uv);
    vec3 toCamera = u_cameraPos - v_worldPos;
    float dist = length(toCamera);
    vec3 color = base.rgb;
    if (u_lit > 0.5) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = toCamera / max(dist, 1e-4);
        vec3 l = -u_sunDir;
        float ndl = dot(n, l);
        // A soft terminator: the shadow side keeps its colour, the lit side is bright but not washed out.
        float sun = smoothstep(-0.15, 0.75, ndl);
        vec3 ambient = n.y >= 0.0 ? mix(u_ambientEquator, u_ambientSky, n.y) : mix(u_ambientEquator, u_ambientGround, -n.y);
        vec3 light = ambient + u_sunColor * sun;
        color = base.rgb * light;
        if (u_shininess > 0.0) {
            vec3 h = normalize(l + v);
            color += u_sunColor * pow(max(dot(n, h), 0.0), u_shininess) * 0.35 * step(0.0, ndl);
        }
        float facing = 1.0 - max(dot(n, v), 0.0);
        float rim = smoothstep(0.45, 1.0, facing) * u_rim;
        color += u_rimColor * rim * (0.55 + 0.45 * max(ndl, 0.0));
    }
    color += u_emission;
    float keep = mix(1.0, fogKeep(dist), u_fogAmount);
    color = mix(u_fogColor, color, keep);
    o_color = vec4(color, base.a);
}
)";

// A triangle covering the screen at the far plane; the fragment turns its position into a view
// direction through the inverse of the camera's rotation-and-projection.
const char* const GlShaderSource::skyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the far plane; since the matrix has no camera translation, the result is
// already a direction. Both gradients start from u_horizon at y = 0, so there is no seam. The
// ground colour is complete at y = -0.4, where -y * 2.5 reaches 1. The power of 256 draws a tight
// sun disc and the power of 12 a wide halo; looking straight at the sun adds 2.35 times u_sunColor
// * u_sunGlow.
const char* const GlShaderSource::skyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewProj;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform float u_exponent;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform float u_sunGlow;
out vec4 o_color;
void main() {
    vec4 far = u_inverseViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w);
    float y = dir.y;
    vec3 color;
    if (y >= 0.0) color = mix(u_horizon, u_zenith, pow(clamp(y, 0.0, 1.0), max(u_exponent, 0.01) * 0.6));
    else color = mix(u_horizon, u_ground, pow(clamp(-y * 2.5, 0.0, 1.0), 0.6));
    float s = max(dot(dir, -u_sunDir), 0.0);
    color += u_sunColor * u_sunGlow * (pow(s, 256.0) * 2.0 + pow(s, 12.0) * 0.35);
    o_color = vec4(color, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. a_shape is interpolated, so all
// vertices of a quad should carry the same value; the fragment stage adds 0.5 before truncating to
// absorb small errors. Round shapes measure r from the quad's centre, with 1 at the middle of each
// edge: a ring of width 0.2 covers r from 0.8 to 1. Shape 5 is a filled disc with a thin smoothed
// edge. Additive effects fade towards black in fog, because blending in the fog colour would
// brighten the scene.
const char* const GlShaderSource::effectVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_shape;
uniform mat4 u_viewProj;
out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_shape;
void main() {
    v_worldPos = a_position;
    v_uv = a_uv;
    v_color = a_color;
    v_shape = a_shape;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// a_shape.x picks the drawn shape: 0 textured or plain quad, 1 soft dot, 2 ring, 3 soft band
// across v (lines), 4 shadow disc; a_shape.y is its parameter (ring width, softness).
const char* const GlShaderSource::effectFragment = KELVORA_FOG_GLSL R"(
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_shape;
uniform sampler2D u_texture;
uniform float u_useTexture;
uniform float u_additive;
uniform float u_fogAmount;
uniform vec3 u_cameraPos;
out vec4 o_color;
void main() {
    vec4 c = v_color;
    if (u_useTexture > 0.5) c *= texture(u_texture, v_uv);
    vec2 p = v_uv * 2.0 - 1.0;
    float r = length(p);
    float aa = max(fwidth(r), 1e-3);
    int shape = int(v_shape.x + 0.5);
    if (shape == 1) {
        c.a *= 1.0 - smoothstep(0.15, 1.0, r);
    } else if (shape == 2) {
        float inner = 1.0 - clamp(v_shape.y, 0.01, 1.0);
        c.a *= smoothstep(inner - aa, inner + aa, r) * (1.0 - smoothstep(1.0 - aa * 1.5, 1.0, r));
    } else if (shape == 3) {
        float across = abs(v_uv.y * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.55, 1.0, across);
    } else if (shape == 4) {
        float soft = clamp(v_shape.y, 0.0, 1.0);
        c.a *= 1.0 - smoothstep(1.0 - soft - aa, 1.0, r);
    } else if (shape == 5) {
        c.a *= 1.0 - smoothstep(1.0 - aa * 1.5, 1.0, r);
    }
    if (c.a <= 0.002) discard;
    float keep = mix(1.0, fogKeep(length(u_cameraPos - v_worldPos)), u_fogAmount);
    if (u_additive > 0.5) c.rgb *= keep;
    else c.rgb = mix(u_fogColor, c.rgb, keep);
    o_color = c;
}
)";

// Each overlay vertex names the texture slot it samples and its clip box (pixels, top-left origin,
// snapped to whole pixels): a fragment is kept when its centre lies inside the box, the same pixels
// a scissor box would keep. The slots are picked with constant indices, as both dialects require,
// and sampled at level 0 (UI textures have no mipmaps, so this is what texture() would return).
// A software rasteriser may sample every slot of the chain for each pixel, so the slot count is a
// trade of draws against fill cost.
const char* const GlShaderSource::overlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_clip;
layout(location = 4) in float a_slot;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_clip;
flat out int v_slot;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_clip = a_clip;
    v_slot = int(a_slot + 0.5);
    gl_Position = vec4(a_position.x / u_screenSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_screenSize.y * 2.0, 0.0, 1.0);
}
)";

std::string GlShaderSource::overlayFragment(int slots) {
    std::string src = R"(
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_clip;
flat in int v_slot;
uniform vec2 u_screenSize;
out vec4 o_color;
)";
    for (int i = 0; i < slots; ++i) src += "uniform sampler2D u_texture" + std::to_string(i) + ";\n";
    src += R"(void main() {
    vec2 p = vec2(gl_FragCoord.x, u_screenSize.y - gl_FragCoord.y);
    if (p.x < v_clip.x || p.y < v_clip.y || p.x >= v_clip.z || p.y >= v_clip.w) discard;
    vec4 t = textureLod(u_texture0, v_uv, 0.0);
)";
    for (int i = 1; i < slots; ++i)
        src += "    if (v_slot == " + std::to_string(i) + ") t = textureLod(u_texture" + std::to_string(i) + ", v_uv, 0.0);\n";
    src += "    o_color = v_color * t;\n}\n";
    return src;
}

#undef KELVORA_FOG_GLSL

} // namespace engine
