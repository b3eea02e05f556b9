// Light-mapped scene meshes: diffuse times light map, then contrast and
// brightness (rooms, lamps, the table bottom). A part with an emissive map
// (a window's sky, the television, neon) shows that picture's own light: the
// room's light on it would add to it and wash a pale sky out to a white block.
parameter matrix worldViewProj;
parameter texture diffuse { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; AddressU = Wrap; AddressV = Wrap; }
parameter texture lightmap { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; AddressU = Clamp; AddressV = Clamp; }
parameter texture emissivemap { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; AddressU = Wrap; AddressV = Wrap; }
parameter float4 contrast;
parameter float4 brightness;
parameter float alphaMod;
parameter bool hasEmissive;

vertexshader vsLightmap model 2.0 <<<
out vec2 vTex0;
out vec2 vTex1;
void main() {
  gl_Position = worldViewProj * vec4(inPosition.xyz, 1.0);
  vTex0 = inTexCoord0;
  vTex1 = inTexCoord1;
}
>>>
pixelshader psLightmap model 2.0 <<<
in vec2 vTex0;
in vec2 vTex1;
void main() {
  vec4 base = texture(diffuse, vTex0);
  vec3 light = texture(lightmap, vTex1).rgb;
  vec3 colour = base.rgb * light * contrast.rgb + brightness.rgb * base.rgb;
  if (hasEmissive) colour = texture(emissivemap, vTex0).rgb;
  outColor = vec4(colour, base.a);
}
>>>
pixelshader psLightmapDetail model 2.0 <<<
in vec2 vTex0;
in vec2 vTex1;
void main() {
  vec4 base = texture(diffuse, vTex0);
  vec3 light = texture(lightmap, vTex1).rgb;
  vec3 colour = base.rgb * light * contrast.rgb;
  if (hasEmissive) colour = texture(emissivemap, vTex0).rgb;
  outColor = vec4(colour, base.a * alphaMod);
}
>>>

technique LightmapEmissive { pass p0 { VertexShader = vsLightmap; PixelShader = psLightmap;
  ZEnable = true; ZWriteEnable = true; CullMode = None; } }
technique LightmapDetail { pass p0 { VertexShader = vsLightmap; PixelShader = psLightmapDetail;
  ZEnable = true; CullMode = None; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
