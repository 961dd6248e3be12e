// An instrument's glowing arc, which fills clockwise from the lower left, and its reading in three digits.
#include "surface.glsl"

#ifdef FRAGMENT
uniform vec4 _Color;      // = 1 1 1 1
uniform float _Thickness; // = 1
uniform float _Progress;  // the share of the circle
uniform float _Reading;
uniform float _Decimals;

// Five rows of three lamps for each digit, the top row in the highest bits.
const int Digits[10] = int[10](31599, 11415, 29671, 29647, 23497, 31183, 31215, 29257, 31727, 31695);

float Reading(vec2 at) {
    ivec2 lamp = ivec2(floor(at));
    if (lamp.x < 0 || lamp.x > 10 || lamp.y < -1 || lamp.y > 4) {
        return 0.0;
    }
    if (lamp.y < 0 || lamp.x % 4 == 3) {
        return float(_Decimals > 0.0 && lamp == ivec2(7, -1));
    }
    int number = int(max(_Reading, 0.0) * pow(10.0, _Decimals) + 0.5) / (lamp.x < 4 ? 100 : lamp.x < 8 ? 10 : 1);
    return number == 0 && lamp.x < 4 ? 0.0 : float((Digits[number % 10] >> (lamp.y * 3 + 2 - lamp.x % 4)) & 1);
}

void Describe(inout Surface surface) {
    vec2 at = vUv * 2.0 - 1.0;
    float around = fract(atan(at.x, at.y) / 6.2832 + 0.36);
    float arc = step(1.0 - 0.14 * _Thickness, length(at)) * step(length(at), 1.0) * step(around, _Progress);
    if (arc + Reading((at - vec2(-0.44, -0.78)) / 0.08) < 0.5) {
        discard;
    }
    surface.albedo = vec3(0.0);
    surface.emission = _Color.rgb * 0.2;
}
#endif
