// Scales the scene up to the screen and adds bloom, the colour table and the vignette, those that the smoothing pass
// has not already applied.
#include "screen_pass.glsl"

#ifdef FRAGMENT
#include "grade.glsl"
uniform sampler2D _BloomMap;
uniform float _BloomIntensity;

void main() {
    vec3 color = texture(_MainTex, vUv).rgb;
#ifdef HAS_BloomMap
    color += texture(_BloomMap, vUv).rgb * _BloomIntensity * (1.0 - color);
#endif
    oColor = vec4(Graded(color, vUv), 1.0);
}
#endif
