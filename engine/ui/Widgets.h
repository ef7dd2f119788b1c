#pragma once
// Interactive UI widgets. Each reacts to the event system's pointer events and raises plain
// events that code (and scene-bound callbacks) listen to.
#include <string>

#include "engine/assets/SceneEvent.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RectTransform;

class Selectable : public Component {
  public:
    Ref<Graphic> targetGraphic;
    bool interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    // Interactable, active and not inside a non-interactable canvas group.
    bool IsInteractable() const;

  private:
    bool _interactable = true;
};

class Button : public Selectable, public IPointerClickHandler {
  public:
    SceneEvent onClick;
    void OnPointerClick(PointerEventData& e) override;
    // What a click does, for code and scripts.
    void Press();
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SceneEventOf<float> onValueChanged;

    float value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

  private:
    void Set(float v, bool notify);
    void UpdateFromPointer(const PointerEventData& e);
    float _value = 0;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Ref<Graphic> graphic;  // shown while on
    Ref<ToggleGroup> group;
    SceneEventOf<bool> onValueChanged;
    bool isOn() const { return _isOn; }
    void SetIsOn(bool v);
    void SetIsOnWithoutNotify(bool v);
    void OnPointerClick(PointerEventData& e) override;

  private:
    bool _isOn = false;
};

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;
};

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, Password };

class InputField : public Selectable, public IPointerClickHandler {
  public:
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: none
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    SceneEventOf<std::string> onValueChanged;
    SceneEventOf<std::string> onEndEdit;

    const std::string& text() const { return _text; }
    // Sets the text as typed: characters the content type refuses are dropped.
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    // Types characters at the end, as a keyboard would.
    void Append(const std::string& typed);
    void EndEdit();
    bool isFocused() const { return _focused; }
    void OnPointerClick(PointerEventData& e) override;

    // Keeps what the content type accepts.
    static std::string Validate(ContentType type, const std::string& current, const std::string& typed,
                                int characterLimit);

  private:
    void Apply(const std::string& t, bool notify);
    std::string _text;
    bool _focused = false;
};

// Stacks active children top to bottom.
class VerticalLayoutGroup : public Component {
  public:
    float spacing = 0;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    bool childControlWidth = true;
    bool childForceExpandWidth = true;
    bool fitContentHeight = false;  // grow this rectangle to hold the children

    void LayoutNow();
    void LateUpdate() override { LayoutNow(); }
};

// Lets a child opt out of layout or give its preferred height.
class LayoutElement : public Component {
  public:
    bool ignoreLayout = false;
    float preferredHeight = -1;
};

}  // namespace engine
