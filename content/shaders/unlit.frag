in vec4 vColor;
in vec2 vUv;

uniform sampler2D _MainTex;
uniform int uHasTexture;

out vec4 fragColor;

void main() {
  vec4 base = vColor;
  if (uHasTexture != 0) base *= texture(_MainTex, vUv);
  fragColor = base;
}
