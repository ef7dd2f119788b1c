/*
 * Shows registered cheats as a tree of UI views and turns clicks and input into cheat calls.
 * CheatViewBuilder creates each view from a prefab, which CheatViewConfig finds by the view type
 * on the prefab's root; the registrations at the end of the file supply those types and must have
 * run before the first lookup. The screen switches between a main page of class buttons and one
 * page per class, pages hold groups, and groups hold entries. An entry executes its cheat
 * reference and redraws through Refresh, which cheat listeners can also trigger.
 */
#include "cheats/views/CheatViews.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Registry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/ui/SpriteAsset.h"

namespace vorsk {

using engine::GameObject;
using engine::RectTransform;

namespace {
// A function-local static exists as soon as the first registration below asks for it, whatever the
// order of static initialisation. std::type_index has no default constructor, so use emplace and
// find here, not operator[].
std::map<std::string, std::type_index>& ViewTypes() {
    static std::map<std::string, std::type_index> types;
    return types;
}
void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}
std::string ViewTypeName(std::type_index type) {
    for (const auto& [name, t] : ViewTypes())
        if (t == type) return name;
    // Unregistered types fall back to the implementation's own type name, which is good enough for
    // the log message that uses it.
    return type.name();
}
}  // namespace

const std::map<std::string, std::type_index>& CheatViewTypes() {
    return ViewTypes();
}

// --- base ------------------------------------------------------------------------------------------

void CheatViewBase::ApplyColors(engine::Color primary, engine::Color secondary) {
    // Empty slots in the graphics lists are skipped, so a prefab may leave some unassigned.
    for (auto& g : _primaryGraphics)
        if (g) g->color = primary;
    for (auto& g : _secondaryGraphics)
        if (g) g->color = secondary;
}

// Null when the object has a plain transform instead of a RectTransform.
RectTransform* CheatViewBase::rect() const {
    return dynamic_cast<RectTransform*>(&transform());
}

// --- configuration and builder ------------------------------------------------------------------

std::optional<std::type_index> CheatViewConfig::ViewTypeOf(const engine::Prefab& prefab) {
    // Works on the prefab's JSON data, so the view type is known without instantiating anything.
    const auto& objects = prefab.data().value("objects", nlohmann::json::array());
    if (!objects.is_array() || objects.empty()) return std::nullopt;
    // The root is the first object without a parent.
    for (const auto& o : objects) {
        if (o.contains("parent")) continue;
        // The first component that is a registered view decides the type. Components unknown to
        // the type registry are passed over.
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            const std::string type = c.value("type", "");
            const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
            if (!info) continue;
            // The search uses the registry's name for the type rather than the raw text, because
            // RegisterView stored its key under the registered name.
            auto it = ViewTypes().find(info->name);
            if (it != ViewTypes().end()) return it->second;
        }
        // Only the root counts: a view on a child object does not make the prefab a template for
        // that view.
        break;
    }
    return std::nullopt;
}

// Builds the type-to-prefab table once, on the first TemplateFor call. A bad slot is logged and
// skipped without affecting the others, and the first template of a type wins: with two button
// prefabs in _views, the second is reported and ignored.
void CheatViewConfig::Index() {
    _indexed = true;
    const std::string configName = resourcePath().empty() ? name() : resourcePath();
    for (const auto& prefab : _views) {
        if (!prefab) {
            engine::Log::Error("CheatViewConfig " + configName + ": empty view slot");
            continue;
        }
        auto type = ViewTypeOf(*prefab);
        if (!type) {
            engine::Log::Error("CheatViewConfig " + configName + ": " + prefab->name() +
                               " carries no cheat view");
            continue;
        }
        if (_viewsByType.count(*type)) {
            engine::Log::Error("CheatViewConfig " + configName + ": a second template for " +
                               ViewTypeName(*type) + " (" + prefab->name() + ") is skipped");
            continue;
        }
        _viewsByType.emplace(*type, prefab);
    }
}

// Returns null after logging when the type has no template; callers must be ready to go without
// the view.
std::shared_ptr<engine::Prefab> CheatViewConfig::TemplateFor(std::type_index viewType,
                                                             const std::string& viewName) {
    if (!_indexed) Index();
    auto it = _viewsByType.find(viewType);
    if (it == _viewsByType.end()) {
        engine::Log::Error("CheatViewConfig: no template for " + viewName);
        return nullptr;
    }
    return it->second;
}

CheatViewBuilder::CheatViewBuilder()
    : CheatViewBuilder(engine::Resources::Load<CheatViewConfig>(kConfigPath)) {}

// A null config is reported but accepted. Instantiate can then still serve custom views, while
// every request for a standard template returns null.
CheatViewBuilder::CheatViewBuilder(std::shared_ptr<CheatViewConfig> config) : _viewConfig(std::move(config)) {
    if (!_viewConfig)
        engine::Log::Error(
            "Cheat view config not found! Cheats will not be available.\nMake sure you have it under the "
            "resources "
            "folder in your project.");
}

