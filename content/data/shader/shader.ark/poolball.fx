// Pool balls: the ball texture under the table light, the dirt map, a glossy
// highlight and reflections of the room (sceneEnv, specEnv) and of the
// neighbouring balls (ballEnv, alpha marks where a neighbour was drawn).
parameter matrix worldViewProj;
parameter matrix modelToWorld;
parameter float4 eyePosition;
parameter float4 lightAmbient;
parameter float4 lightDiffuse;
parameter float4 lightSpecular;
parameter float4 lightAtten;
parameter float4 lightPosition;
parameter float lightLength;
parameter float reflectPosDivisor;
parameter float reflectivity;
parameter float specScale;
parameter float4 alpha;
parameter int specMap;
parameter int specCompute;
parameter int numlights;
// The neighbours' map (ballEnv) holds something: the ball is large on screen and has neighbours.
parameter bool nearEnv;
// sceneEnv holds half of the room plus half its highlights (specEnv at half
// strength) for the computed highlight: one read where there were two.
parameter bool specInScene;
parameter texture diffuse { MinFilter = Linear; MagFilter = Linear; MipFilter = Point; AddressU = Wrap; AddressV = Clamp; }
parameter texturecube sceneEnv { MinFilter = Linear; MagFilter = Linear; MipFilter = None; }
parameter texturecube specEnv { MinFilter = Linear; MagFilter = Linear; MipFilter = None; }
parameter texturecube ballEnv { MinFilter = Linear; MagFilter = Linear; MipFilter = None; }
parameter texturecube dirtEnv { MinFilter = Linear; MagFilter = Linear; MipFilter = None; }

vertexshader vsBall model 3.0 <<<
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec2 vTex;
void main() {
  gl_Position = inPosition * worldViewProj;
  vWorld = (inPosition * modelToWorld).xyz;
  vNormal = normalize(inNormal * mat3(modelToWorld));
  vLocal = inNormal;
  vTex = inTexCoord0;
}
>>>

// The tube light's nearest point to p (the tube lies along x). A cube map
// is read by direction alone: its directions are left unnormalised.
pixelshader psSpecularPP model 3.0 <<<
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vTex;
vec3 lightPoint(vec3 p) {
  vec3 l = lightPosition.xyz;
  float halfLen = lightLength * 0.5;
  l.x += clamp(p.x - l.x, -halfLen, halfLen);
  return l;
}
void main() {
  vec3 n = normalize(vNormal);
  vec3 toLight = lightPoint(vWorld) - vWorld;
  float d2 = dot(toLight, toLight);
  float inv = inversesqrt(max(d2, 1e-8));
  float dist = d2 * inv;
  vec3 l = toLight * inv;
  vec3 v = normalize(eyePosition.xyz - vWorld);
  float atten = 1.0 / max(lightAtten.x + lightAtten.y * dist + lightAtten.z * dist * dist, 1e-4);
  atten = min(atten, 1.5);
  vec4 base = texture(diffuse, vTex);
  vec4 dirt = texture(dirtEnv, vLocal);
  base.rgb = mix(base.rgb, dirt.rgb, clamp(dirt.a, 0.0, 1.0));
  float nl = max(dot(n, l), 0.0);
  vec3 lit = base.rgb * (lightAmbient.rgb + lightDiffuse.rgb * nl * atten);
  vec3 h = normalize(l + v);
  float power = max(lightSpecular.w * 8.0, 16.0);
  float spec = pow(max(dot(n, h), 0.0), power) * specScale;
  lit += lightSpecular.rgb * spec * atten;
  vec3 r = reflect(-v, n);
  vec3 roomDir = r + vWorld / max(reflectPosDivisor, 1.0);
  vec3 env = texture(sceneEnv, roomDir).rgb;
  if (specInScene)
    env *= 2.0;
  else
    env += texture(specEnv, roomDir).rgb * 0.5;
  // Where no neighbour was drawn into the ball's own map it is blank.
  if (nearEnv) {
    vec4 near = texture(ballEnv, r);
    env = mix(env, near.rgb, clamp(near.a, 0.0, 1.0));
  }
  // Lacquer reflects little face on and much at the rim; the shininess scales it.
  float rim = 1.0 - max(dot(n, v), 0.0);
  float fresnel = reflectivity * (0.1 + 0.9 * rim * rim * rim);
  lit = mix(lit, env, clamp(fresnel * (1.0 - 0.5 * dirt.a), 0.0, 0.6));
  outColor = vec4(lit, base.a * alpha.a);
}
>>>

