// Bump-mapped scene meshes lit per pixel by the table light and the room's
// lights: the table top, the cloth, rails and cushions.
parameter matrix worldViewProj;
parameter matrix matWorld;
parameter float4 eyePosition;
parameter bool hasShadow;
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
parameter float4 feltColor;
parameter bool isFelt;
parameter float specularScale;
parameter float specularPowerScale;
parameter float iridescence_speed_scale;
parameter float iridescence_speed_bias;
parameter float iridescense_blend;
parameter float4 contrast;
parameter float4 brightness;
parameter bool hasSpec;
parameter bool hasDetail;
parameter bool hasIrid;
parameter bool hasAO;
parameter bool hasReflect;
// The colour is grey and lies in the relief map's alpha (the cloth): one
// texture read a pixel fewer over most of the view.
parameter bool greyInBump;
// The relief's grey already carries the detail texture (folded in at load):
// the cloth reads one texture fewer.
parameter bool detailInBump;
// The specular mask is the colour texture's red (the rails' wood): read once.
parameter bool specInDiffuse;
// The cloth and the wood from their nearest mip level: a blend of two levels
// doubles the cost of the texels that most of the view is made of, and these
// low-contrast pictures differ little from level to level.
parameter texture diffuse { MinFilter = Linear; MagFilter = Linear; MipFilter = Point; AddressU = Wrap; AddressV = Wrap; }
parameter texture bump { MinFilter = Linear; MagFilter = Linear; MipFilter = Point; AddressU = Wrap; AddressV = Wrap; }
parameter texture specular { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; AddressU = Wrap; AddressV = Wrap; }
parameter texture detail { MinFilter = Linear; MagFilter = Linear; MipFilter = Point; AddressU = Wrap; AddressV = Wrap; }
parameter texture iridescense { MinFilter = Linear; MagFilter = Linear; MipFilter = None; AddressU = Clamp; AddressV = Clamp; }
parameter texture reflection { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; AddressU = Wrap; AddressV = Wrap; }
parameter texture gradient { MinFilter = Linear; MagFilter = Linear; AddressU = Clamp; AddressV = Clamp; }
parameter texturecube environment { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; }

