// GLSL 3.30 sources of the 3D pass: lit shapes, their shadow depth, the sky and the particles.
#pragma once

namespace wp::shaders {

// Per vertex: position, normal, own colour; per instance: three matrix rows, colour, size.
// VERTEX_LIGHT 1 lights the vertices (sun and sky, no shadow), which is exact on flat faces and
// leaves each pixel its pattern and fog. Starts after #version.
inline constexpr const char* shapeVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 own;
layout(location = 3) in vec4 row0;
layout(location = 4) in vec4 row1;
layout(location = 5) in vec4 row2;
layout(location = 6) in vec4 color;
layout(location = 7) in vec4 size;
uniform mat4 viewProjection;
uniform mat4 sunViewProjection;
uniform float normalOffset;
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 tint;
invariant gl_Position; // as in depthVertex: a faded shape's colour meets its own depth exactly
#if VERTEX_LIGHT
uniform vec3 towardsSun;
uniform vec3 sunLight;
uniform vec3 skyLight;
uniform vec3 groundLight;
#else
out vec3 sunPosition;
#endif
void main() {
    float bevel = size.w;
    vec4 local = vec4(position * (size.xyz - 2.0 * bevel) + normal * bevel, 1.0);
    vec3 n = bevel > 0.0 ? normal : normal / size.xyz;
    vec3 world = vec3(dot(row0, local), dot(row1, local), dot(row2, local));
    worldNormal = normalize(vec3(dot(row0.xyz, n), dot(row1.xyz, n), dot(row2.xyz, n)));
    worldPosition = world;
    tint = vec4(mix(color.rgb, own.rgb, own.a), color.a);
#if VERTEX_LIGHT
    vec3 ambient = mix(groundLight, skyLight, 0.5 + 0.5 * worldNormal.y);
    tint.rgb *= 2.0 * (ambient + sunLight * max(dot(worldNormal, towardsSun), 0.0));
#else
    vec4 sun = sunViewProjection * vec4(world + worldNormal * normalOffset, 1.0);
    sunPosition = sun.xyz * 0.5 + 0.5;
#endif
    gl_Position = viewProjection * vec4(world, 1.0);
}
)";

// Sun with shadow, sky and ground light, a little shine, the surface's pattern, and fog. Built
// in variants, as a software rasteriser runs both sides of every branch: SHADOW_TAPS 0 (no
// shadows), 1 or 4; SHINY 1 for the sun's highlight; FLOWING 1 for a pattern that drifts (water);
// VERTEX_LIGHT 1 for the light the vertices brought (no shadow, no highlight). Starts after
// #version.
inline constexpr const char* shapeFragment = R"(
in vec3 worldPosition;
in vec3 worldNormal;
in vec4 tint;
#if !VERTEX_LIGHT
in vec3 sunPosition;
#endif
uniform sampler2DArray surfaces;
uniform sampler2DShadow shadowMap;
uniform float layer;
uniform float tileMetres;
uniform vec2 flow;          // metres a second the pattern drifts
uniform float time;
uniform float shadowTexel;
uniform vec3 towardsSun;
uniform vec3 sunLight;
uniform vec3 skyLight;
uniform vec3 groundLight;
uniform vec3 horizon;
uniform vec3 eye;
uniform float fogDistance;
out vec4 fragColor;

float sunShadow() {
#if SHADOW_TAPS == 0 || VERTEX_LIGHT
    return 1.0;
#else
    vec3 p = clamp(sunPosition, 0.0, 1.0);
#if SHADOW_TAPS == 1
    float lit = texture(shadowMap, p);
#else
    float d = shadowTexel * 0.75;
    float lit = 0.25 * (texture(shadowMap, p + vec3(-d, -d, 0.0)) + texture(shadowMap, p + vec3(d, -d, 0.0)) +
                        texture(shadowMap, p + vec3(-d, d, 0.0)) + texture(shadowMap, p + vec3(d, d, 0.0)));
#endif
    // Fade out toward the map's edge (and beyond it) instead of stopping in a line.
    vec2 edge = min(sunPosition.xy, 1.0 - sunPosition.xy);
    return mix(1.0, lit, clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0));
#endif
}

void main() {
#if VERTEX_LIGHT
    vec3 a = abs(worldNormal); // its largest axis needs no unit length
#else
    vec3 n = normalize(worldNormal);
    vec3 a = abs(n);
#endif
    vec2 uv = a.y >= a.x && a.y >= a.z ? worldPosition.xz : (a.x >= a.z ? worldPosition.zy : worldPosition.xy);
#if FLOWING
    vec4 pattern = 0.5 * (texture(surfaces, vec3((uv + flow * time) / tileMetres, layer)) +
                          texture(surfaces, vec3((uv.yx * 0.77 - flow * time) / tileMetres, layer)));
#else
    vec4 pattern = texture(surfaces, vec3(uv / tileMetres, layer));
#endif
    vec3 toEye = eye - worldPosition;
    float distance = length(toEye);
#if VERTEX_LIGHT
    vec3 color = tint.rgb * pattern.rgb;
#else
    vec3 albedo = tint.rgb * pattern.rgb * 2.0;
    float lit = sunShadow();
    float sun = max(dot(n, towardsSun), 0.0) * lit;
    vec3 ambient = mix(groundLight, skyLight, 0.5 + 0.5 * n.y);
    vec3 color = albedo * (ambient + sunLight * sun);
#endif
#if SHINY
    vec3 halfway = normalize(towardsSun + toEye / max(distance, 1e-4));
    color += sunLight * (pattern.a * pow(max(dot(n, halfway), 0.0), 48.0) * lit * 0.6);
#endif
    float f = max(distance - 0.3 * fogDistance, 0.0) / fogDistance * 2.8;
    fragColor = vec4(mix(color, horizon, 1.0 - exp(-f * f)), tint.a);
}
)";