// The same with the light's highlight taken from the specular cube map.
pixelshader psSpecularMap model 3.0 <<<
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vTex;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toLight = lightPosition.xyz - vWorld;
  float dist = length(toLight);
  vec3 l = toLight / max(dist, 1e-4);
  vec3 v = normalize(eyePosition.xyz - vWorld);
  float atten = min(1.0 / max(lightAtten.x + lightAtten.y * dist + lightAtten.z * dist * dist, 1e-4), 1.5);
  vec4 base = texture(diffuse, vTex);
  vec4 dirt = texture(dirtEnv, vLocal);
  base.rgb = mix(base.rgb, dirt.rgb, clamp(dirt.a, 0.0, 1.0));
  vec3 lit = base.rgb * (lightAmbient.rgb + lightDiffuse.rgb * max(dot(n, l), 0.0) * atten);
  vec3 r = reflect(-v, n);
  vec3 roomDir = r + vWorld / max(reflectPosDivisor, 1.0);
  lit += texture(specEnv, roomDir).rgb * specScale * (1.0 - dirt.a);
  vec3 env = texture(sceneEnv, roomDir).rgb;
  if (nearEnv) {
    vec4 near = texture(ballEnv, r);
    env = mix(env, near.rgb, clamp(near.a, 0.0, 1.0));
  }
  float fresnel = reflectivity * (0.1 + 0.9 * pow(1.0 - max(dot(n, v), 0.0), 3.0));
  lit = mix(lit, env, clamp(fresnel * (1.0 - 0.5 * dirt.a), 0.0, 0.6));
  outColor = vec4(lit, base.a * alpha.a);
}
>>>

// Shader model 2: lighting and a faint room reflection only.
vertexshader vsBallLQ model 2.0 <<<
out vec3 vWorld;
out vec3 vNormal;
out vec2 vTex;
void main() {
  gl_Position = inPosition * worldViewProj;
  vWorld = (inPosition * modelToWorld).xyz;
  vNormal = normalize(inNormal * mat3(modelToWorld));
  vTex = inTexCoord0;
}
>>>
pixelshader psBallLQ model 2.0 <<<
in vec3 vWorld;
in vec3 vNormal;
in vec2 vTex;
void main() {
  vec3 n = normalize(vNormal);
  vec3 l = normalize(lightPosition.xyz - vWorld);
  vec3 v = normalize(eyePosition.xyz - vWorld);
  vec4 base = texture(diffuse, vTex);
  vec3 lit = base.rgb * (lightAmbient.rgb + lightDiffuse.rgb * max(dot(n, l), 0.0));
  lit += lightSpecular.rgb * pow(max(dot(n, normalize(l + v)), 0.0), 40.0) * specScale;
  outColor = vec4(lit, base.a * alpha.a);
}
>>>

technique PoolBallSpecularPP { pass p0 { VertexShader = vsBall; PixelShader = psSpecularPP;
  ZEnable = true; ZWriteEnable = true; CullMode = None; } }
technique PoolBallSpecularMap { pass p0 { VertexShader = vsBall; PixelShader = psSpecularMap;
  ZEnable = true; ZWriteEnable = true; CullMode = None; } }
technique PoolBallLQ { pass p0 { VertexShader = vsBallLQ; PixelShader = psBallLQ;
  ZEnable = true; ZWriteEnable = true; CullMode = None; } }
