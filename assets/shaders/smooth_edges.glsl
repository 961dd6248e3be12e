// Blurs along edges, found from the brightness of the eight pixels around. Stands in for multisampling. It also gives
// the scene its look, at the scene's size rather than the larger screen's. The picture drawn is the size of the one
// read.
#include "screen_pass.glsl"

#ifdef FRAGMENT
#include "grade.glsl"

vec4 At(vec2 offset) { return textureLod(_MainTex, vUv + offset * _MainTex_TexelSize.xy, 0.0); }

float BrightnessAt(ivec2 pixel) {
    vec3 color = texelFetch(_MainTex, clamp(pixel, ivec2(0), ivec2(_MainTex_TexelSize.zw) - 1), 0).rgb;
    return color.r + color.g;
}

void main() {
    // How the brightness of the 2 x 2 blocks that meet at this pixel changes down and across, from the eight pixels
    // around it read plainly: a processor that draws pays less for those than for four filtered reads of the blocks.
    // The pixel's own brightness takes no part.
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    float l00 = BrightnessAt(pixel + ivec2(-1, -1)), l10 = BrightnessAt(pixel + ivec2(0, -1)),
          l20 = BrightnessAt(pixel + ivec2(1, -1));
    float l01 = BrightnessAt(pixel + ivec2(-1, 0)), l21 = BrightnessAt(pixel + ivec2(1, 0));
    float l02 = BrightnessAt(pixel + ivec2(-1, 1)), l12 = BrightnessAt(pixel + ivec2(0, 1)),
          l22 = BrightnessAt(pixel + ivec2(1, 1));
    vec2 along = 0.25 * vec2(l02 + 2.0 * l12 + l22 - l00 - 2.0 * l10 - l20, l00 + 2.0 * l01 + l02 - l20 - 2.0 * l21 - l22);
    float contrast = max(abs(along.x), abs(along.y));
    along = clamp(along / (min(abs(along.x), abs(along.y)) + 0.04), -4.0, 4.0) * smoothstep(0.05, 0.15, contrast) * 0.3;
    vec4 color = 0.5 * (At(along) + At(-along));
    oColor = vec4(WithLook(color.rgb, vUv), color.a);
}
#endif
