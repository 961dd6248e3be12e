// One decal blended over the canvas below it, pixel for pixel as the processor draws it, so that a design looks the
// same with a window and without: bilinear samples weighted by alpha, and straight alpha kept in the target.
#include "screen_pass.glsl"

#ifdef FRAGMENT
uniform sampler2D _Under;
// From a target pixel to the decal's plane: x and y as rows of a 2x3 matrix.
uniform vec4 _PlaneX;
uniform vec4 _PlaneY;
// Half the drawn area, then one copy of the picture.
uniform vec4 _Area;
// The first and the end pixel of the clip, in x and y.
uniform vec4 _Clip;
uniform vec4 _Tint;
uniform float _Repeats;

vec4 Fetch(vec2 uv) {
    ivec2 size = textureSize(_MainTex, 0);
    uv = clamp(uv - 0.5, vec2(0.0), vec2(size - 1));
    ivec2 p0 = ivec2(uv);
    ivec2 p1 = min(p0 + 1, size - 1);
    vec2 f = uv - vec2(p0);
    vec4 c00 = texelFetch(_MainTex, p0, 0);
    vec4 c10 = texelFetch(_MainTex, ivec2(p1.x, p0.y), 0);
    vec4 c01 = texelFetch(_MainTex, ivec2(p0.x, p1.y), 0);
    vec4 c11 = texelFetch(_MainTex, p1, 0);
    // Weighted by alpha, so that the clear pixels round a shape do not darken its edge.
    float w00 = (1.0 - f.x) * (1.0 - f.y) * c00.a;
    float w10 = f.x * (1.0 - f.y) * c10.a;
    float w01 = (1.0 - f.x) * f.y * c01.a;
    float w11 = f.x * f.y * c11.a;
    float alpha = w00 + w10 + w01 + w11;
    if (alpha <= 0.0) return vec4(0.0);
    return vec4((w00 * c00.rgb + w10 * c10.rgb + w01 * c01.rgb + w11 * c11.rgb) / alpha, alpha);
}

void main() {
    vec2 pixel = gl_FragCoord.xy;
    vec4 under = texelFetch(_Under, ivec2(pixel), 0);
    oColor = under;
    if (pixel.x < _Clip.x || pixel.y < _Clip.y || pixel.x >= _Clip.z || pixel.y >= _Clip.w) return;
    vec3 point = vec3(pixel, 1.0);
    vec2 local = vec2(dot(_PlaneX.xyz, point), dot(_PlaneY.xyz, point));
    vec2 halfArea = _Area.xy;
    if (abs(local.x) > halfArea.x || abs(local.y) > halfArea.y) return;
    vec2 tile = _Area.zw;
    vec2 inTile = local + halfArea;
    if (_Repeats > 0.5) inTile -= floor(inTile / tile) * tile;
    vec4 source = Fetch(inTile * vec2(textureSize(_MainTex, 0)) / tile);
    float alpha = source.a * _Tint.a;
    if (alpha <= 0.0) return;
    float below = under.a * (1.0 - alpha);
    float coverage = alpha + below;
    oColor = vec4(clamp((source.rgb * _Tint.rgb * alpha + under.rgb * below) / coverage, 0.0, 1.0), coverage);
}
#endif