// Tries the custom prefab first and falls back to the standard template for the type. isView
// checks that the new object really carries the wanted view; an object that fails is destroyed so
// that it does not stay under root.
engine::GameObject* CheatViewBuilder::Instantiate(std::type_index type, const std::string& typeName,
                                                  RectTransform* root, const std::string& customViewId,
                                                  bool (*isView)(GameObject&)) {
    if (!customViewId.empty()) {
        auto it = _customViews.find(customViewId);
        if (it == _customViews.end()) {
            std::string error;
            auto prefab =
                engine::Resources::TryLoad<engine::Prefab>(kCustomViewsFolder + customViewId, &error);
            if (!prefab) engine::Log::Error("Couldn't find custom cheat view " + customViewId + "!");
            // A failed load is cached as null as well, so a missing custom view is searched for
            // and logged once per id, not once per entry.
            it = _customViews.emplace(customViewId, prefab).first;
        }
        if (it->second) {
            if (GameObject* go = engine::Instantiate(*it->second, root)) {
                if (isView(*go)) return go;
                engine::Destroy(go);
            }
        }
    }
    if (!_viewConfig) return nullptr;
    auto prefab = _viewConfig->TemplateFor(type, typeName);
    if (!prefab) return nullptr;
    GameObject* go = engine::Instantiate(*prefab, root);
    if (go && !isView(*go)) {
        engine::Destroy(go);
        return nullptr;
    }
    return go;
}

// An empty result means no colours to apply. That is silent when the cheat has no scheme and
// logged when the scheme value is unknown.
std::optional<CheatColorSchemeSettings> CheatViewBuilder::GetColorScheme(
    const std::optional<CheatColorScheme>& scheme) {
    if (!scheme) return std::nullopt;
    auto pair = [](engine::Color p, engine::Color s) { return CheatColorSchemeSettings{p, s}; };
    switch (scheme->Scheme) {
        case CheatColorSchemes::Custom:
            return scheme->Settings;
        case CheatColorSchemes::RedAndWhite:
            return pair(CheatColors::red(), CheatColors::white());
        case CheatColorSchemes::BlueAndWhite:
            return pair(CheatColors::blue(), CheatColors::white());
        case CheatColorSchemes::GreenAndWhite:
            return pair(CheatColors::green(), CheatColors::black());
        case CheatColorSchemes::OrangeAndBlack:
            return pair(CheatColors::orange(), CheatColors::black());
        default:
            engine::Log::Warning("Couldn't find cheat color scheme settings for " +
                                 std::to_string(static_cast<int>(scheme->Scheme)));
            return std::nullopt;
    }
}

// --- activator ------------------------------------------------------------------------------------

bool DefaultCheatViewActivator::ConditionHolds() {
    // In the editor, holding mouse button 1 is enough. Elsewhere the gesture needs a debug build
    // and at least kTouches fingers, so it does nothing in other builds.
    engine::Engine* e = engine::Engine::Current();
    if (!e) return false;
    if (e->application().isEditor()) return engine::Input::GetMouseButton(1);
    return e->application().isDebugBuild() && engine::Input::touchCount() >= kTouches;
}

// Measures an unbroken hold. The first tick only arms the timer and its deltaTime is not counted:
// for a hold of 1.0 s and frames of 0.25 s, the handler runs on the fifth tick. Letting go at any
// point starts the wait over.
void DefaultCheatViewActivator::Tick(float deltaTime) {
    if (!ConditionHolds()) {
        _delayStarted = false;
        return;
    }
    if (!_delayStarted) {
        _delayStarted = true;
        _timer = kHoldSeconds;
        return;
    }
    _timer -= deltaTime;
    if (_timer <= 0) {
        // Disarming before the call means that a gesture still held afterwards must last the full
        // time again.
        _delayStarted = false;
        ActivateHandler();
    }
}

// --- screens -------------------------------------------------------------------------------------

engine::Canvas* CheatScreenBase::canvas() const {
    return GetComponent<engine::Canvas>();
}

// With a canvas, only the canvas and its raycaster are switched and the object stays active.
// CheatScreenView depends on this, because its Update polls the activator while the screen is
// hidden.
void CheatScreenBase::Show(bool show) {
    if (auto* c = canvas()) c->SetEnabled(show);
    if (auto* r = GetComponent<engine::GraphicRaycaster>()) r->SetEnabled(show);
    // A page without a surface of its own is shown through its object.
    if (!canvas()) gameObject().SetActive(show);
}

// An enabled canvas is not enough: the object and its parents must be active too.
bool CheatScreenBase::IsActive() const {
    if (auto* c = canvas()) return c->enabled() && gameObject().activeInHierarchy();
    return gameObject().activeInHierarchy();
}

// New child views go into the assigned container, or directly under this object when none is
// assigned.
RectTransform* CheatScreenBase::root() const {
    return _root ? _root.get() : rect();
}

// --- button ---------------------------------------------------------------------------------------

std::string CheatButtonView::Text() const {
    return _text ? _text->text() : std::string();
}
void CheatButtonView::SetText(const std::string& t) {
    if (_text) _text->SetText(t);
}
int CheatButtonView::FontSize() const {
    // The fallback of 14 keeps size calculations, such as the half-size context line on class
    // buttons, working without a label.
    return _text ? _text->fontSize : 14;
}
engine::SceneEvent* CheatButtonView::OnClick() const {
    // Points into the button component, so it must not be kept beyond the button's life. Null when
    // no button is assigned.
    return _button ? &_button->onClick : nullptr;
}

// --- entries --------------------------------------------------------------------------------------

void CheatEntryView::Initialize(const CheatMethodReferencePtr& cheatEntry, CheatViewBuilder& viewBuilder) {
    // The reference and the callback must be set before CallListeners, which passes the callback
    // on. Refresh comes last and runs the derived view's version, so a derived class has to
    // prepare whatever its Refresh needs before calling this.
    CheatViewBase::Initialize(viewBuilder);
    _cheatReference = cheatEntry;
    if (_cheatNameText) _cheatNameText->SetText(cheatEntry->Name());
    engine::Ref<CheatEntryView> self(this);
    // Listeners may hold this callback for longer than the view exists; the Ref is tested on each
    // call, so a late call does nothing.
    _refreshCallback = CheatCallback([self] {
        if (self) self->Refresh();
    });
    CallListeners(true);
    Refresh();
}

