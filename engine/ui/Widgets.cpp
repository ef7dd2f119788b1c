/*
 * Carries out what the widgets do with pointer events and with calls from code. Pointer handlers
 * check IsInteractable and then pass the new state to the same setters that code calls; apart from
 * Button::Press, those setters do not check it themselves. A setter stores the value, updates the
 * linked graphic, rect or text, and raises its event last, so listeners see a finished widget. The
 * silent variants do the same work without the event. Layout is separate and places children from
 * their current sizes on each pass.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Worked out on each call, so a change to a group above takes effect at once.
bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

// ---- slider ----------------------------------------------------------------------------------

void Slider::Set(float v, bool notify) {
    // Sorting the bounds lets a slider run from a high minValue to a low maxValue, as 10 to 0
    // still clamps to 0 through 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = math::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != _value;
    _value = v;
    // Placed even when the value stays: the value may have been set before the fill was known.
    const float n = normalizedValue();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (auto* fill = fillRect.get()) {
        Vector2 amin = fill->anchorMin(), amax = fill->anchorMax();
        if (reversed) {
            // A reversed fill grows from the far end: at 0.25 it spans 0.75 to 1, where a normal
            // one spans 0 to 0.25. The anchors on the other axis stay as authored.
            amin[axis] = 1 - n;
            amax[axis] = 1;
        } else {
            amin[axis] = 0;
            amax[axis] = n;
        }
        fill->SetAnchors(amin, amax);
    }
    // The handle sits at the value along the slider.
    if (auto* handle = handleRect.get()) {
        Vector2 amin = handle->anchorMin(), amax = handle->anchorMax();
        amin[axis] = amax[axis] = reversed ? 1 - n : n;
        handle->SetAnchors(amin, amax);
    }
    if (changed && notify) onValueChanged.Invoke(_value);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // An empty range has no position to report, and this avoids dividing by zero.
    if (maxValue == minValue) return 0;
    return math::InverseLerp(minValue, maxValue, _value);
}

void Slider::SetNormalizedValue(float v) {
    // For example, 0.25 on a range of 10 to 30 sets 15.
    SetValue(minValue + (maxValue - minValue) * math::Clamp01(v));
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return;
    Rect r = rt->worldRect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    // With x 100 and width 200, a pointer at 150 gives 0.25, or 0.75 once reversed below. A rect
    // without size gives 0 before reversing. Positions beyond the ends are clamped in
    // SetNormalizedValue.
    float n = vertical ? (r.height > 0 ? (e.position.y - r.y) / r.height : 0)
                       : (r.width > 0 ? (e.position.x - r.x) / r.width : 0);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (IsInteractable()) UpdateFromPointer(e);
}
void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateFromPointer(e);
}

// ---- toggle ----------------------------------------------------------------------------------

void Toggle::SetIsOnWithoutNotify(bool v) {
    _isOn = v;
    // The alpha is overwritten with 1 or 0, so a half-transparent authored value is not kept.
    // There is no early return, so the graphic is brought in line even when the state is
    // unchanged.
    if (auto* g = graphic.get()) g->color.a = v ? 1.0f : 0.0f;
}

void Toggle::SetIsOn(bool v) {
    if (v == _isOn) return;
    if (v && group) {
        for (Toggle* other : Engine::Get().FindObjectsOfType<Toggle>())
            if (other != this && other->group == group && other->isOn()) other->SetIsOn(false);
    }
    if (!v && group && !group->allowSwitchOff) {
        bool anotherOn = false;
        for (Toggle* other : Engine::Get().FindObjectsOfType<Toggle>())
            if (other != this && other->group == group && other->isOn()) anotherOn = true;
        if (!anotherOn) return;
    }
    SetIsOnWithoutNotify(v);
    onValueChanged.Invoke(v);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

// ---- input field -----------------------------------------------------------------------------

std::string InputField::Validate(ContentType type, const std::string& current, const std::string& typed,
                                 int characterLimit) {
    // Starting from the present text lets the checks for a leading minus and a single separator
    // see what was typed earlier.
    std::string out = current;
    for (char ch : typed) {
        // Leaves the loop, so the rest of the input is dropped: with a limit of 3, "ab" plus "cde"
        // gives "abc". A longer `current` is not shortened.
        if (characterLimit > 0 && static_cast<int>(out.size()) >= characterLimit) break;
        // The cctype functions are undefined for negative values, which a plain char can hold.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (type) {
            case ContentType::IntegerNumber:
                if (std::isdigit(c) || (c == '-' && out.empty())) out += ch;
                break;
            case ContentType::DecimalNumber:
                // Either separator is accepted, but only one in the whole text, so "1.2,3" becomes
                // "1.23".
                if (std::isdigit(c) || (c == '-' && out.empty()) ||
                    ((c == '.' || c == ',') && out.find_first_of(".,") == std::string::npos))
                    out += ch;
                break;
            case ContentType::Alphanumeric:
                if (std::isalnum(c)) out += ch;
                break;
            case ContentType::Name:
                if (std::isalpha(c) || c == ' ' || c == '\'' || c == '-') out += ch;
                break;
            case ContentType::Standard:
            case ContentType::Password:
                out += ch;
                break;
        }
    }
    return out;
}

void InputField::Apply(const std::string& t, bool notify) {
    if (t == _text) return;
    _text = t;
    // Only the label gets asterisks; _text and the event carry the real text.
    if (auto* tc = textComponent.get())
        tc->SetText(contentType == ContentType::Password ? std::string(t.size(), '*') : t);
    if (auto* ph = placeholder.get()) ph->SetEnabled(t.empty());
    if (notify) onValueChanged.Invoke(_text);
}

void InputField::SetText(const std::string& t) {
    // Validating against an empty string replaces the old text, where Append continues from it.
    Apply(Validate(contentType, "", t, characterLimit), true);
}
void InputField::SetTextWithoutNotify(const std::string& t) {
    Apply(Validate(contentType, "", t, characterLimit), false);
}
void InputField::Append(const std::string& typed) {
    Apply(Validate(contentType, _text, typed, characterLimit), true);
}
void InputField::EndEdit() {
    // Focus is dropped first, so a listener that asks isFocused gets false.
    _focused = false;
    onEndEdit.Invoke(_text);
}
void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) _focused = true;
}

// ---- layout ----------------------------------------------------------------------------------

void VerticalLayoutGroup::LayoutNow() {
    auto* self = dynamic_cast<RectTransform*>(&transform());
    if (!self) return;
    Rect r = self->rect();
    // `y` counts downwards from the top edge and is negated when a child is placed.
    float y = paddingTop;
    float width = r.width - paddingLeft - paddingRight;
    int placed = 0;
    for (Transform* t : transform().children()) {
        auto* c = dynamic_cast<RectTransform*>(t);
        if (!c || !c->gameObject().activeSelf()) continue;
        auto* le = c->gameObject().GetComponent<LayoutElement>();
        if (le && le->ignoreLayout) continue;
        // Spacing goes only between placed children; skipped ones leave no gap.
        if (placed++ > 0) y += spacing;
        float h = (le && le->preferredHeight >= 0) ? le->preferredHeight : c->rect().height;
        // With both anchors on the top-left corner, sizeDelta is the child's size and
        // anchoredPosition is measured from that corner. The comparisons spare the setters when
        // nothing changed, as this runs every LateUpdate.
        if (c->anchorMin() != Vector2(0, 1) || c->anchorMax() != Vector2(0, 1)) c->SetAnchors({0, 1}, {0, 1});
        float w = (childControlWidth && childForceExpandWidth) ? width : c->rect().width;
        if (c->sizeDelta() != Vector2(w, h)) c->SetSizeDelta({w, h});
        Vector2 p = c->pivot();
        // The pivot is placed, not the corner. With y 10, height 40 and pivot 0.5 the child goes
        // to -30, and with spacing 5 the next one starts at 55.
        c->SetAnchoredPosition({paddingLeft + p.x * w, -(y + (1 - p.y) * h)});
        y += h;
    }
    if (fitContentHeight) {
        float total = y + paddingBottom;
        // The tolerance keeps rounding noise from resizing the rect on each pass.
        if (std::abs(r.height - total) > 0.001f) self->SetSizeWithCurrentAnchors(false, total);
    }
}

}  // namespace engine
