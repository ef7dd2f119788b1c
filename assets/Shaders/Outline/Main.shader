// The outline filter at half size. H blurs the full-size mask across into a half-size texture (its
// taps fall between mask pixels, so each reads a 2x2 average): red the mask, green its inverse for
// the inner outline. V blurs both down, still at half size. Composite blends the outline (outside
// the default-scale mask), the fill (inside it) and the inner outline onto the camera image in
// one full-size pass. Widths are full-size pixels; the local-space passes shrink the outer width
// with the object's size on screen.
#queue Transparent
#pass H
#depth off
#zwrite off
#vertex
uniform mat4 u_Model;
out vec2 v_UV;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_UV = p * 0.5 + 0.5;
    gl_Position = u_Model * vec4(p, 0.0, 1.0);
}
#fragment
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform float _GaussSamplesHalf[16];
uniform float _Width;
uniform float _SizeOnScreen;
uniform float _RenderingSpaceThreshold;
uniform vec2 u_TexelSize;
out vec4 o_Color;
// Taps one half-size texel (two full-size pixels) apart, |offset| <= width - 1 full-size pixels.
int taps(float scale) {
    int w = int(clamp(_Width * scale, 1.0, 32.0));
    return (w + 1) / 2;
}
void main() {
    const bool local = false;
    const vec2 dir = vec2(1.0, 0.0);
    float scale = 1.0;
    if (local && _SizeOnScreen > _RenderingSpaceThreshold) scale = max(_SizeOnScreen, 0.05);
    int n = taps(1.0), nOuter = taps(scale);
    vec2 sum = vec2(0.0);
    for (int j = 1 - n; j < n; ++j) {
        vec2 m = texture(_MainTex, v_UV + dir * float(j) * u_TexelSize).rg;
        float g = _GaussSamplesHalf[abs(j)];
        // H reads the mask (one channel): outer from it, inner from its inverse.
        if (true) m = vec2(m.r, 1.0 - m.r);
        sum += vec2(abs(j) < nOuter ? g * m.x : 0.0, g * m.y);
    }
    o_Color = vec4(sum, 0.0, 1.0);
}
#pass V
#depth off
#zwrite off
#vertex
uniform mat4 u_Model;
out vec2 v_UV;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_UV = p * 0.5 + 0.5;
    gl_Position = u_Model * vec4(p, 0.0, 1.0);
}
#fragment
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform float _GaussSamplesHalf[16];
uniform float _Width;
uniform float _SizeOnScreen;
uniform float _RenderingSpaceThreshold;
uniform vec2 u_TexelSize;
out vec4 o_Color;
// Taps one half-size texel (two full-size pixels) apart, |offset| <= width - 1 full-size pixels.
int taps(float scale) {
    int w = int(clamp(_Width * scale, 1.0, 32.0));
    return (w + 1) / 2;
}
void main() {
    const bool local = false;
    const vec2 dir = vec2(0.0, 1.0);
    float scale = 1.0;
    if (local && _SizeOnScreen > _RenderingSpaceThreshold) scale = max(_SizeOnScreen, 0.05);
    int n = taps(1.0), nOuter = taps(scale);
    vec2 sum = vec2(0.0);
    for (int j = 1 - n; j < n; ++j) {
        vec2 m = texture(_MainTex, v_UV + dir * float(j) * u_TexelSize).rg;
        float g = _GaussSamplesHalf[abs(j)];
        // H reads the mask (one channel): outer from it, inner from its inverse.
        if (false) m = vec2(m.r, 1.0 - m.r);
        sum += vec2(abs(j) < nOuter ? g * m.x : 0.0, g * m.y);
    }
    o_Color = vec4(sum, 0.0, 1.0);
}
#pass Composite
#depth off
#zwrite off
#blend alpha
#vertex
uniform mat4 u_Model;
out vec2 v_UV;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_UV = p * 0.5 + 0.5;
    gl_Position = u_Model * vec4(p, 0.0, 1.0);
}
#fragment
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform sampler2D _MaskDefaultScaleTex;
uniform vec4 _Color;
uniform vec4 _InnerColor;
uniform vec4 _FillColor;
uniform float _Intensity;
uniform float _InnerIntensity;
uniform float _DrawOutline;
uniform float _DrawInner;
out vec4 o_Color;
void main() {
    vec2 b = texture(_MainTex, v_UV).rg;
    float inside = texture(_MaskDefaultScaleTex, v_UV).r;
    // The outline (or the fill inside), then the inner outline over it, as one blend.
    vec4 under = vec4(0.0);
    if (_DrawOutline > 0.5) {
        float a = clamp(b.x * _Intensity, 0.0, 1.0) * (1.0 - inside);
        under = inside > 0.5 ? vec4(_FillColor.rgb, _FillColor.a * inside * 0.35) : vec4(_Color.rgb, _Color.a * a);
    }
    vec4 over = vec4(0.0);
    if (_DrawInner > 0.5) over = vec4(_InnerColor.rgb, clamp(_InnerColor.a, 0.0, 1.0) * clamp(b.y * _InnerIntensity, 0.0, 1.0) * inside);
    under = clamp(under, 0.0, 1.0);
    over = clamp(over, 0.0, 1.0);
    float alpha = 1.0 - (1.0 - under.a) * (1.0 - over.a);
    if (alpha <= 0.0) discard;  // nothing to blend: leave the pixel alone, unread
    vec3 rgb = over.rgb * over.a + under.rgb * under.a * (1.0 - over.a);
    o_Color = vec4(alpha > 0.0 ? rgb / alpha : vec3(0.0), alpha);
}
#pass HLocal
#depth off
#zwrite off
#vertex
uniform mat4 u_Model;
out vec2 v_UV;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_UV = p * 0.5 + 0.5;
    gl_Position = u_Model * vec4(p, 0.0, 1.0);
}
#fragment
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform float _GaussSamplesHalf[16];
uniform float _Width;
uniform float _SizeOnScreen;
uniform float _RenderingSpaceThreshold;
uniform vec2 u_TexelSize;
out vec4 o_Color;
// Taps one half-size texel (two full-size pixels) apart, |offset| <= width - 1 full-size pixels.
int taps(float scale) {
    int w = int(clamp(_Width * scale, 1.0, 32.0));
    return (w + 1) / 2;
}
void main() {
    const bool local = true;
    const vec2 dir = vec2(1.0, 0.0);
    float scale = 1.0;
    if (local && _SizeOnScreen > _RenderingSpaceThreshold) scale = max(_SizeOnScreen, 0.05);
    int n = taps(1.0), nOuter = taps(scale);
    vec2 sum = vec2(0.0);
    for (int j = 1 - n; j < n; ++j) {
        vec2 m = texture(_MainTex, v_UV + dir * float(j) * u_TexelSize).rg;
        float g = _GaussSamplesHalf[abs(j)];
        // H reads the mask (one channel): outer from it, inner from its inverse.
        if (true) m = vec2(m.r, 1.0 - m.r);
        sum += vec2(abs(j) < nOuter ? g * m.x : 0.0, g * m.y);
    }
    o_Color = vec4(sum, 0.0, 1.0);
}
#pass VLocal
#depth off
#zwrite off
#vertex
uniform mat4 u_Model;
out vec2 v_UV;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_UV = p * 0.5 + 0.5;
    gl_Position = u_Model * vec4(p, 0.0, 1.0);
}
#fragment
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform float _GaussSamplesHalf[16];
uniform float _Width;
uniform float _SizeOnScreen;
uniform float _RenderingSpaceThreshold;
uniform vec2 u_TexelSize;
out vec4 o_Color;
// Taps one half-size texel (two full-size pixels) apart, |offset| <= width - 1 full-size pixels.
int taps(float scale) {
    int w = int(clamp(_Width * scale, 1.0, 32.0));
    return (w + 1) / 2;
}
void main() {
    const bool local = true;
    const vec2 dir = vec2(0.0, 1.0);
    float scale = 1.0;
    if (local && _SizeOnScreen > _RenderingSpaceThreshold) scale = max(_SizeOnScreen, 0.05);
    int n = taps(1.0), nOuter = taps(scale);
    vec2 sum = vec2(0.0);
    for (int j = 1 - n; j < n; ++j) {
        vec2 m = texture(_MainTex, v_UV + dir * float(j) * u_TexelSize).rg;
        float g = _GaussSamplesHalf[abs(j)];
        // H reads the mask (one channel): outer from it, inner from its inverse.
        if (false) m = vec2(m.r, 1.0 - m.r);
        sum += vec2(abs(j) < nOuter ? g * m.x : 0.0, g * m.y);
    }
    o_Color = vec4(sum, 0.0, 1.0);
}