// The cloth of the bed is flat and its lights lie well above it: the lights'
// attenuated directions summed at its vertices (xyz, divided by the count)
// and their attenuations (w) stand for the per-pixel sum over the lights. The frame's axes are made unit
// length here: on the flat bed they are the same at every pixel, and
// elsewhere the lit normal is made unit after the relief is applied.
//
// The cloth's light is prepared here in the relief's own frame (tangent,
// binormal, normal), where the relief map's texel is the normal as it is:
// the summed light's direction, and the broad highlight about it as a linear
// function of that normal, exact for the unbumped cloth and close for the
// weave's small tilts. A pixel of cloth is then two dot products.
vertexshader vsBump model 2.0 <<<
out vec3 vWorld;
out vec2 vTex;
out vec2 vTex1;
out vec3 vN;
out vec3 vT;
out vec3 vB;
out vec4 vClothLight;
out vec4 vClothSpec;
void main() {
  vec4 p = vec4(inPosition.xyz, 1.0);
  gl_Position = worldViewProj * p;
  vWorld = (p * matWorld).xyz;
  vN = normalize((vec4(inNormal, 0.0) * matWorld).xyz);
  vT = normalize((vec4(inTangent, 0.0) * matWorld).xyz);
  vB = normalize((vec4(inBinormal, 0.0) * matWorld).xyz);
  vTex = inTexCoord0;
  vTex1 = inTexCoord1;
  vClothLight = vec4(0.0);
  vClothSpec = vec4(0.0);
  if (isFelt) {
    vec4 sum = vec4(0.0);
    vec4 lights[8] = vec4[8](lightPosArray0, lightPosArray1, lightPosArray2, lightPosArray3,
                             lightPosArray4, lightPosArray5, lightPosArray6, lightPosArray7);
    int count = clamp(numlights, 1, 8);
    for (int i = 0; i < count; ++i) {
      vec3 l = lights[i].xyz - vWorld;
      float d = length(l);
      float atten = 1.0 / max(lightAtten.x + lightAtten.y * d + lightAtten.z * d * d, 0.0001);
      sum += vec4(l / max(d, 0.0001) * atten, atten);
    }
    sum /= float(count);
    vec3 toLight = vec3(dot(vT, sum.xyz), dot(vB, sum.xyz), dot(vN, sum.xyz));
    vClothLight = vec4(toLight, sum.w);
    vec3 e = eyePosition.xyz - vWorld;
    vec3 toEye = vec3(dot(vT, e), dot(vB, e), dot(vN, e));
    vec3 h = toLight * inversesqrt(max(dot(toLight, toLight), 1e-12)) +
             toEye * inversesqrt(max(dot(toEye, toEye), 1e-12));
    h *= inversesqrt(max(dot(h, h), 1e-12));
    // pow(n.h, p) about the unbumped normal (0, 0, 1): f + f' (n.h - h.z).
    float power = 6.0 * specularPowerScale;
    float nh = max(h.z, 0.0);
    // (A power under 1 from a table's scale would make the slope infinite
    // where the highlight ends: it is taken just inside.)
    float f = pow(nh, power), slope = power * pow(max(nh, 1e-4), power - 1.0);
    vClothSpec = vec4(h * slope, f - slope * nh) * (sum.w * specularScale * 0.05);
  }
}
>>>
pixelshader psBump model 3.0 <<<
in vec3 vWorld;
in vec2 vTex;
in vec2 vTex1;
in vec3 vN;
in vec3 vT;
in vec3 vB;
in vec4 vClothLight;
in vec4 vClothSpec;
void main() {
  if (isFelt && !hasIrid && !hasReflect) {
    vec4 cloth = texture(bump, vTex);
    vec3 r = cloth.x + cloth.y + cloth.z > 0.01 ? cloth.xyz * 2.0 - 1.0 : vec3(0.0, 0.0, 1.0);
    float unit = inversesqrt(max(dot(r, r), 1e-8));
    vec4 albedo = greyInBump ? vec4(cloth.aaa, 1.0) : texture(diffuse, vTex);
    vec3 c = albedo.rgb * feltColor.rgb * 1.25;
    if (hasDetail && !detailInBump) c *= 0.75 + 0.5 * texture(detail, vTex * 6.0).r;
    if (hasAO) c *= (texture(iridescense, vTex1).rgb - 1.0) * (contrast.rgb - brightness.rgb) + 1.0;
    float lit = max(dot(r, vClothLight.xyz), 0.0) * unit;
    float spec = max(vClothSpec.w + dot(r, vClothSpec.xyz) * unit, 0.0);
    if (hasSpec) spec *= texture(specular, vTex).r;
    outColor = vec4(c * (lightAmbient.rgb + lightDiffuse.rgb * lit) + lightSpecular.rgb * spec, albedo.a);
    return;
  }
  vec4 relief = texture(bump, vTex);
  vec3 b = relief.xyz;
  vec3 n = vN;
  if (b.x + b.y + b.z > 0.01) {
    b = b * 2.0 - 1.0;
    n = b.x * vT + b.y * vB + b.z * vN;
  }
  n = normalize(n);
  vec4 base;
  if (greyInBump)
    base = vec4(relief.aaa, 1.0);
  else
    base = texture(diffuse, vTex);
  float diffuseRed = base.r;
  if (isFelt) base.rgb *= feltColor.rgb * 1.25;
  if (hasDetail && !detailInBump) base.rgb *= 0.75 + 0.5 * texture(detail, vTex * 6.0).r;
  // The occlusion map (the bed's shadow by the cushions, over the second
  // coordinate set): contrast deepens the shadow, brightness lightens it per
  // colour; open cloth (1) keeps its colour, so the map may end anywhere.
  if (hasAO) base.rgb *= (texture(iridescense, vTex1).rgb - 1.0) * (contrast.rgb - brightness.rgb) + 1.0;
  vec3 toEye = normalize(eyePosition.xyz - vWorld);
  vec3 diffuseSum = vec3(0.0);
  float specSum = 0.0;
  if (isFelt) {
    // One highlight about the lights' mean direction: broad on cloth, so the
    // lights' own highlights would merge into it.
    vec3 lightSum = vClothLight.x * vT + vClothLight.y * vB + vClothLight.z * vN;
    diffuseSum = lightDiffuse.rgb * max(dot(n, lightSum), 0.0);
    vec3 h = normalize(normalize(lightSum) + toEye);
    specSum = pow(max(dot(n, h), 0.0), 6.0 * specularPowerScale) * vClothLight.w;
  } else {
    // Power 40 by squaring (the rails' power scale is 1): a fraction of the
    // cost of pow on a software rasteriser, and the scalar sums take the
    // colour once after the loop.
    vec4 lights[8] = vec4[8](lightPosArray0, lightPosArray1, lightPosArray2, lightPosArray3,
                             lightPosArray4, lightPosArray5, lightPosArray6, lightPosArray7);
    int count = clamp(numlights, 1, 8);
    float diffuseScalar = 0.0;
    for (int i = 0; i < count; ++i) {
      vec3 l = lights[i].xyz - vWorld;
      float d2 = dot(l, l);
      float inv = inversesqrt(max(d2, 1e-8));
      float d = d2 * inv;
      l *= inv;
      float atten = 1.0 / max(lightAtten.x + lightAtten.y * d + lightAtten.z * d * d, 0.0001);
      diffuseScalar += max(dot(n, l), 0.0) * atten;
      vec3 h = l + toEye;
      float nh = max(dot(n, h), 0.0) * inversesqrt(max(dot(h, h), 1e-8));
      float nh2 = nh * nh, nh4 = nh2 * nh2, nh8 = nh4 * nh4, nh16 = nh8 * nh8;
      specSum += nh16 * nh16 * nh8 * atten;
    }
    diffuseSum = lightDiffuse.rgb * (diffuseScalar / float(count));
    specSum /= float(count);
  }
  float specMask = !hasSpec ? 1.0 : specInDiffuse ? diffuseRed : texture(specular, vTex).r;
  vec3 colour = base.rgb * (lightAmbient.rgb + diffuseSum) +
                lightSpecular.rgb * specSum * specMask * specularScale * (isFelt ? 0.05 : 0.12);
  if (hasIrid) {
    float t = clamp(dot(n, toEye) * iridescence_speed_scale + iridescence_speed_bias, 0.0, 1.0);
    colour = mix(colour, colour * texture(gradient, vec2(t, 0.5)).rgb * 1.5, iridescense_blend);
  }
  if (hasReflect) {
    vec3 r = reflect(-toEye, n);
    float k = texture(reflection, vTex).r;
    colour = mix(colour, texture(environment, r).rgb, 0.35 * k);
  }
  outColor = vec4(colour, base.a);
}
>>>

technique SceneBumpSpec { pass p0 { VertexShader = vsBump; PixelShader = psBump; ZEnable = true; CullMode = None; } }
technique SceneBumpSpecShadow { pass p0 { VertexShader = vsBump; PixelShader = psBump; ZEnable = true; CullMode = None; } }
technique SceneBumpSpec3 { pass p0 { VertexShader = vsBump; PixelShader = psBump; ZEnable = true; CullMode = None; } }
technique SceneBumpSpecIrid { pass p0 { VertexShader = vsBump; PixelShader = psBump; ZEnable = true; CullMode = None; } }
technique ColorBumpSpec2 { pass p0 { VertexShader = vsBump; PixelShader = psBump; ZEnable = true; CullMode = None; } }
