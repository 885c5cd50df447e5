// The sun's light, with its shadows, over an ambient light that is the sky's from above and the
// ground's from below; a soft highlight on glossy materials; then the haze. Light is white, so it
// scales a colour without turning its hue, and a colour lit past full brightness is scaled back
// as a whole rather than clipped channel by channel, which would wash it out.
in vec4 vColor;
in vec2 vUv;
#ifdef GLOSSY
in vec3 vNormal;
in vec3 vWorld;
#else
in vec3 vAmbient;
in vec3 vSun;
#endif
#ifdef SHADOWS
in vec3 vShadow;
#endif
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
#ifdef GLOSSY
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec4 uLightColor;
uniform vec4 uSkyAmbient;
uniform vec4 uGroundAmbient;
uniform float _Specular;   // highlight strength
uniform float _Shininess;  // highlight tightness (a power)
#endif
#ifdef SHADOWS
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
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

#ifdef SHADOWS
// How much of the sun reaches this point. The map compares the four nearest texels and blends
// them, which filters the shadow's edge; more lookups would soften it further at the cost of a
// whole frame's worth of lookups on a software rasteriser.
float Sunlight() {
  if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
  return 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, vShadow));
}
#endif

#ifdef HAZE
// The sky's colour behind this pixel, as the sky draws it.
vec3 SkyBehind() {
  float t = clamp((gl_FragCoord.y - 0.5) / max(uScreenHeight - 1.0, 1.0), 0.0, 1.0);
  return t < 0.5 ? mix(uHazeBottom.rgb, uHazeMiddle.rgb, t * 2.0) : mix(uHazeMiddle.rgb, uHazeTop.rgb, t * 2.0 - 1.0);
}
#endif

void main() {
  vec4 base = vColor;
#ifdef TEXTURED
  base *= MainTexel(vUv);
#endif
  float sunlight = 1.0;
#ifdef SHADOWS
  sunlight = Sunlight();
#endif
#ifdef GLOSSY
  vec3 n = normalize(vNormal);
  float sun = max(dot(n, -uLightDirection), 0.0) * sunlight;
  vec3 ambient = mix(uGroundAmbient.rgb, uSkyAmbient.rgb, 0.5 + 0.5 * n.y);
  vec3 rgb = base.rgb * (ambient + uLightColor.rgb * sun);
  vec3 halfway = normalize(normalize(uCameraPosition - vWorld) - uLightDirection);
  rgb += uLightColor.rgb * (_Specular * sun * pow(max(dot(n, halfway), 0.0), max(_Shininess, 1.0)));
#else
  vec3 rgb = base.rgb * (vAmbient + vSun * sunlight);
#endif
  float peak = max(rgb.r, max(rgb.g, rgb.b));
  if (peak > 1.0) rgb /= peak;
#ifdef HAZE
  rgb = mix(rgb, SkyBehind(), uHazeAmount * smoothstep(uHazeStart, uHazeEnd, length(vFromEye)));
#endif
  fragColor = vec4(rgb, base.a);
}
