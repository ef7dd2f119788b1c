// Lit, flat-coloured low-poly surfaces: colour times main texture times vertex colour, one
// directional light with a soft ambient term; "_OverlayAmount" blends towards "_OverlayColor".
// Our meshes have flat normals, so the light is worked out per vertex: the same on the whole
// triangle as per pixel, and the fragment stage only takes the texture into account (nothing
// at all without one, NO_MAIN_TEX).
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
uniform vec4 _Color;
uniform float _OverlayAmount;
uniform vec4 _OverlayColor;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
// Lit colour; with a texture, the part of it the texture scales and the overlay's share apart.
out vec4 v_Lit;
#ifndef NO_MAIN_TEX
out vec3 v_Overlay;
out vec2 v_UV;
#endif
void main() {
    vec4 base = _Color * a_Color;
    vec3 n = normalize(mat3(u_Model) * a_Normal);
    float diffuse = max(dot(n, -u_LightDir), 0.0);
    vec3 lit = base.rgb * (u_Ambient + u_LightColor * diffuse);
    float overlay = clamp(_OverlayAmount, 0.0, 1.0) * _OverlayColor.a;
#ifdef NO_MAIN_TEX
    v_Lit = vec4(mix(lit, _OverlayColor.rgb, overlay), base.a);
#else
    v_Lit = vec4(lit * (1.0 - overlay), base.a);
    v_Overlay = _OverlayColor.rgb * overlay;
    v_UV = a_UV;
#endif
    gl_Position = u_ViewProj * u_Model * vec4(a_Position, 1.0);
}
#fragment
in vec4 v_Lit;
#ifndef NO_MAIN_TEX
in vec3 v_Overlay;
in vec2 v_UV;
uniform sampler2D _MainTex;
#endif
out vec4 o_Color;
void main() {
#ifdef NO_MAIN_TEX
    o_Color = v_Lit;
#else
    vec4 t = texture(_MainTex, v_UV);
    o_Color = vec4(t.rgb * v_Lit.rgb + v_Overlay, t.a * v_Lit.a);
#endif
}
