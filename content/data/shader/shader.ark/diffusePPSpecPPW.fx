// Per-pixel diffuse and specular scene meshes, and the Detail family that
// draws any mesh plainly, clipped, or faded along the cue.
parameter matrix worldViewProj;
parameter matrix world;
parameter float4 eyePosition;
parameter float4 lightPosition;
parameter float4 lightLength;
parameter float4 lightDiffuse;
parameter float4 lightAmbient;
parameter float4 lightAtten;
parameter float4 lightSpecular;
parameter float4 lightPosArray0;
parameter float4 lightPosArray1;
parameter float4 lightPosArray2;
parameter float4 lightPosArray3;
parameter float4 lightPosArray4;
parameter float4 lightPosArray5;
parameter float4 lightPosArray6;
parameter float4 lightPosArray7;
parameter int numlights;
parameter float specularScale;
parameter float alphaMod;
parameter bool useNormalXforAlphaMod;
parameter bool hasReflect;
parameter float4 cp0;
parameter float4 cp1;
parameter float4 cp2;
parameter float4 cp3;
parameter float4 center;
parameter float4 center2;
parameter float4 center3;
parameter float radiusSqr;
parameter float radiusSqr2;
parameter float radiusSqr3;
parameter float alphaThresh;
parameter float tipAlpha;
parameter float buttAlpha;
parameter float shadowLength;
parameter float4 tipPos;
parameter float4 buttDir;
parameter texture diffuse { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; AddressU = Wrap; AddressV = Wrap; }
parameter texture specular { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; AddressU = Wrap; AddressV = Wrap; }
parameter texture reflection { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; AddressU = Wrap; AddressV = Wrap; }