inline constexpr const char* depthVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 3) in vec4 row0;
layout(location = 4) in vec4 row1;
layout(location = 5) in vec4 row2;
layout(location = 7) in vec4 size;
uniform mat4 sunViewProjection; // or the camera's, for the depth of faded shapes
invariant gl_Position;
void main() {
    vec4 local = vec4(position * (size.xyz - 2.0 * size.w) + normal * size.w, 1.0);
    gl_Position = sunViewProjection * vec4(dot(row0, local), dot(row1, local), dot(row2, local), 1.0);
}
)";

inline constexpr const char* depthFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the whole view on the far plane; each pixel's ray from the eye picks the sky's
// colour.
inline constexpr const char* skyVertex = R"(#version 330 core
uniform vec3 right;
uniform vec3 up;
uniform vec3 forward;
out vec3 ray;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    ray = forward + right * corner.x + up * corner.y;
    gl_Position = vec4(corner, 1.0, 1.0); // on the far plane, behind every shape
}
)";

inline constexpr const char* skyFragment = R"(#version 330 core
in vec3 ray;
uniform vec3 zenith;
uniform vec3 horizon;
uniform vec3 towardsSun;
uniform vec3 sunLight;
out vec4 fragColor;
// Powers by multiplication: a software rasteriser's pow is a logarithm and an exponential.
void main() {
    vec3 d = normalize(ray);
    float up = max(d.y, 0.0);
    vec3 sky = mix(horizon, zenith, sqrt(up) * (0.9 + 0.1 * up)); // within 0.01 of up to the 0.55
    float s = max(dot(d, towardsSun), 0.0);
    float s4 = s * s;
    s4 *= s4;
    float s128 = s4 * s4; // s to the 8th, then squared up to the 128th
    s128 *= s128;
    s128 *= s128;
    s128 *= s128;
    s128 *= s128;
    float s256 = s128 * s128;
    float s900 = s256 * s256 * s256 * s128 * s4;
    sky += sunLight * (s900 * 1.2 + s4 * s4 * s4 * 0.12);
    fragColor = vec4(sky, 1.0);
}
)";

// Camera-facing quads, four corners from the vertex number; premultiplied colour so glowing
// particles add light and smoke covers what is behind it, in one sorted draw.
inline constexpr const char* particleVertex = R"(#version 330 core
layout(location = 0) in vec4 placeAndWidth;
layout(location = 1) in vec4 color;
layout(location = 2) in float glows;
uniform mat4 viewProjection;
uniform vec3 right;
uniform vec3 up;
uniform vec3 eye;
uniform vec3 horizon;
uniform float fogDistance;
out vec2 corner;
out vec4 tint;
void main() {
    corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec3 world = placeAndWidth.xyz + (right * corner.x + up * corner.y) * placeAndWidth.w * 0.5;
    float f = max(length(eye - placeAndWidth.xyz) - 0.3 * fogDistance, 0.0) / fogDistance * 2.8;
    float fog = 1.0 - exp(-f * f);
    vec3 rgb = mix(color.rgb, glows > 0.5 ? vec3(0.0) : horizon, fog);
    tint = vec4(rgb * color.a, glows > 0.5 ? 0.0 : color.a);
    gl_Position = viewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* particleFragment = R"(#version 330 core
in vec2 corner;
in vec4 tint;
out vec4 fragColor;
void main() {
    float r = dot(corner, corner);
    if (r > 1.0)
        discard;
    float soft = 1.0 - r;
    fragColor = tint * soft * soft;
}
)";

// Edge smoothing over the finished 3D picture (a fast approximate anti-aliasing), drawn over the
// whole window from a picture of any size, which it scales up on the way: where the brightness
// of the four diagonal neighbours says an edge runs, the pixel is blended with them.
inline constexpr const char* smoothVertex = R"(#version 330 core
out vec2 uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* smoothFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D picture;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    // The middle read filtered, for the scaling; the neighbours unfiltered, half the cost on a
    // software rasteriser.
    ivec2 last = textureSize(picture, 0) - 1;
    ivec2 p = clamp(ivec2(uv * vec2(last + 1)), ivec2(0), last);
    vec3 middle = texture(picture, uv).rgb;
    vec3 cNW = texelFetch(picture, clamp(p + ivec2(-1, -1), ivec2(0), last), 0).rgb;
    vec3 cNE = texelFetch(picture, clamp(p + ivec2(1, -1), ivec2(0), last), 0).rgb;
    vec3 cSW = texelFetch(picture, clamp(p + ivec2(-1, 1), ivec2(0), last), 0).rgb;
    vec3 cSE = texelFetch(picture, clamp(p + ivec2(1, 1), ivec2(0), last), 0).rgb;
    float nw = luma(cNW), ne = luma(cNE), sw = luma(cSW), se = luma(cSE);
    // Across an edge the pixel takes in its diagonal neighbours, the more the sharper the edge;
    // flat neighbourhoods (most of the picture) keep their pixel.
    float contrast = max(max(nw, ne), max(sw, se)) - min(min(nw, ne), min(sw, se));
    vec3 around = 0.25 * (cNW + cNE + cSW + cSE);
    fragColor = vec4(mix(middle, around, 0.5 * smoothstep(0.04, 0.25, contrast)), 1.0);
}
)";

} // namespace wp::shaders
