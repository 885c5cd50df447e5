in vec4 vColor;
in vec2 vUv0;

// White when the graphic has no texture; a glyph atlas is white with coverage in alpha.
uniform sampler2D _MainTex;

out vec4 fragColor;

void main() {
  fragColor = vColor * texture(_MainTex, vUv0);
}
