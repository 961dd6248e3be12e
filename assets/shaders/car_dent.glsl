// Adds one dent to a damage map, or wipes the map. A larger brush value makes a smaller dent.
#include "screen_pass.glsl"

#ifdef FRAGMENT
uniform vec4 _Coordinate;
uniform float _BrushSize; // = 20
uniform float _Intensity; // = 1
uniform float _RepairFlag;

void main() {
    float dent = pow(max(1.0 - distance(vUv, _Coordinate.xy), 0.0), _BrushSize + 15.0) * _Intensity * 0.4;
    float damage = _RepairFlag > 0.5 ? 0.0 : min(texture(_MainTex, vUv).r + dent, 1.0);
    oColor = vec4(vec3(damage), 1.0);
}
#endif
