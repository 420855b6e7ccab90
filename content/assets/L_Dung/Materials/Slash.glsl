// A weapon's sweep: a crescent with a bright cutting edge, which thins and frays towards its old end.
// u runs from 0 at the blade to 1 at the tail; v is 0.5 along the tips and 0 or 1 at the hilt.
uniform vec4 _EdgeColor;
uniform vec4 _BodyColor;

vec4 Surface() {
  float age = clamp(uv.x, 0.0, 1.0);
  float depth = abs(uv.y * 2.0 - 1.0);
  float thickness = 0.95 * pow(1.0 - age, 0.8) + 0.001;
  float across = depth / thickness;

  float streaks = 0.8 + 0.2 * sin(depth * 34.0) * smoothstep(0.0, 0.4, age);
  float body = (1.0 - smoothstep(0.15, 1.0, across)) * streaks;
  float edge = 1.0 - smoothstep(0.1, 0.24, across);
  float alpha = max(body * _BodyColor.a, edge) * smoothstep(0.0, 0.02, depth) * (1.0 - smoothstep(0.65, 1.0, age));
  return vec4(mix(_BodyColor.rgb, _EdgeColor.rgb, edge) * alpha, alpha);
}
