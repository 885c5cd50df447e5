in vec3 vNormal;
in vec4 vColor;

uniform vec3 uLightDirection;
uniform vec4 uLightColor;
uniform vec4 uSkyAmbient;
uniform vec4 uGroundAmbient;

out vec4 fragColor;

void main() {
  // Flat pieces are seen from both sides: the back shades as if it faced the viewer.
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 ambient = mix(uGroundAmbient.rgb, uSkyAmbient.rgb, 0.5 + 0.5 * n.y);
  fragColor = vec4(vColor.rgb * (ambient + uLightColor.rgb * diffuse), vColor.a);
}