// Subscribing and unsubscribing pass the same _refreshCallback, which lets a listener recognise
// what it should drop. Views that never received a cheat return at once.
void CheatEntryView::CallListeners(bool subscribe) {
    if (!_cheatReference) return;
    for (const auto& d : _cheatReference->Dependencies)
        if (d->MethodType() == CheatMethodTypes::Listener) {
            // Caught per listener, so one that throws does not keep the rest from being called.
            try {
                d->Execute({CheatValue(_refreshCallback), CheatValue(subscribe)});
            } catch (const std::exception& e) {
                engine::Log::Error("Cheat listener " + d->Id() + " failed: " + e.what());
            }
        }
}

void CheatEntryView::OnDestroy() {
    CallListeners(false);
}

// Stores two layouts for the label, so SetSelected can switch between them without drift. With a
// size of 200 x 30 at y = 0, the selected size is 200 x 60 and the selected y is 0 + 60 / 2 = 30:
// twice as tall and moved up by one original height.
void ACheatInputView::Initialize(const CheatParameterInfo& parameter) {
    if (_cheatNameText) _cheatNameText->SetText(parameter.Name);
    RectTransform* name = _cheatNameContainer ? _cheatNameContainer.get()
                                              : (_cheatNameText ? _cheatNameText->rectTransform() : nullptr);
    if (name) {
        _defaultNamePos = name->anchoredPosition();
        _defaultNameSize = name->sizeDelta();
        _selectedNameSize = {_defaultNameSize.x, _defaultNameSize.y * 2};
        _selectedNamePos = {_defaultNamePos.x, _defaultNamePos.y + _selectedNameSize.y / 2};
    }
}

void ACheatInputView::SetSelected(bool selected) {
    // CheatTextInputView calls this on every update, so an unchanged state must cost nothing.
    if (_selected == selected) return;
    _selected = selected;
    RectTransform* name = _cheatNameContainer ? _cheatNameContainer.get()
                                              : (_cheatNameText ? _cheatNameText->rectTransform() : nullptr);
    if (!name) return;
    name->SetAnchoredPosition(selected ? _selectedNamePos : _defaultNamePos);
    name->SetSizeDelta(selected ? _selectedNameSize : _defaultNameSize);
}

void CheatBooleanInputView::Initialize(const CheatParameterInfo& parameter) {
    ACheatInputView::Initialize(parameter);
    std::string d = parameter.DefaultValue.value_or("");
    // The comparison ignores case: "True" starts switched on, while "1" or a missing default
    // starts off. Taking the character as unsigned char matters because std::tolower is undefined
    // for negative values.
    std::transform(d.begin(), d.end(), d.begin(), [](unsigned char c) { return std::tolower(c); });
    IsOn = d == "true";
    engine::Ref<CheatBooleanInputView> self(this);
    if (_button)
        _button->onClick.AddListener([self] {
            if (self) self->Flip();
        });
    Show();
}

void CheatBooleanInputView::Flip() {
    IsOn = !IsOn;
    Show();
}

// Keeps exactly one of the two objects visible; either may be unassigned.
void CheatBooleanInputView::Show() {
    SetActive(_onObject.get(), IsOn);
    SetActive(_offObject.get(), !IsOn);
}

namespace {
// Field kind, empty allowed, supported.
template <class V>
void ConfigureTextField(V& view, const CheatParameterInfo& parameter, const char* warning) {
    // Shared by both text input views, which is why it is a template over their fields. The flags
    // set here decide what IsValid accepts: numbers need some text, Text may stay empty, and any
    // other kind is marked unsupported.
    view._typeSupported = true;
    view._canBeEmpty = false;
    engine::ContentType type = engine::ContentType::Standard;
    switch (parameter.Kind) {
        case CheatParameterKind::Integer:
            type = engine::ContentType::IntegerNumber;
            break;
        case CheatParameterKind::Decimal:
            type = engine::ContentType::DecimalNumber;
            break;
        case CheatParameterKind::Text:
            view._canBeEmpty = true;
            break;
        default:
            view._typeSupported = false;
            engine::Log::Warning(std::string(warning) + parameter.TypeName);
    }
    if (view._inputField) {
        view._inputField->contentType = type;
        // The default is filled in without raising the field's change event.
        view._inputField->SetTextWithoutNotify(parameter.DefaultValue.value_or(""));
    }
}
}  // namespace

void CheatTextInputView::Initialize(const CheatParameterInfo& parameter) {
    ACheatInputView::Initialize(parameter);
    ConfigureTextField(*this, parameter, kWarning);
}

// Numbers are handed over as text too; the input field's content type only limits what can be
// typed.
CheatValue CheatTextInputView::InputValue() const {
    return CheatValue(_inputField ? _inputField->text() : std::string());
}

// An empty Integer field is invalid and an empty Text field is valid. An unsupported kind stays
// invalid whatever is typed.
bool CheatTextInputView::IsValid() const {
    const bool hasText = _inputField && !_inputField->text().empty();
    return (hasText || _canBeEmpty) && _typeSupported;
}

// Focus is polled, so the label grows and shrinks without any focus events.
void CheatTextInputView::Update() {
    if (_inputField) SetSelected(_inputField->isFocused());
}

