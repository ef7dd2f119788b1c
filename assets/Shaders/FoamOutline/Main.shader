// The foam outline filter: a blurred band around the object cut into moving stripes.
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
uniform sampler2D _FoamMainTex;
uniform float _GaussSamples[32];
uniform float _Width;
uniform vec2 u_TexelSize;
float blur(vec2 uv, vec2 dir, float widthScale, bool invert) {
    int w = int(clamp(_Width * widthScale, 1.0, 32.0));
    float sum = 0.0;
    for (int i = 1 - w; i < w; ++i) {
        float m = texture(_FoamMainTex, uv + dir * float(i) * u_TexelSize).r;
        sum += _GaussSamples[abs(i)] * (invert ? 1.0 - m : m);
    }
    return sum;
}
uniform sampler2D _FoamMaskDefaultScaleTex;
uniform vec4 _Color;
uniform float _Intensity;
uniform float _FoamSpeed;
uniform float _LineWidth;
uniform float _SizeOnScreen;
uniform float _RenderingSpaceThreshold;
uniform float u_Time;
out vec4 o_Color;
void main() {
    float scale = 1.0;
    if (0 == 2 && _SizeOnScreen > _RenderingSpaceThreshold) scale = max(_SizeOnScreen, 0.05);
    if (0 == 0) {
        o_Color = vec4(blur(v_UV, vec2(1.0, 0.0), scale, false), 0.0, 0.0, 1.0);
        return;
    }
    float b = blur(v_UV, vec2(0.0, 1.0), scale, false);
    float inside = texture(_FoamMaskDefaultScaleTex, v_UV).r;
    vec2 px = gl_FragCoord.xy;
    float stripe = step(0.5, fract((px.x + px.y + u_Time * _FoamSpeed) / max(_LineWidth, 1.0)));
    float a = clamp(b * _Intensity, 0.0, 1.0) * (1.0 - inside) * mix(0.55, 1.0, stripe);
    o_Color = vec4(_Color.rgb, _Color.a * a);
}
#pass V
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
uniform sampler2D _FoamMainTex;
uniform float _GaussSamples[32];
uniform float _Width;
uniform vec2 u_TexelSize;
float blur(vec2 uv, vec2 dir, float widthScale, bool invert) {
    int w = int(clamp(_Width * widthScale, 1.0, 32.0));
    float sum = 0.0;
    for (int i = 1 - w; i < w; ++i) {
        float m = texture(_FoamMainTex, uv + dir * float(i) * u_TexelSize).r;
        sum += _GaussSamples[abs(i)] * (invert ? 1.0 - m : m);
    }
    return sum;
}
uniform sampler2D _FoamMaskDefaultScaleTex;
uniform vec4 _Color;
uniform float _Intensity;
uniform float _FoamSpeed;
uniform float _LineWidth;
uniform float _SizeOnScreen;
uniform float _RenderingSpaceThreshold;
uniform float u_Time;
out vec4 o_Color;
void main() {
    float scale = 1.0;
    if (0 == 2 && _SizeOnScreen > _RenderingSpaceThreshold) scale = max(_SizeOnScreen, 0.05);
    if (1 == 0) {
        o_Color = vec4(blur(v_UV, vec2(1.0, 0.0), scale, false), 0.0, 0.0, 1.0);
        return;
    }
    float b = blur(v_UV, vec2(0.0, 1.0), scale, false);
    float inside = texture(_FoamMaskDefaultScaleTex, v_UV).r;
    vec2 px = gl_FragCoord.xy;
    float stripe = step(0.5, fract((px.x + px.y + u_Time * _FoamSpeed) / max(_LineWidth, 1.0)));
    float a = clamp(b * _Intensity, 0.0, 1.0) * (1.0 - inside) * mix(0.55, 1.0, stripe);
    o_Color = vec4(_Color.rgb, _Color.a * a);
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
uniform sampler2D _FoamMainTex;
uniform float _GaussSamples[32];
uniform float _Width;
uniform vec2 u_TexelSize;
float blur(vec2 uv, vec2 dir, float widthScale, bool invert) {
    int w = int(clamp(_Width * widthScale, 1.0, 32.0));
    float sum = 0.0;
    for (int i = 1 - w; i < w; ++i) {
        float m = texture(_FoamMainTex, uv + dir * float(i) * u_TexelSize).r;
        sum += _GaussSamples[abs(i)] * (invert ? 1.0 - m : m);
    }
    return sum;
}
uniform sampler2D _FoamMaskDefaultScaleTex;
uniform vec4 _Color;
uniform float _Intensity;
uniform float _FoamSpeed;
uniform float _LineWidth;
uniform float _SizeOnScreen;
uniform float _RenderingSpaceThreshold;
uniform float u_Time;
out vec4 o_Color;
void main() {
    float scale = 1.0;
    if (2 == 2 && _SizeOnScreen > _RenderingSpaceThreshold) scale = max(_SizeOnScreen, 0.05);
    if (0 == 0) {
        o_Color = vec4(blur(v_UV, vec2(1.0, 0.0), scale, false), 0.0, 0.0, 1.0);
        return;
    }
    float b = blur(v_UV, vec2(0.0, 1.0), scale, false);
    float inside = texture(_FoamMaskDefaultScaleTex, v_UV).r;
    vec2 px = gl_FragCoord.xy;
    float stripe = step(0.5, fract((px.x + px.y + u_Time * _FoamSpeed) / max(_LineWidth, 1.0)));
    float a = clamp(b * _Intensity, 0.0, 1.0) * (1.0 - inside) * mix(0.55, 1.0, stripe);
    o_Color = vec4(_Color.rgb, _Color.a * a);
}
#pass VLocal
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
uniform sampler2D _FoamMainTex;
uniform float _GaussSamples[32];
uniform float _Width;
uniform vec2 u_TexelSize;
float blur(vec2 uv, vec2 dir, float widthScale, bool invert) {
    int w = int(clamp(_Width * widthScale, 1.0, 32.0));
    float sum = 0.0;
    for (int i = 1 - w; i < w; ++i) {
        float m = texture(_FoamMainTex, uv + dir * float(i) * u_TexelSize).r;
        sum += _GaussSamples[abs(i)] * (invert ? 1.0 - m : m);
    }
    return sum;
}
uniform sampler2D _FoamMaskDefaultScaleTex;
uniform vec4 _Color;
uniform float _Intensity;
uniform float _FoamSpeed;
uniform float _LineWidth;
uniform float _SizeOnScreen;
uniform float _RenderingSpaceThreshold;
uniform float u_Time;
out vec4 o_Color;
void main() {
    float scale = 1.0;
    if (2 == 2 && _SizeOnScreen > _RenderingSpaceThreshold) scale = max(_SizeOnScreen, 0.05);
    if (1 == 0) {
        o_Color = vec4(blur(v_UV, vec2(1.0, 0.0), scale, false), 0.0, 0.0, 1.0);
        return;
    }
    float b = blur(v_UV, vec2(0.0, 1.0), scale, false);
    float inside = texture(_FoamMaskDefaultScaleTex, v_UV).r;
    vec2 px = gl_FragCoord.xy;
    float stripe = step(0.5, fract((px.x + px.y + u_Time * _FoamSpeed) / max(_LineWidth, 1.0)));
    float a = clamp(b * _Intensity, 0.0, 1.0) * (1.0 - inside) * mix(0.55, 1.0, stripe);
    o_Color = vec4(_Color.rgb, _Color.a * a);
}
