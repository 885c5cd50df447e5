in vec4 vColor;
in vec2 vUv0;

// White when the graphic has no texture.
uniform sampler2D _MainTex;
// A glyph atlas holds its coverage alone, in red: it reads as white with that coverage in alpha.
uniform bool _MainTexIsCoverage;

vec4 MainTexel(vec2 uv) {
  vec4 texel = texture(_MainTex, uv);
  return _MainTexIsCoverage ? vec4(1.0, 1.0, 1.0, texel.r) : texel;
}

out vec4 fragColor;

void main() {
  fragColor = vColor * MainTexel(vUv0);
}
