// Its own colour, whatever the light; far away it fades into the sky as lit surfaces do.
in vec4 vColor;
in vec2 vUv;
#ifdef HAZE
in vec3 vFromEye;
#endif

#ifdef TEXTURED
uniform sampler2D _MainTex;
// A glyph atlas holds its coverage alone, in red: it reads as white with that coverage in alpha.
uniform bool _MainTexIsCoverage;

vec4 MainTexel(vec2 uv) {
  vec4 texel = texture(_MainTex, uv);
  return _MainTexIsCoverage ? vec4(1.0, 1.0, 1.0, texel.r) : texel;
}
#endif
#ifdef HAZE
uniform vec4 uHazeTop;
uniform vec4 uHazeMiddle;
uniform vec4 uHazeBottom;
uniform float uHazeStart;
uniform float uHazeEnd;
uniform float uHazeAmount;
uniform float uScreenHeight;
#endif

out vec4 fragColor;

void main() {
  vec4 base = vColor;
#ifdef TEXTURED
  base *= MainTexel(vUv);
#endif
#ifdef HAZE
  float t = clamp((gl_FragCoord.y - 0.5) / max(uScreenHeight - 1.0, 1.0), 0.0, 1.0);
  vec3 sky = t < 0.5 ? mix(uHazeBottom.rgb, uHazeMiddle.rgb, t * 2.0) : mix(uHazeMiddle.rgb, uHazeTop.rgb, t * 2.0 - 1.0);
  base.rgb = mix(base.rgb, sky, uHazeAmount * smoothstep(uHazeStart, uHazeEnd, length(vFromEye)));
#endif
  fragColor = base;
}
