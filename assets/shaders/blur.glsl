// Four diagonal taps. Run down a chain of ever smaller pictures and up again, they add up to a wide, soft blur.
#include "screen_pass.glsl"

#ifdef FRAGMENT
uniform float _Reach; // = 1
uniform float _Knee;
uniform float _Threshold;
uniform float _Weight; // = 1

vec3 Tap(vec2 offset) {
    vec3 color = texture(_MainTex, vUv + offset * _MainTex_TexelSize.xy * _Reach).rgb;
#ifdef HAS_Threshold
    // Undoes the tone map's shoulder, to tell a lamp from a white wall.
    float peak = min(max(color.r, max(color.g, color.b)), 0.997);
    float over = max(peak * peak - _Knee, 0.0);
    float light = peak * peak - over + over * (1.0 - _Knee) / (1.0 - _Knee - over);
    color *= color * clamp((light - _Threshold) * 0.5, 0.0, 1.0);
#endif
    return color;
}

void main() {
    oColor = vec4((Tap(vec2(1, 1)) + Tap(vec2(-1, 1)) + Tap(vec2(1, -1)) + Tap(vec2(-1, -1))) * 0.25, _Weight);
}
#endif
