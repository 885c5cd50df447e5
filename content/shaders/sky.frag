uniform vec4 _TopColor;
uniform vec4 _MiddleColor;
uniform vec4 _BottomColor;
uniform float uScreenHeight;  // pixels

out vec4 fragColor;

void main() {
  // 0 at the centre of the bottom row, 1 at the centre of the top row.
  float t = clamp((gl_FragCoord.y - 0.5) / max(uScreenHeight - 1.0, 1.0), 0.0, 1.0);
  vec3 rgb = t < 0.5 ? mix(_BottomColor.rgb, _MiddleColor.rgb, t * 2.0)
                     : mix(_MiddleColor.rgb, _TopColor.rgb, t * 2.0 - 1.0);
  fragColor = vec4(rgb, 1.0);
}
