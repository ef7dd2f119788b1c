// Lit, flat-coloured low-poly surfaces: colour times main texture times vertex colour, one
// directional light with a soft ambient term; "_OverlayAmount" blends towards "_OverlayColor".
#queue Geometry
#pass Forward
#cull back
#vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_Normal = mat3(u_Model) * a_Normal;
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_ViewProj * u_Model * vec4(a_Position, 1.0);
}
#fragment
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _OverlayAmount;
uniform vec4 _OverlayColor;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
out vec4 o_Color;
void main() {
    vec4 base = _Color * texture(_MainTex, v_UV) * v_Color;
    vec3 n = normalize(v_Normal);
    float diffuse = max(dot(n, -u_LightDir), 0.0);
    vec3 lit = base.rgb * (u_Ambient + u_LightColor * diffuse);
    lit = mix(lit, _OverlayColor.rgb, clamp(_OverlayAmount, 0.0, 1.0) * _OverlayColor.a);
    o_Color = vec4(lit, base.a);
}
