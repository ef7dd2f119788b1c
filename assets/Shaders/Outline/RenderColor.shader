// Silhouettes into an outline mask. Pass 0 draws every pixel of the object; pass 1 keeps the
// pixels whose main-texture alpha reaches "_Cutoff". "_Offset" grows the silhouette: from the
// pivot (scaling the object) or from its centre (along the normals).
#pass Default
#depth test
#zwrite off
#cull back
#vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform float _Offset;
uniform float _OffsetOrigin;
void main() {
    vec3 p = _OffsetOrigin > 0.5 ? a_Position + normalize(a_Normal) * _Offset : a_Position * (1.0 + _Offset);
    gl_Position = u_ViewProj * u_Model * vec4(p, 1.0);
}
#fragment
out vec4 o_Color;
void main() { o_Color = vec4(1.0, 1.0, 0.0, 1.0); }
#pass AlphaTest
#depth test
#zwrite off
#vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform float _Offset;
uniform float _OffsetOrigin;
out vec2 v_UV;
void main() {
    vec3 p = _OffsetOrigin > 0.5 ? a_Position + normalize(a_Normal) * _Offset : a_Position * (1.0 + _Offset);
    v_UV = a_UV;
    gl_Position = u_ViewProj * u_Model * vec4(p, 1.0);
}
#fragment
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform float _Cutoff;
out vec4 o_Color;
void main() {
    if (texture(_MainTex, v_UV).a < _Cutoff) discard;
    o_Color = vec4(1.0, 1.0, 0.0, 1.0);
}
