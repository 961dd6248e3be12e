// The graded sky with its sun and clouds. With _Probe it paints the surroundings that glossy things mirror instead.
#include "frame.glsl"

VARYING vec3 vRay;

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
uniform mat4 _ScreenToRay;

void main() {
    vec4 ray = _ScreenToRay * vec4(aPosition.xy, 1.0, 1.0);
    vRay = ray.xyz / ray.w;
    gl_Position = vec4(aPosition.xy, 0.999999, 1.0);
}
#endif

#ifdef FRAGMENT
uniform vec4 _Zenith;
uniform vec4 _Middle;
uniform vec4 _Ground;
uniform float _Clouds;
uniform float _StripLights;
uniform float _SunDisc;
uniform sampler2D uNoise;
out vec4 oColor;

vec3 Gradient(vec3 ray) {
    float height = max(ray.y, 0.0);
    vec3 sky = mix(ToLinear(_Middle.rgb), ToLinear(_Zenith.rgb), smoothstep(0.05, 0.6, height));
    float low = 1.0 - height;
    low *= low;
    low *= low;
    low *= low;
    return mix(sky, HazeColor(ray), low * (0.4 + 0.6 * low));
}

vec3 WithClouds(vec3 sky, vec3 ray) {
    vec2 at = ray.xz / (max(ray.y, 0.0) + 0.14) * vec2(0.05, 0.085) + uCamera.w * 0.0004;
    vec4 noise = textureLod(uNoise, at, 0.0);
    float density = noise.a - 0.66 + _Clouds * 0.3;
#if QUALITY >= 1
    density += (textureLod(uNoise, at * 4.3, 0.0).a - 0.5) * 0.16;
#endif
    vec3 lit = HazeColor(ray) * 0.55 + uSunColor.rgb * 0.24 + 0.06;
    vec3 cloud = mix(lit, lit * vec3(0.7, 0.69, 0.8), smoothstep(0.06, 0.3, density));
    return mix(sky, cloud, smoothstep(0.0, 0.2, density) * smoothstep(0.015, 0.16, ray.y) * 0.85);
}

// Long lamps overhead and a softer band on the walls, which draw the lines of a body in a showroom.
float StripLights(vec3 ray) {
    vec2 ceiling = ray.xz / max(ray.y, 0.02);
    float lamps = smoothstep(0.17, 0.12, abs(fract(ceiling.x * 0.7 + 0.5) - 0.5)) *
                  smoothstep(2.4, 2.1, abs(ceiling.x)) * smoothstep(2.6, 2.2, abs(ceiling.y));
    float band = smoothstep(0.05, 0.03, abs(ray.y - 0.16)) * smoothstep(0.25, 0.3, abs(ray.x * ray.z * 2.0 - 0.1));
    return lamps + band * 0.7;
}

void main() {
    vec3 ray = normalize(vRay);
    vec3 light = Gradient(ray);
#ifdef HAS_SunDisc
    float offSun = 1.0 - dot(ray, uSunDirection.xyz);
    light += uSunColor.rgb * (0.0012 / (offSun + 0.004) + smoothstep(0.0003, 0.0002, offSun) * 8.0);
#endif
#ifdef HAS_Clouds
    light = WithClouds(light, ray);
#endif
#ifdef HAS_Probe
    // An uneven skyline gives paint the wavering edge by which the eye knows a mirror.
    float skyline = textureLod(uNoise, normalize(ray.xz + 1e-4) * 0.2, 0.0).r * 0.12 - 0.03;
    vec3 ground = ToLinear(_Ground.rgb) * mix(1.0, 0.3, smoothstep(-0.02, -0.3, ray.y));
    light = mix(ground, light, smoothstep(-0.01, 0.01, ray.y - skyline)) + StripLights(ray) * _StripLights;
    oColor = vec4(sqrt(light * 0.25), 1.0);
#else
    float grain = fract(dot(gl_FragCoord.xy, vec2(0.7548777, 0.5698403))) - 0.5;
    oColor = vec4(ToDisplay(light) + grain / 255.0, 1.0);
#endif
}
#endif