vertexshader vsSpec model 2.0 <<<
out vec3 vWorld;
out vec3 vN;
out vec2 vTex;
void main() {
  vec4 p = vec4(inPosition.xyz, 1.0);
  gl_Position = worldViewProj * p;
  vWorld = (p * world).xyz;
  vN = (vec4(inNormal, 0.0) * world).xyz;
  vTex = inTexCoord0;
}
>>>
pixelshader psSpec model 3.0 <<<
in vec3 vWorld;
in vec3 vN;
in vec2 vTex;
void main() {
  vec3 n = normalize(vN);
  vec4 base = texture(diffuse, vTex);
  vec4 lights[8] = vec4[8](lightPosArray0, lightPosArray1, lightPosArray2, lightPosArray3,
                           lightPosArray4, lightPosArray5, lightPosArray6, lightPosArray7);
  vec3 toEye = normalize(eyePosition.xyz - vWorld);
  // Power 30 by squaring: a fraction of the cost of pow on a software
  // rasteriser; the diffuse colour is taken once after the loop.
  float diffuseScalar = 0.0;
  float specSum = 0.0;
  int count = clamp(numlights, 1, 8);
  for (int i = 0; i < count; ++i) {
    vec3 l = lights[i].xyz - vWorld;
    float d2 = dot(l, l);
    float inv = inversesqrt(max(d2, 1e-8));
    float d = d2 * inv;
    l *= inv;
    float atten = 1.0 / max(lightAtten.x + lightAtten.y * d + lightAtten.z * d * d, 0.0001);
    diffuseScalar += abs(dot(n, l)) * atten;
    vec3 h = l + toEye;
    float nh = max(dot(n, h), 0.0) * inversesqrt(max(dot(h, h), 1e-8));
    float nh2 = nh * nh, nh4 = nh2 * nh2, nh8 = nh4 * nh4, nh16 = nh8 * nh8;
    specSum += nh16 * nh8 * nh4 * nh2 * atten;
  }
  float lightCount = float(count);
  vec3 diffuseSum = lightDiffuse.rgb * (diffuseScalar / lightCount);
  specSum /= lightCount;
  outColor = vec4(base.rgb * (lightAmbient.rgb + diffuseSum) + lightSpecular.rgb * specSum * specularScale * 0.1,
                  base.a * alphaMod);
}
>>>
pixelshader psSpecMap model 3.0 <<<
in vec3 vWorld;
in vec3 vN;
in vec2 vTex;
void main() {
  vec3 n = normalize(vN);
  vec4 base = texture(diffuse, vTex);
  vec3 l = normalize(lightPosition.xyz - vWorld);
  vec3 toEye = normalize(eyePosition.xyz - vWorld);
  float nh = max(dot(n, normalize(l + toEye)), 0.0);
  float nh2 = nh * nh, nh4 = nh2 * nh2, nh8 = nh4 * nh4;
  float s = nh8 * nh8 * nh8 * nh4 * nh2 * texture(specular, vTex).r;  // power 30
  outColor = vec4(base.rgb * (lightAmbient.rgb + lightDiffuse.rgb * abs(dot(n, l))) +
                  lightSpecular.rgb * s * specularScale * 0.1, base.a * alphaMod);
}
>>>
pixelshader psDetail model 2.0 <<<
in vec3 vWorld;
in vec3 vN;
in vec2 vTex;
void main() {
  vec4 c = texture(diffuse, vTex);
  c.a *= useNormalXforAlphaMod ? clamp(vN.x, 0.0, 1.0) : alphaMod;
  outColor = c;
}
>>>
pixelshader psDetailClip model 2.0 <<<
in vec3 vWorld;
in vec3 vN;
in vec2 vTex;
void main() {
  vec4 p = vec4(vWorld, 1.0);
  if (dot(p, cp0) < 0.0 || dot(p, cp1) < 0.0 || dot(p, cp2) < 0.0 || dot(p, cp3) < 0.0) discard;
  vec4 c = texture(diffuse, vTex);
  c.a *= useNormalXforAlphaMod ? clamp(vN.x, 0.0, 1.0) : alphaMod;
  outColor = c;
}
>>>
pixelshader psDetailClipRadius model 2.0 <<<
in vec3 vWorld;
in vec3 vN;
in vec2 vTex;
void main() {
  vec4 p = vec4(vWorld, 1.0);
  if (dot(p, cp0) < 0.0 || dot(p, cp1) < 0.0 || dot(p, cp2) < 0.0 || dot(p, cp3) < 0.0) discard;
  vec3 d = vWorld - center.xyz;
  if (dot(d, d) > radiusSqr) discard;
  vec4 c = texture(diffuse, vTex);
  c.a *= useNormalXforAlphaMod ? clamp(vN.x, 0.0, 1.0) : alphaMod;
  outColor = c;
}
>>>
pixelshader psDetailClipRadiusOut model 2.0 <<<
in vec3 vWorld;
in vec3 vN;
in vec2 vTex;
void main() {
  vec4 p = vec4(vWorld, 1.0);
  if (dot(p, cp0) < 0.0 || dot(p, cp1) < 0.0 || dot(p, cp2) < 0.0 || dot(p, cp3) < 0.0) discard;
  vec3 d1 = vWorld - center.xyz, d2 = vWorld - center2.xyz, d3 = vWorld - center3.xyz;
  if (dot(d1, d1) < radiusSqr || dot(d2, d2) < radiusSqr2 || dot(d3, d3) < radiusSqr3) discard;
  vec4 c = texture(diffuse, vTex);
  c.a *= useNormalXforAlphaMod ? clamp(vN.x, 0.0, 1.0) : alphaMod;
  outColor = c;
}
>>>
pixelshader psCue model 2.0 <<<
in vec3 vWorld;
in vec3 vN;
in vec2 vTex;
float CueAlpha() {
  float t = clamp(dot(vWorld - tipPos.xyz, buttDir.xyz) / max(shadowLength, 0.0001), 0.0, 1.0);
  return mix(tipAlpha, buttAlpha, t);
}
void main() {
  vec4 c = texture(diffuse, vTex);
  c.a *= CueAlpha();
  if (c.a < alphaThresh) discard;
  outColor = c;
}
>>>
pixelshader psCueClip model 2.0 <<<
in vec3 vWorld;
in vec3 vN;
in vec2 vTex;
void main() {
  vec4 p = vec4(vWorld, 1.0);
  if (dot(p, cp0) < 0.0 || dot(p, cp1) < 0.0 || dot(p, cp2) < 0.0 || dot(p, cp3) < 0.0) discard;
  float t = clamp(dot(vWorld - tipPos.xyz, buttDir.xyz) / max(shadowLength, 0.0001), 0.0, 1.0);
  vec4 c = texture(diffuse, vTex);
  c.a *= mix(tipAlpha, buttAlpha, t);
  if (c.a < alphaThresh) discard;
  outColor = c;
}
>>>
pixelshader psCueClipRadius model 2.0 <<<
in vec3 vWorld;
in vec3 vN;
in vec2 vTex;
void main() {
  vec4 p = vec4(vWorld, 1.0);
  if (dot(p, cp0) < 0.0 || dot(p, cp1) < 0.0 || dot(p, cp2) < 0.0 || dot(p, cp3) < 0.0) discard;
  vec3 d = vWorld - center.xyz;
  if (dot(d, d) > radiusSqr) discard;
  float t = clamp(dot(vWorld - tipPos.xyz, buttDir.xyz) / max(shadowLength, 0.0001), 0.0, 1.0);
  vec4 c = texture(diffuse, vTex);
  c.a *= mix(tipAlpha, buttAlpha, t);
  if (c.a < alphaThresh) discard;
  outColor = c;
}
>>>
pixelshader psCueClipRadiusOut model 2.0 <<<
in vec3 vWorld;
in vec3 vN;
in vec2 vTex;
void main() {
  vec4 p = vec4(vWorld, 1.0);
  if (dot(p, cp0) < 0.0 || dot(p, cp1) < 0.0 || dot(p, cp2) < 0.0 || dot(p, cp3) < 0.0) discard;
  vec3 d1 = vWorld - center.xyz, d2 = vWorld - center2.xyz, d3 = vWorld - center3.xyz;
  if (dot(d1, d1) < radiusSqr || dot(d2, d2) < radiusSqr2 || dot(d3, d3) < radiusSqr3) discard;
  float t = clamp(dot(vWorld - tipPos.xyz, buttDir.xyz) / max(shadowLength, 0.0001), 0.0, 1.0);
  vec4 c = texture(diffuse, vTex);
  c.a *= mix(tipAlpha, buttAlpha, t);
  if (c.a < alphaThresh) discard;
  outColor = c;
}
>>>

