// A foe's own picture inside a hot rim, so that it stands out from the floor wherever it is. The rim keeps its
// colour in the dark: it is divided by the light that a lit material is multiplied with afterwards. A boss
// also keeps its picture from sinking below a floor of light, so that it reads across the whole of its hall
// without glaring where the hall is lit. A boss in rage has a rim that throbs.
uniform vec4 _RimColor;
uniform float _RimWidth;   // texels of the full-size picture
uniform float _LightFloor; // 0 for none
uniform float _RimPulse;   // throbs a second, 0 for a steady rim

vec4 Surface() {
  vec4 picture = texture(_MainTex, uv, -0.45);
  vec2 step = _RimWidth / vec2(textureSize(_MainTex, 0));
  float around = 0.0;
  for (int i = 0; i < 8; ++i) {
    float angle = float(i) * 0.7853982;
    around = max(around, textureLod(_MainTex, uv + vec2(cos(angle), sin(angle)) * step, 0.0).a);
  }
  float throb = _RimPulse > 0.0 ? 0.55 + 0.45 * sin(_Time * _RimPulse * 6.2831853) : 1.0;
  float rim = clamp(around - picture.a, 0.0, 1.0) * _RimColor.a * throb;
  vec3 light = vec3(1.0);
#ifdef LIT
  light = max(texture(_LightPicture, gl_FragCoord.xy * _LightMapping.xy).rgb * _LightMapping.z + add.w, vec3(0.05));
#endif
  vec3 lifted = max(light, vec3(_LightFloor));
  return vec4(picture.rgb * lifted / light + _RimColor.rgb * rim / light, picture.a + rim);
}