// Sets the name itself and stores no label layouts, so this view has no enlarged selected state.
void CheatInputView::Initialize(const CheatParameterInfo& parameter) {
    if (_cheatNameText) _cheatNameText->SetText(parameter.Name);
    ConfigureTextField(*this, parameter, kWarning);
}
CheatValue CheatInputView::InputValue() const {
    return CheatValue(_inputField ? _inputField->text() : std::string());
}
bool CheatInputView::IsValid() const {
    const bool hasText = _inputField && !_inputField->text().empty();
    return (hasText || _canBeEmpty) && _typeSupported;
}

// Builds one input per parameter, in parameter order. Apply reads _inputs in that same order to
// form the argument list, so the order must be kept.
void CheatOperationView::Initialize(const CheatMethodReferencePtr& cheatEntry,
                                    CheatViewBuilder& viewBuilder) {
    CheatEntryView::Initialize(cheatEntry, viewBuilder);
    engine::Ref<CheatOperationView> self(this);
    if (_applyButton)
        _applyButton->onClick.AddListener([self] {
            if (self) self->Apply();
        });
    RectTransform* parent = _root ? _root.get() : rect();
    for (const CheatParameterInfo& p : cheatEntry->InputParameters()) {
        ACheatInputView* input = nullptr;
        if (p.Kind == CheatParameterKind::Bool)
            input = viewBuilder.BuildView<CheatBooleanInputView>(parent, std::nullopt);
        else
            input = viewBuilder.BuildView<CheatTextInputView>(parent, std::nullopt);
        if (!input) continue;
        input->Initialize(p);
        _inputs.push_back(input);
    }
    // The inputs were appended after the button, so it is moved back to the end. This only makes
    // sense when button and inputs share a parent; otherwise the button keeps its place.
    if (_applyButton && _applyButton->transform().parent() == &parent->transform())
        _applyButton->transform().SetAsLastSibling();
}

// Collects all values before executing, so one invalid input means the cheat does not run at all.
// An exception from the cheat is logged and reported as false.
bool CheatOperationView::Apply() {
    CheatArgs args;
    for (ACheatInputView* input : _inputs) {
        if (!input->IsValid()) return false;
        args.push_back(input->InputValue());
    }
    try {
        _cheatReference->Execute(args);
    } catch (const std::exception& e) {
        engine::Log::Error("Cheat " + _cheatReference->Id() + " failed: " + e.what());
        return false;
    }
    return true;
}

// Executes the cheat again on each refresh, so a getter cheat should be cheap and free of side
// effects.
void CheatDataGetterView::Refresh() {
    if (!_cheatReference || !_dataText) return;
    _dataText->SetText(_cheatReference->Execute().ToString());
}

void CheatMessageView::Refresh() {
    if (!_cheatReference) return;
    // The result is held in a local because data points to the message taken from it and is read
    // until the end of the method.
    const CheatValue result = _cheatReference->Execute();
    const CheatMessageData* data = result.As<CheatMessageData>();
    const CheatMessageTypes type = data ? data->MessageType : CheatMessageTypes::None;
    // A result that is not a message counts as None and hides the whole entry. The refresh
    // callback can still bring it back once a later result carries a message.
    gameObject().SetActive(type != CheatMessageTypes::None);
    if (type == CheatMessageTypes::None) return;
    if (_dataText) _dataText->SetText(data->Message);
    SetActive(_infoObject.get(), type == CheatMessageTypes::Info);
    SetActive(_warningObject.get(), type == CheatMessageTypes::Warning);
    SetActive(_errorObject.get(), type == CheatMessageTypes::Error);
}

void CheatImageGetterView::Refresh() {
    if (!_cheatReference) return;
    const std::string path = _cheatReference->Execute().ToString();
    std::string error;
    // Loading the texture serves as the existence test before the sprite is requested. An empty
    // path skips the load and is shown as not found.
    auto texture = path.empty() ? nullptr : engine::Resources::TryLoad<engine::Texture2D>(path, &error);
    if (texture) {
        if (_image) {
            _image->sprite = engine::LoadSprite(path);
            _image->gameObject().SetActive(true);
        }
        if (_errorText) _errorText->gameObject().SetActive(false);
    } else {
        // Image and error text exclude each other; both branches set both objects, so an earlier
        // refresh leaves nothing behind.
        if (_image) _image->gameObject().SetActive(false);
        if (_errorText) {
            _errorText->SetText("Image at path \"" + path + "\" not found");
            _errorText->gameObject().SetActive(true);
        }
    }
}

namespace {
// Toggles and sliders read their current value from a separate cheat: the first DataGetter among
// the dependencies. Null when there is none.
CheatMethodReferencePtr FirstGetter(const CheatMethodReference& cheat) {
    for (const auto& d : cheat.Dependencies)
        if (d->MethodType() == CheatMethodTypes::DataGetter) return d;
    return nullptr;
}
}  // namespace

void CheatToggleView::Initialize(const CheatMethodReferencePtr& cheatEntry, CheatViewBuilder& viewBuilder) {
    engine::Ref<CheatToggleView> self(this);
    if (_toggleButton)
        _toggleButton->onClick.AddListener([self] {
            if (self) self->Press();
        });
    CheatEntryView::Initialize(cheatEntry, viewBuilder);
}

// The new state is read back through the getter instead of being flipped locally, so the view
// shows what the cheat really did, even if that was nothing.
void CheatToggleView::Press() {
    if (_cheatReference) _cheatReference->Execute();
    Refresh();
}

void CheatToggleView::Refresh() {
    if (!_cheatReference) return;
    auto getter = FirstGetter(*_cheatReference);
    // Without a getter the toggle is shown as off.
    _isOn = getter && getter->Execute().ToBool();
    SetActive(_onObject.get(), _isOn);
    SetActive(_offObject.get(), !_isOn);
}

