// Scales the scene up to the screen, and adds bloom, the colours and the vignette where the smoothing pass has not.
#include "screen_pass.glsl"

#ifdef FRAGMENT
#include "grade.glsl"

void main() { oColor = vec4(WithLook(textureLod(_MainTex, vUv, 0.0).rgb, vUv), 1.0); }
#endif
