// The separable outline filter: H passes blur the mask across, V passes blur down and blend the
// outline (outside the default-scale mask), the fill (inside it) and the inner outline onto the
// camera image. Local-space passes shrink the width with the object's size on screen.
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
uniform float _GaussSamples[32];
uniform float _Width;
uniform vec2 u_TexelSize;
float blur(vec2 uv, vec2 dir, float widthScale, bool invert) {
    int w = int(clamp(_Width * widthScale, 1.0, 32.0));
    float sum = 0.0;
    for (int i = 1 - w; i < w; ++i) {
        float m = texture(_MainTex, uv + dir * float(i) * u_TexelSize).r;
        sum += _GaussSamples[abs(i)] * (invert ? 1.0 - m : m);
    }
    return sum;
}
uniform sampler2D _MaskDefaultScaleTex;
uniform vec4 _Color;
uniform vec4 _InnerColor;
uniform vec4 _FillColor;
uniform float _Intensity;
uniform float _InnerIntensity;
uniform float _InnerWidth;
uniform float _SizeOnScreen;
uniform float _RenderingSpaceThreshold;
out vec4 o_Color;
void main() {
    float scale = 1.0;
    if (0 == 2 && _SizeOnScreen > _RenderingSpaceThreshold) scale = max(_SizeOnScreen, 0.05);
    bool inner = 0 == 1;
    if (0 == 0) {
        float b = blur(v_UV, vec2(1.0, 0.0), scale, inner);
        o_Color = vec4(b, 0.0, 0.0, 1.0);
        return;
    }
    float b = blur(v_UV, vec2(0.0, 1.0), scale, false);
    float inside = texture(_MaskDefaultScaleTex, v_UV).r;
    if (inner) {
        float a = clamp(b * _InnerIntensity, 0.0, 1.0) * inside;
        o_Color = vec4(_InnerColor.rgb, clamp(_InnerColor.a, 0.0, 1.0) * a);
        return;
    }
    float a = clamp(b * _Intensity, 0.0, 1.0) * (1.0 - inside);
    vec4 outline = vec4(_Color.rgb, _Color.a * a);
    vec4 fill = vec4(_FillColor.rgb, _FillColor.a * inside * 0.35);
    o_Color = inside > 0.5 ? fill : outline;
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
uniform sampler2D _MainTex;
uniform float _GaussSamples[32];
uniform float _Width;
uniform vec2 u_TexelSize;
float blur(vec2 uv, vec2 dir, float widthScale, bool invert) {
    int w = int(clamp(_Width * widthScale, 1.0, 32.0));
    float sum = 0.0;
    for (int i = 1 - w; i < w; ++i) {
        float m = texture(_MainTex, uv + dir * float(i) * u_TexelSize).r;
        sum += _GaussSamples[abs(i)] * (invert ? 1.0 - m : m);
    }
    return sum;
}
uniform sampler2D _MaskDefaultScaleTex;
uniform vec4 _Color;
uniform vec4 _InnerColor;
uniform vec4 _FillColor;
uniform float _Intensity;
uniform float _InnerIntensity;
uniform float _InnerWidth;
uniform float _SizeOnScreen;
uniform float _RenderingSpaceThreshold;
out vec4 o_Color;
void main() {
    float scale = 1.0;
    if (0 == 2 && _SizeOnScreen > _RenderingSpaceThreshold) scale = max(_SizeOnScreen, 0.05);
    bool inner = 0 == 1;
    if (1 == 0) {
        float b = blur(v_UV, vec2(1.0, 0.0), scale, inner);
        o_Color = vec4(b, 0.0, 0.0, 1.0);
        return;
    }
    float b = blur(v_UV, vec2(0.0, 1.0), scale, false);
    float inside = texture(_MaskDefaultScaleTex, v_UV).r;
    if (inner) {
        float a = clamp(b * _InnerIntensity, 0.0, 1.0) * inside;
        o_Color = vec4(_InnerColor.rgb, clamp(_InnerColor.a, 0.0, 1.0) * a);
        return;
    }
    float a = clamp(b * _Intensity, 0.0, 1.0) * (1.0 - inside);
    vec4 outline = vec4(_Color.rgb, _Color.a * a);
    vec4 fill = vec4(_FillColor.rgb, _FillColor.a * inside * 0.35);
    o_Color = inside > 0.5 ? fill : outline;
}
#pass InnerH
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
uniform float _GaussSamples[32];
uniform float _Width;
uniform vec2 u_TexelSize;
float blur(vec2 uv, vec2 dir, float widthScale, bool invert) {
    int w = int(clamp(_Width * widthScale, 1.0, 32.0));
    float sum = 0.0;
    for (int i = 1 - w; i < w; ++i) {
        float m = texture(_MainTex, uv + dir * float(i) * u_TexelSize).r;
        sum += _GaussSamples[abs(i)] * (invert ? 1.0 - m : m);
    }
    return sum;
}
uniform sampler2D _MaskDefaultScaleTex;
uniform vec4 _Color;
uniform vec4 _InnerColor;
uniform vec4 _FillColor;
uniform float _Intensity;
uniform float _InnerIntensity;
uniform float _InnerWidth;
uniform float _SizeOnScreen;
uniform float _RenderingSpaceThreshold;
out vec4 o_Color;
void main() {
    float scale = 1.0;
    if (1 == 2 && _SizeOnScreen > _RenderingSpaceThreshold) scale = max(_SizeOnScreen, 0.05);
    bool inner = 1 == 1;
    if (0 == 0) {
        float b = blur(v_UV, vec2(1.0, 0.0), scale, inner);
        o_Color = vec4(b, 0.0, 0.0, 1.0);
        return;
    }
    float b = blur(v_UV, vec2(0.0, 1.0), scale, false);
    float inside = texture(_MaskDefaultScaleTex, v_UV).r;
    if (inner) {
        float a = clamp(b * _InnerIntensity, 0.0, 1.0) * inside;
        o_Color = vec4(_InnerColor.rgb, clamp(_InnerColor.a, 0.0, 1.0) * a);
        return;
    }
    float a = clamp(b * _Intensity, 0.0, 1.0) * (1.0 - inside);
    vec4 outline = vec4(_Color.rgb, _Color.a * a);
    vec4 fill = vec4(_FillColor.rgb, _FillColor.a * inside * 0.35);
    o_Color = inside > 0.5 ? fill : outline;
}
#pass InnerV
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
uniform float _GaussSamples[32];
uniform float _Width;
uniform vec2 u_TexelSize;
float blur(vec2 uv, vec2 dir, float widthScale, bool invert) {
    int w = int(clamp(_Width * widthScale, 1.0, 32.0));
    float sum = 0.0;
    for (int i = 1 - w; i < w; ++i) {
        float m = texture(_MainTex, uv + dir * float(i) * u_TexelSize).r;
        sum += _GaussSamples[abs(i)] * (invert ? 1.0 - m : m);
    }
    return sum;
}
uniform sampler2D _MaskDefaultScaleTex;
uniform vec4 _Color;
uniform vec4 _InnerColor;
uniform vec4 _FillColor;
uniform float _Intensity;
uniform float _InnerIntensity;
uniform float _InnerWidth;
uniform float _SizeOnScreen;
uniform float _RenderingSpaceThreshold;
out vec4 o_Color;
void main() {
    float scale = 1.0;
    if (1 == 2 && _SizeOnScreen > _RenderingSpaceThreshold) scale = max(_SizeOnScreen, 0.05);
    bool inner = 1 == 1;
    if (1 == 0) {
        float b = blur(v_UV, vec2(1.0, 0.0), scale, inner);
        o_Color = vec4(b, 0.0, 0.0, 1.0);
        return;
    }
    float b = blur(v_UV, vec2(0.0, 1.0), scale, false);
    float inside = texture(_MaskDefaultScaleTex, v_UV).r;
    if (inner) {
        float a = clamp(b * _InnerIntensity, 0.0, 1.0) * inside;
        o_Color = vec4(_InnerColor.rgb, clamp(_InnerColor.a, 0.0, 1.0) * a);
        return;
    }
    float a = clamp(b * _Intensity, 0.0, 1.0) * (1.0 - inside);
    vec4 outline = vec4(_Color.rgb, _Color.a * a);
    vec4 fill = vec4(_FillColor.rgb, _FillColor.a * inside * 0.35);
    o_Color = inside > 0.5 ? fill : outline;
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
uniform float _GaussSamples[32];
uniform float _Width;
uniform vec2 u_TexelSize;
float blur(vec2 uv, vec2 dir, float widthScale, bool invert) {
    int w = int(clamp(_Width * widthScale, 1.0, 32.0));
    float sum = 0.0;
    for (int i = 1 - w; i < w; ++i) {
        float m = texture(_MainTex, uv + dir * float(i) * u_TexelSize).r;
        sum += _GaussSamples[abs(i)] * (invert ? 1.0 - m : m);
    }
    return sum;
}
uniform sampler2D _MaskDefaultScaleTex;
uniform vec4 _Color;
uniform vec4 _InnerColor;
uniform vec4 _FillColor;
uniform float _Intensity;
uniform float _InnerIntensity;
uniform float _InnerWidth;
uniform float _SizeOnScreen;
uniform float _RenderingSpaceThreshold;
out vec4 o_Color;
void main() {
    float scale = 1.0;
    if (2 == 2 && _SizeOnScreen > _RenderingSpaceThreshold) scale = max(_SizeOnScreen, 0.05);
    bool inner = 2 == 1;
    if (0 == 0) {
        float b = blur(v_UV, vec2(1.0, 0.0), scale, inner);
        o_Color = vec4(b, 0.0, 0.0, 1.0);
        return;
    }
    float b = blur(v_UV, vec2(0.0, 1.0), scale, false);
    float inside = texture(_MaskDefaultScaleTex, v_UV).r;
    if (inner) {
        float a = clamp(b * _InnerIntensity, 0.0, 1.0) * inside;
        o_Color = vec4(_InnerColor.rgb, clamp(_InnerColor.a, 0.0, 1.0) * a);
        return;
    }
    float a = clamp(b * _Intensity, 0.0, 1.0) * (1.0 - inside);
    vec4 outline = vec4(_Color.rgb, _Color.a * a);
    vec4 fill = vec4(_FillColor.rgb, _FillColor.a * inside * 0.35);
    o_Color = inside > 0.5 ? fill : outline;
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
uniform sampler2D _MainTex;
uniform float _GaussSamples[32];
uniform float _Width;
uniform vec2 u_TexelSize;
float blur(vec2 uv, vec2 dir, float widthScale, bool invert) {
    int w = int(clamp(_Width * widthScale, 1.0, 32.0));
    float sum = 0.0;
    for (int i = 1 - w; i < w; ++i) {
        float m = texture(_MainTex, uv + dir * float(i) * u_TexelSize).r;
        sum += _GaussSamples[abs(i)] * (invert ? 1.0 - m : m);
    }
    return sum;
}
uniform sampler2D _MaskDefaultScaleTex;
uniform vec4 _Color;
uniform vec4 _InnerColor;
uniform vec4 _FillColor;
uniform float _Intensity;
uniform float _InnerIntensity;
uniform float _InnerWidth;
uniform float _SizeOnScreen;
uniform float _RenderingSpaceThreshold;
out vec4 o_Color;
void main() {
    float scale = 1.0;
    if (2 == 2 && _SizeOnScreen > _RenderingSpaceThreshold) scale = max(_SizeOnScreen, 0.05);
    bool inner = 2 == 1;
    if (1 == 0) {
        float b = blur(v_UV, vec2(1.0, 0.0), scale, inner);
        o_Color = vec4(b, 0.0, 0.0, 1.0);
        return;
    }
    float b = blur(v_UV, vec2(0.0, 1.0), scale, false);
    float inside = texture(_MaskDefaultScaleTex, v_UV).r;
    if (inner) {
        float a = clamp(b * _InnerIntensity, 0.0, 1.0) * inside;
        o_Color = vec4(_InnerColor.rgb, clamp(_InnerColor.a, 0.0, 1.0) * a);
        return;
    }
    float a = clamp(b * _Intensity, 0.0, 1.0) * (1.0 - inside);
    vec4 outline = vec4(_Color.rgb, _Color.a * a);
    vec4 fill = vec4(_FillColor.rgb, _FillColor.a * inside * 0.35);
    o_Color = inside > 0.5 ? fill : outline;
}
