in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;

uniform vec3 uLightDirection;  // the way the light travels
uniform vec4 uLightColor;
uniform vec4 uAmbientColor;
uniform sampler2D _MainTex;
uniform int uHasTexture;

out vec4 fragColor;

void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  // A little more ambient from above than from below keeps unlit sides from looking flat.
  vec3 ambient = uAmbientColor.rgb * (0.85 + 0.15 * n.y);
  vec4 base = vColor;
  if (uHasTexture != 0) base *= texture(_MainTex, vUv);
  fragColor = vec4(base.rgb * (ambient + uLightColor.rgb * diffuse), base.a);
}
