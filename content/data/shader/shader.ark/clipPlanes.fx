// Coloured polygons of a display list kept on the positive side of four
// planes over world positions (a, b, c, d: kept where a x + b y + c z + d >= 0).
parameter matrix worldViewProj;
parameter matrix world;
parameter float4 cp0;
parameter float4 cp1;
parameter float4 cp2;
parameter float4 cp3;

vertexshader vsClipped model 2.0 <<<
out vec3 vWorld;
out vec4 vColor;
void main() {
  vec4 p = vec4(inPosition.xyz, 1.0);
  gl_Position = worldViewProj * p;
  vWorld = (p * world).xyz;
  vColor = inColor;
}
>>>
pixelshader psClipped model 2.0 <<<
in vec3 vWorld;
in vec4 vColor;
void main() {
  vec4 p = vec4(vWorld, 1.0);
  if (dot(p, cp0) < 0.0 || dot(p, cp1) < 0.0 || dot(p, cp2) < 0.0 || dot(p, cp3) < 0.0) discard;
  outColor = vColor;
}
>>>

technique ClippedPoly { pass p0 { VertexShader = vsClipped; PixelShader = psClipped; ZEnable = true; CullMode = None;
  AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
