// A see-through shape in one colour, brighter at its rim, with lines that climb it.
#include "frame.glsl"

VARYING vec3 vWorld;
VARYING vec3 vNormal;

#ifdef VERTEX
#include "geometry.glsl"

void main() {
    ToWorld(vWorld, vNormal);
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
#endif

#ifdef FRAGMENT
uniform vec4 _Color; // = 1 1 1 1
out vec4 oColor;

void main() {
    float rim = 1.0 - abs(dot(normalize(vNormal), normalize(uCamera.xyz - vWorld)));
    float lines = 0.5 + 0.5 * sin(vWorld.y * 60.0 - uCamera.w * 5.0);
    oColor = vec4(_Color.rgb * (0.85 + 0.5 * rim), _Color.a * (0.42 + 0.4 * rim * rim + 0.1 * lines));
}
#endif