void CheatSliderView::Initialize(const CheatMethodReferencePtr& cheatEntry, CheatViewBuilder& viewBuilder) {
    // The change listener is attached before the base Initialize, which ends in a Refresh. That is
    // why Refresh has to set the value without notification.
    engine::Ref<CheatSliderView> self(this);
    if (_slider)
        _slider->onValueChanged.AddListener([self](float v) {
            if (self && self->_cheatReference) self->_cheatReference->Execute({CheatValue(v)});
        });
    CheatEntryView::Initialize(cheatEntry, viewBuilder);
}

// Puts the getter's value into the slider. Without a getter the error is logged and the slider,
// its position and its colour stay as they are.
void CheatSliderView::Refresh() {
    if (!_cheatReference) return;
    auto getter = FirstGetter(*_cheatReference);
    if (!getter) {
        engine::Log::Error("Cheat slider " + _cheatReference->Name() + " (id " + _cheatReference->Id() +
                           ") missing getter method dependency!");
        return;
    }
    // A notifying setter would run the cheat with its own current value on each refresh.
    if (_slider) _slider->SetValueWithoutNotify(getter->Execute().ToFloat());
    OnRefreshed();
}

// Blends between evenly spaced colours. With three colours and t = 0.75, the scaled t is 1.5, so i
// = 1 and f = 0.5: halfway between the second and third. At t = 1 the index is held at 1 and f
// becomes 1, which gives the last colour without reading past the end.
engine::Color CustomCheatSliderView::Evaluate(const std::vector<engine::Color>& gradient, float t) {
    if (gradient.empty()) return engine::Color::White();
    // Needed as well as the empty check: size() - 2 below is unsigned and would wrap around for
    // fewer than two colours.
    if (gradient.size() == 1) return gradient[0];
    t = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(gradient.size() - 1);
    const size_t i = std::min(static_cast<size_t>(t), gradient.size() - 2);
    const float f = t - static_cast<float>(i);
    const engine::Color& a = gradient[i];
    const engine::Color& b = gradient[i + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

// Runs after Refresh has stored the getter's value, so normalizedValue is already current.
void CustomCheatSliderView::OnRefreshed() {
    if (_background && _slider) _background->color = Evaluate(_gradient, _slider->normalizedValue());
}

// --- group and pages -----------------------------------------------------------------------------

void CheatGroupView::Initialize(const CheatGroupReferencePtr& groupRef, CheatViewBuilder& viewBuilder) {
    CheatViewBase::Initialize(viewBuilder);
    if (_titleText) _titleText->SetText(groupRef->Name());
    for (const auto& cheat : groupRef->CheatReferences) {
        // Hidden cheats get no view but remain in the group's list.
        if (cheat->IsHidden) continue;
        BuildEntry(cheat, viewBuilder);
    }
}

// Picks the view class from the method type and adds it to _views. Enumerators have no view of
// their own: their per-value copies are built by calling this method again for each one.
void CheatGroupView::BuildEntry(const CheatMethodReferencePtr& cheat, CheatViewBuilder& viewBuilder) {
    RectTransform* parent = _root ? _root.get() : rect();
    // The view class is a template parameter of the lambda, hence the explicit operator() calls
    // below. When no view can be built, the cheat is left out.
    auto entry = [&]<class TView>() {
        if (TView* v = viewBuilder.BuildView<TView>(parent, cheat->ColorScheme, cheat->CustomViewId())) {
            v->Initialize(cheat, viewBuilder);
            _views.push_back(v);
        }
    };
    switch (cheat->MethodType()) {
        case CheatMethodTypes::Operation:
            entry.template operator()<CheatOperationView>();
            break;
        case CheatMethodTypes::DataGetter:
            entry.template operator()<CheatDataGetterView>();
            break;
        case CheatMethodTypes::ImageGetter:
            entry.template operator()<CheatImageGetterView>();
            break;
        case CheatMethodTypes::Toggle:
            entry.template operator()<CheatToggleView>();
            break;
        case CheatMethodTypes::Range:
            entry.template operator()<CheatSliderView>();
            break;
        case CheatMethodTypes::Message:
            entry.template operator()<CheatMessageView>();
            break;
        case CheatMethodTypes::Enumerator: {
            // A vector of pairs keeps the links in order of first appearance. Dependencies a, b,
            // c, d with links 0, 1, 0, 1 become 0: a, c and 1: b, d.
            std::vector<std::pair<int32_t, std::vector<CheatMethodReferencePtr>>> byLink;
            for (const auto& d : cheat->Dependencies) {
                // Dependencies without a link belong to no single value and are not shown here.
                if (!d->Link) continue;
                auto it = std::find_if(byLink.begin(), byLink.end(),
                                       [&](auto& p) { return p.first == d->Link->LinkId; });
                if (it == byLink.end()) {
                    byLink.push_back({d->Link->LinkId, {}});
                    // push_back may move the elements, so the iterator is taken afresh.
                    it = byLink.end() - 1;
                }
                it->second.push_back(d);
            }
            // The templates share link id 0 with the first value's copies; they are hidden, copies never are.
            auto splitter = [&] {
                if (auto* s = viewBuilder.BuildView<CheatSplitterView>(parent, cheat->ColorScheme,
                                                                       cheat->CustomViewId()))
                    _views.push_back(s);
            };
            // Two splitters open the block and one closes each value. For the links above the
            // order is splitter, splitter, a, c, splitter, b, d, splitter.
            splitter();
            splitter();
            for (auto& [link, cheats] : byLink) {
                for (const auto& c : cheats)
                    if (!c->IsHidden) BuildEntry(c, viewBuilder);
                splitter();
            }
            break;
        }
        // Listeners end up here: they serve other cheats as dependencies and have nothing to show.
        default:
            break;
    }
}

void CheatPageView::Initialize(const CheatClassReferencePtr& classRef,
                               const std::vector<CheatGroupReferencePtr>& groups,
                               CheatViewBuilder& viewBuilder) {
    Initialize(classRef->Name(), groups, viewBuilder);
}

// Also used for the quick access page, which has a title but no class behind it.
void CheatPageView::Initialize(const std::string& title, const std::vector<CheatGroupReferencePtr>& groups,
                               CheatViewBuilder& viewBuilder) {
    CheatViewBase::Initialize(viewBuilder);
    if (_titleText) _titleText->SetText(title);
    for (const auto& g : groups) {
        if (auto* view = viewBuilder.BuildView<CheatGroupView>(root(), std::nullopt)) {
            view->Initialize(g, viewBuilder);
            _groups.push_back(view);
        }
        // Each group is followed by a splitter, including the last one.
        viewBuilder.BuildView<CheatSplitterView>(root(), std::nullopt);
    }
}

// Moves the list by whole steps within its overflow. A list 1000 high in a parent 600 high can
// move 1000 - 600 + 60 = 460, which is 60 beyond its end; a list 500 high gives -40, held at 0,
// and stays put. Negative lines move towards the end. Without a container nothing scrolls.
void CheatPageView::Scroll(float lines) {
    RectTransform* list = _root ? _root.get() : nullptr;
    auto* parent = list ? dynamic_cast<RectTransform*>(list->parent()) : nullptr;
    if (!list || !parent) return;
    const float overflow = std::max(0.0f, list->rect().height - parent->rect().height + 60);
    engine::Vector2 p = list->anchoredPosition();
    // The position at the first scroll becomes the zero point, so offset 0 restores the original
    // layout.
    if (!_scrollBase) _scrollBase = p.y;
    _scrollOffset = std::clamp(_scrollOffset - lines * _scrollStep, 0.0f, overflow);
    p.y = *_scrollBase + _scrollOffset;
    list->SetAnchoredPosition(p);
}

void CheatPageView::Update() {
    // Hidden pages ignore the wheel; otherwise every page built so far would scroll along.
    if (!IsActive()) return;
    const float wheel = engine::Input::mouseScrollDelta().y;
    if (wheel != 0) Scroll(wheel);
}

void CheatMainPageView::Initialize(const std::vector<CheatGroupReferencePtr>& quickAccessGroups,
                                   CheatViewBuilder& viewBuilder) {
    CheatViewBase::Initialize(viewBuilder);
    // Remembered for Show, which would otherwise reveal an empty quick access page.
    _hasQuickAccess = !quickAccessGroups.empty();
    if (_quickAccessPage) {
        _quickAccessPage->gameObject().SetActive(_hasQuickAccess);
        if (_hasQuickAccess)
            _quickAccessPage->Initialize(std::string("Quick Access"), quickAccessGroups, viewBuilder);
    }
}

// The quick access page is a separate object, so it has to be switched along with the main page.
void CheatMainPageView::Show(bool show) {
    CheatScreenBase::Show(show);
    if (_quickAccessPage) _quickAccessPage->gameObject().SetActive(show && _hasQuickAccess);
}

// Needs the view builder from Initialize and adds nothing before that. The classes are copied out
// of the map to sort them by SortingOrder; the stable sort leaves equal values in map order.
void CheatMainPageView::AddClassButtons(const CheatGroupsMap& cheats) {
    if (!_viewBuilder) return;
    std::vector<CheatClassReferencePtr> classes;
    for (const auto& [cls, groups] : cheats) classes.push_back(cls);
    std::stable_sort(classes.begin(), classes.end(),
                     [](auto& a, auto& b) { return a->SortingOrder < b->SortingOrder; });
    for (const auto& cls : classes) {
        if (cls->IsHidden) continue;
        auto* button = _viewBuilder->BuildView<CheatButtonView>(root(), cls->ColorScheme);
        if (!button) continue;
        std::string title = cls->Name();
        // The context key goes on a second line at half the label's size: a font size of 28 gives
        // size=14.
        if (cls->Context && cls->Context->Key)
            title += "\n<size=" + std::to_string(button->FontSize() / 2) + ">context: " + *cls->Context->Key +
                     "</size> ";
        button->SetText(title);
        engine::Ref<CheatMainPageView> self(this);
        if (auto* click = button->OnClick())
            click->AddListener([self, cls] {
                if (self) self->OnPageSelected.Invoke(cls);
            });
        _cheatViews.emplace_back(cls, engine::Ref<CheatButtonView>(button));
    }
}

void CheatMainPageView::RemoveClassButtons(const CheatGroupsMap& cheats) {
    for (const auto& [cls, groups] : cheats) {
        auto it = std::find_if(_cheatViews.begin(), _cheatViews.end(),
                               [&cls = cls](auto& p) { return p.first == cls; });
        if (it == _cheatViews.end()) continue;
        // The Ref may already be empty if the button was destroyed elsewhere; the list entry is
        // removed either way.
        if (it->second) engine::Destroy(&it->second->gameObject());
        _cheatViews.erase(it);
    }
}

// Null for classes that are hidden or were not added.
CheatButtonView* CheatMainPageView::ButtonFor(const CheatClassReferencePtr& cls) const {
    for (const auto& [c, b] : _cheatViews)
        if (c == cls) return b.get();
    return nullptr;
}

// Needs a non-null builder, which is dereferenced at once. The given show flag decides only the
// start state; showing through the activator or hiding through the close button comes later.
void CheatScreenView::Initialize(const std::vector<CheatGroupReferencePtr>& quickAccessRegister,
                                 std::shared_ptr<CheatViewActivator> activator,
                                 std::shared_ptr<CheatViewBuilder> viewBuilder, bool show) {
    _builder = std::move(viewBuilder);
    CheatViewBase::Initialize(*_builder);
    if (auto* c = canvas()) {
        c->overrideSorting = true;
        c->sortingOrder = kSortingOrder;
    }
    // The handler is taken off the old activator first, so a replaced activator can no longer open
    // this screen.
    if (_activator) _activator->OnActivate.Remove(_activateId);
    _activator = std::move(activator);
    engine::Ref<CheatScreenView> self(this);
    if (_activator)
        _activateId = _activator->OnActivate.Add([self] {
            if (self) self->Show();
        });
    // Uses the base version on purpose of the start state: it switches the surface without raising
    // OnShow or touching a page, as no page is active yet.
    CheatScreenBase::Show(show);
    if (_mainPageView) {
        _mainPageView->OnPageSelected.Add([self](CheatClassReferencePtr cls) {
            if (self) self->SelectPage(cls);
        });
        _mainPageView->Initialize(quickAccessRegister, *_builder);
        _activePage = engine::Ref<CheatScreenBase>(_mainPageView.get());
        // The main page is switched on even if the screen starts hidden, so it is ready when the
        // screen appears.
        _mainPageView->Show(true);
    }
    if (_backButton)
        _backButton->onClick.AddListener([self] {
            if (self) self->SelectPage(nullptr);
        });
    if (_closeButton)
        _closeButton->onClick.AddListener([self] {
            if (self) self->Hide();
        });
    UpdateBackButton();
}

// The register keeps each class with its groups because pages are built later, when SelectPage
// first needs them.
void CheatScreenView::DisplayCheats(const CheatGroupsMap& cheats) {
    for (const auto& entry : cheats) _cheatRegister.push_back(entry);
    if (_mainPageView) _mainPageView->AddClassButtons(cheats);
}

void CheatScreenView::HideCheats(const CheatGroupsMap& cheats) {
    for (const auto& [cls, groups] : cheats)
        std::erase_if(_cheatRegister, [&cls = cls](auto& e) { return e.first == cls; });
    if (_mainPageView) _mainPageView->RemoveClassButtons(cheats);
}

// The active page may have a canvas of its own, so it is switched together with the screen. OnShow
// is raised last, when both are visible.
void CheatScreenView::Show() {
    CheatScreenBase::Show(true);
    if (_activePage) _activePage->Show(true);
    OnShow.Invoke(true);
}

void CheatScreenView::Hide() {
    CheatScreenBase::Show(false);
    if (_activePage) _activePage->Show(false);
    OnShow.Invoke(false);
}

// Null when the page has not been built yet or its object is gone; SelectPage then tries to build
// one.
CheatPageView* CheatScreenView::PageFor(const CheatClassReferencePtr& cls) const {
    for (const auto& [c, p] : _pages)
        if (c == cls) return p.get();
    return nullptr;
}

// A null class means the main page. Class pages are built on first use and then reused, so their
// content dates from the first opening. If a page cannot be built, next keeps pointing to the main
// page.
void CheatScreenView::SelectPage(const CheatClassReferencePtr& cls) {
    CheatScreenBase* next = _mainPageView.get();
    if (cls) {
        CheatPageView* page = PageFor(cls);
        if (!page && _builder) {
            page = _builder->BuildView<CheatPageView>(root(), cls->ColorScheme);
            if (page) {
                std::vector<CheatGroupReferencePtr> groups;
                for (const auto& [c, g] : _cheatRegister)
                    if (c == cls) groups = g;
                page->Initialize(cls, groups, *_builder);
                _pages.emplace_back(cls, engine::Ref<CheatPageView>(page));
            }
        }
        if (page) next = page;
    }
    // Only a page that is really being left is hidden; selecting the current page again just shows
    // it.
    if (_activePage && _activePage.get() != next) _activePage->Show(false);
    _activePage = engine::Ref<CheatScreenBase>(next);
    if (next) next->Show(true);
    UpdateBackButton();
}

// Must run after each change of _activePage. The button is visible only while a page other than
// the main page is active.
void CheatScreenView::UpdateBackButton() {
    if (_backButton)
        _backButton->gameObject().SetActive(_activePage && _activePage.get() != _mainPageView.get());
}

void CheatScreenView::Update() {
    // The opening gesture is watched only while the screen is hidden, so holding it over an open
    // screen has no effect.
    if (!IsActive() && _activator) _activator->Tick(engine::Time::deltaTime());
}

// --- registration --------------------------------------------------------------------------------

namespace {
// Registers a component with the engine and also enters it in ViewTypes. Only types registered
// this way can be recognised as the view of a template prefab, so a new view needs this call and
// not just RegisterComponent.
template <class V, class... Bases>
engine::TypeRegistration RegisterView(const char* name,
                                      std::function<void(engine::FieldSet<V>&)> describe = {}) {
    ViewTypes().emplace(name, std::type_index(typeid(V)));
    return engine::RegisterComponent<V, Bases...>(name, std::move(describe));
}

// The shared base classes go to the engine alone. They are missing from ViewTypes, so a prefab
// carrying one of them directly is not indexed as a template.
const auto regBase = engine::RegisterComponent<CheatViewBase>("CheatViewBase", [](auto& f) {
    f.Field("_primaryGraphics", &CheatViewBase::_primaryGraphics);
    f.Field("_secondaryGraphics", &CheatViewBase::_secondaryGraphics);
});
const auto regScreenBase = engine::RegisterComponent<CheatScreenBase, CheatViewBase>(
    "CheatScreenBase", [](auto& f) { f.Field("_root", &CheatScreenBase::_root); });
const auto regEntry = engine::RegisterComponent<CheatEntryView, CheatViewBase>(
    "CheatEntryView", [](auto& f) { f.Field("_cheatNameText", &CheatEntryView::_cheatNameText); });
const auto regInput = engine::RegisterComponent<ACheatInputView, CheatEntryView>(
    "ACheatInputView",
    [](auto& f) { f.Field("_cheatNameContainer", &ACheatInputView::_cheatNameContainer); });

const auto regScreen = RegisterView<CheatScreenView, CheatScreenBase>("CheatScreenView", [](auto& f) {
    f.Field("_mainPageView", &CheatScreenView::_mainPageView);
    f.Field("_backButton", &CheatScreenView::_backButton);
    f.Field("_closeButton", &CheatScreenView::_closeButton);
});
const auto regMain = RegisterView<CheatMainPageView, CheatScreenBase>(
    "CheatMainPageView", [](auto& f) { f.Field("_quickAccessPage", &CheatMainPageView::_quickAccessPage); });
const auto regPage = RegisterView<CheatPageView, CheatScreenBase>(
    "CheatPageView", [](auto& f) { f.Field("_titleText", &CheatPageView::_titleText); });
// Groups derive from CheatViewBase rather than CheatScreenBase, so they describe a _root of their
// own.
const auto regGroup = RegisterView<CheatGroupView, CheatViewBase>("CheatGroupView", [](auto& f) {
    f.Field("_titleText", &CheatGroupView::_titleText);
    f.Field("_root", &CheatGroupView::_root);
});
const auto regButton = RegisterView<CheatButtonView, CheatViewBase>("CheatButtonView", [](auto& f) {
    f.Field("_text", &CheatButtonView::_text);
    f.Field("_button", &CheatButtonView::_button);
});
// Has no fields to describe, but must be registered so that the config can index its template.
const auto regSplitter = RegisterView<CheatSplitterView, CheatViewBase>("CheatSplitterView");
const auto regOperation = RegisterView<CheatOperationView, CheatEntryView>("CheatOperationView", [](auto& f) {
    f.Field("_applyButton", &CheatOperationView::_applyButton);
    f.Field("_root", &CheatOperationView::_root);
});
const auto regGetter = RegisterView<CheatDataGetterView, CheatEntryView>(
    "CheatDataGetterView", [](auto& f) { f.Field("_dataText", &CheatDataGetterView::_dataText); });
// Only the added fields are listed; the text shown by Refresh comes from _dataText, described by
// CheatDataGetterView.
const auto regMessage = RegisterView<CheatMessageView, CheatDataGetterView>("CheatMessageView", [](auto& f) {
    f.Field("_infoObject", &CheatMessageView::_infoObject);
    f.Field("_warningObject", &CheatMessageView::_warningObject);
    f.Field("_errorObject", &CheatMessageView::_errorObject);
});
const auto regImage = RegisterView<CheatImageGetterView, CheatEntryView>("CheatImageGetterView", [](auto& f) {
    f.Field("_image", &CheatImageGetterView::_image);
    f.Field("_errorText", &CheatImageGetterView::_errorText);
});
const auto regToggle = RegisterView<CheatToggleView, CheatEntryView>("CheatToggleView", [](auto& f) {
    f.Field("_toggleButton", &CheatToggleView::_toggleButton);
    f.Field("_onObject", &CheatToggleView::_onObject);
    f.Field("_offObject", &CheatToggleView::_offObject);
});
const auto regSlider = RegisterView<CheatSliderView, CheatEntryView>(
    "CheatSliderView", [](auto& f) { f.Field("_slider", &CheatSliderView::_slider); });
// A prefab with this component is indexed under its own type. BuildEntry asks for CheatSliderView,
// so the config's lookup for an ordinary slider does not pick it.
const auto regCustomSlider =
    RegisterView<CustomCheatSliderView, CheatSliderView>("CustomCheatSliderView", [](auto& f) {
        f.Field("_background", &CustomCheatSliderView::_background);
        f.Field("_gradient", &CustomCheatSliderView::_gradient);
    });
const auto regBool =
    RegisterView<CheatBooleanInputView, ACheatInputView>("CheatBooleanInputView", [](auto& f) {
        f.Field("_button", &CheatBooleanInputView::_button);
        f.Field("_onObject", &CheatBooleanInputView::_onObject);
        f.Field("_offObject", &CheatBooleanInputView::_offObject);
    });
const auto regText = RegisterView<CheatTextInputView, ACheatInputView>(
    "CheatTextInputView", [](auto& f) { f.Field("_inputField", &CheatTextInputView::_inputField); });
const auto regOldInput = RegisterView<CheatInputView, CheatEntryView>(
    "CheatInputView", [](auto& f) { f.Field("_inputField", &CheatInputView::_inputField); });

// Only the prefab list is described as data; the table by type is derived from it on first use.
const auto regConfig = engine::RegisterConfigAsset<CheatViewConfig>(
    "CheatViewConfig", [](auto& f) { f.Field("_views", &CheatViewConfig::_views); });
}  // namespace

}  // namespace vorsk