technique DiffusePPSpecularPP { pass p0 { VertexShader = vsSpec; PixelShader = psSpec; ZEnable = true; CullMode = None;
  AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
technique DiffusePPSpecularPPMap { pass p0 { VertexShader = vsSpec; PixelShader = psSpecMap; ZEnable = true; CullMode = None;
  AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
technique DiffusePPSpecularPPMultMap { pass p0 { VertexShader = vsSpec; PixelShader = psSpec; ZEnable = true; CullMode = None;
  AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
technique DiffusePPSpecularPPMultMapShadow { pass p0 { VertexShader = vsSpec; PixelShader = psSpec; ZEnable = true; CullMode = None;
  AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
technique Detail { pass p0 { VertexShader = vsSpec; PixelShader = psDetail; CullMode = None;
  AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
technique DetailClip { pass p0 { VertexShader = vsSpec; PixelShader = psDetailClip; CullMode = None;
  AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
technique DetailClipRadius { pass p0 { VertexShader = vsSpec; PixelShader = psDetailClipRadius; CullMode = None;
  AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
technique DetailClipRadiusOut { pass p0 { VertexShader = vsSpec; PixelShader = psDetailClipRadiusOut; CullMode = None;
  AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
technique DetailCueInterp { pass p0 { VertexShader = vsSpec; PixelShader = psCue; CullMode = None;
  AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
technique DetailClipCueInterp { pass p0 { VertexShader = vsSpec; PixelShader = psCueClip; CullMode = None;
  AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
technique DetailClipRadiusCueInterp { pass p0 { VertexShader = vsSpec; PixelShader = psCueClipRadius; CullMode = None;
  AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
technique DetailClipRadiusOutCueInterp { pass p0 { VertexShader = vsSpec; PixelShader = psCueClipRadiusOut; CullMode = None;
  AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
