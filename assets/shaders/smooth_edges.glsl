// Blurs along edges, found from the brightness of the four diagonal neighbours. Stands in for multisampling. It also
// gives the scene its look, at the scene's size rather than the larger screen's.
#include "screen_pass.glsl"

#ifdef FRAGMENT
#include "grade.glsl"

vec4 At(vec2 offset) { return textureLod(_MainTex, vUv + offset * _MainTex_TexelSize.xy, 0.0); }

void main() {
    vec4 a = At(vec2(-0.5, -0.5)), b = At(vec2(0.5, -0.5)), c = At(vec2(-0.5, 0.5)), d = At(vec2(0.5, 0.5));
    vec4 brightness = vec4(a.g + a.r, b.g + b.r, c.g + c.r, d.g + d.r);
    vec2 along = vec2(dot(brightness, vec4(-1, -1, 1, 1)), dot(brightness, vec4(1, -1, 1, -1)));
    float contrast = max(abs(along.x), abs(along.y));
    along = clamp(along / (min(abs(along.x), abs(along.y)) + 0.04), -4.0, 4.0) * smoothstep(0.05, 0.15, contrast) * 0.3;
    vec4 color = 0.5 * (At(along) + At(-along));
    oColor = vec4(WithLook(color.rgb, vUv), color.a);
}
#endif
