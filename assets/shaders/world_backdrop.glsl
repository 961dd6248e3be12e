// The mountains of the scaled skybox. However small and near they are drawn, they lie just in front of the sky, so
// later triangles cover earlier ones. Vertex alpha is how much of them shows through the haze.
#include "frame.glsl"

VARYING vec3 vColor;

#ifdef VERTEX
#include "geometry.glsl"

void main() {
    vec3 world, normal;
    ToWorld(world, normal);
    vec3 light = uSunColor.rgb * max(dot(normal, uSunDirection.xyz), 0.0) + uAmbientSky.rgb;
    vec3 air = HazeColor(normalize(world - uCamera.xyz)) * mix(vec3(1.0), vec3(0.72, 0.8, 1.0), min(aColor.a * 3.0, 1.0));
    vColor = ToDisplay(mix(air, ToLinear(aColor.rgb) * light, aColor.a));
    gl_Position = uViewProjection * vec4(world, 1.0);
    gl_Position.z = gl_Position.w * 0.999997;
}
#endif

#ifdef FRAGMENT
out vec4 oColor;

void main() { oColor = vec4(vColor, 1.0); }
#endif
