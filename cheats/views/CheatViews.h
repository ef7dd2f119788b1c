/*
 * Builds the cheat UI by copying prefab templates and filling the copies from cheat, group and
 * class references. CheatViewBuilder finds a template, copies it under a root and tints it, and
 * the builder reference is then handed down through the Initialize calls, from screen to page to
 * group to entry. BuildView itself calls no Initialize, so whoever asks for a view must do that
 * next. Views keep only a plain pointer to the builder, which therefore has to outlive them.
 */
#pragma once
// The cheat screen: pages, group blocks and one entry view per cheat, all copied from templates
// listed in the "CheatViewConfig" asset.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "cheats/core/CheatDeclarations.h"
#include "cheats/core/CheatReferences.h"
#include "cheats/core/IMainCheatView.h"
#include "engine/assets/ConfigAsset.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace vorsk {

struct CheatColors {
    static engine::Color white() { return {1, 1, 1, 1}; }
    static engine::Color black() { return {0.196f, 0.196f, 0.196f, 1}; }
    static engine::Color red() { return {1, 0.2f, 0.3f, 1}; }
    static engine::Color blue() { return {0.2f, 0.8f, 0.95f, 1}; }
    static engine::Color green() { return {0.2f, 0.95f, 0.52f, 1}; }
    static engine::Color orange() { return {1, 0.5f, 0.125f, 1}; }
};

class CheatViewBuilder;

class CheatViewBase : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Graphic>> _primaryGraphics;
    std::vector<engine::Ref<engine::Graphic>> _secondaryGraphics;

    // Stores an address only and takes no ownership. It is not virtual, and derived classes that
    // declare their own Initialize hide it, so they reach it as
    // CheatViewBase::Initialize(viewBuilder).
    void Initialize(CheatViewBuilder& viewBuilder) { _viewBuilder = &viewBuilder; }
    void ApplyColors(engine::Color primary, engine::Color secondary);
    engine::RectTransform* rect() const;

  protected:
    // Null until CheatViewBase::Initialize has run on this view.
    CheatViewBuilder* _viewBuilder = nullptr;
};

class CheatViewConfig : public engine::ConfigAsset {
  public:
    std::vector<std::shared_ptr<engine::Prefab>> _views;
    // The template for a view class; null (with an error) when there is none.
    std::shared_ptr<engine::Prefab> TemplateFor(std::type_index viewType, const std::string& viewName);
    // The registered view class a template's root carries, if any.
    static std::optional<std::type_index> ViewTypeOf(const engine::Prefab& prefab);

  private:
    void Index();
    bool _indexed = false;
    // Keyed by class, so it holds at most one template per view class; a second template of the
    // same class cannot be found by type and needs a custom view id instead.
    std::map<std::type_index, std::shared_ptr<engine::Prefab>> _viewsByType;
};

// Builds views deriving from TBase.
template <class TBase>
class CheatViewBuilderBase {
  public:
    virtual ~CheatViewBuilderBase() = default;
};

class CheatViewBuilder : public CheatViewBuilderBase<CheatViewBase> {
  public:
    static constexpr const char* kConfigPath = "Cheats/CheatViewConfig";
    static constexpr const char* kCustomViewsFolder = "Cheats/Custom/";

    CheatViewBuilder();
    explicit CheatViewBuilder(std::shared_ptr<CheatViewConfig> config);
    // False when the builder holds no config, which is where templates are looked up by class.
    bool valid() const { return _viewConfig != nullptr; }

    // Puts a copy of TView's template under root and returns its view component, or null when no
    // object was made, so callers must check. The typed part stays this thin because the type
    // travels to the plain Instantiate as a type index, a name and a test function, which lets the
    // real work live outside the header.
    template <class TView>
    TView* BuildView(engine::RectTransform* root, const std::optional<CheatColorScheme>& colorScheme,
                     const std::string& customViewId = "") {
        // The lambda must stay free of captures: only then does it convert to the plain function
        // pointer Instantiate takes.
        engine::GameObject* go =
            Instantiate(typeid(TView), engine::TypeName<TView>(), root, customViewId,
                        [](engine::GameObject& g) { return g.GetComponent<TView>() != nullptr; });
        if (!go) return nullptr;
        TView* view = go->GetComponent<TView>();
        // Colours are applied only when the scheme yields settings; with an empty result the copy
        // keeps the colours of its template.
        if (auto settings = GetColorScheme(colorScheme))
            view->ApplyColors(settings->PrimaryColor, settings->SecondaryColor);
        return view;
    }

    static std::optional<CheatColorSchemeSettings> GetColorScheme(
        const std::optional<CheatColorScheme>& scheme);

  private:
    engine::GameObject* Instantiate(std::type_index type, const std::string& typeName,
                                    engine::RectTransform* root, const std::string& customViewId,
                                    bool (*isView)(engine::GameObject&));
    // Custom templates by string key, apart from the class-keyed ones in the config. The shared
    // pointers keep each stored prefab alive as long as the builder.
    std::map<std::string, std::shared_ptr<engine::Prefab>> _customViews;
    std::shared_ptr<CheatViewConfig> _viewConfig;
};

// Decides when the cheat screen is asked for. Subclasses watch their condition in Tick and raise
// OnActivate; ActivateHandler is public, so other code can raise the same event directly.
class CheatViewActivator {
  public:
    virtual ~CheatViewActivator() = default;
    engine::Event<> OnActivate;
    // An activator is not a component, so the engine does not update it: its holder has to call
    // this with the time passed since the last call.
    virtual void Tick(float deltaTime) = 0;
    void ActivateHandler() { OnActivate.Invoke(); }
};

// Held right mouse button in the editor, three or more touches on a device (debug builds), for
// one second.
class DefaultCheatViewActivator : public CheatViewActivator {
  public:
    static constexpr float kHoldSeconds = 1.0f;
    static constexpr int kTouches = 3;
    void Tick(float deltaTime) override;
    static bool ConditionHolds();

  private:
    // The hold spans many Tick calls, so its progress lives in these two members; ConditionHolds
    // is static and only answers for the present moment.
    bool _delayStarted = false;
    float _timer = 0;
};

class CheatScreenBase : public CheatViewBase {
  public:
    engine::Ref<engine::RectTransform> _root;
    virtual void Show(bool show);
    bool IsActive() const;
    engine::RectTransform* root() const;

  protected:
    engine::Canvas* canvas() const;
};

class CheatButtonView : public CheatViewBase {
  public:
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Button> _button;
    std::string Text() const;
    void SetText(const std::string& t);
    int FontSize() const;
    engine::SceneEvent* OnClick() const;
};

// Adds nothing to the base, but needs to be a class of its own because templates are found by view
// class.
class CheatSplitterView : public CheatViewBase {};

// Ties one view to one cheat reference. This two-argument Initialize hides the base one, and
// subclasses extend it to set up their own widgets.
class CheatEntryView : public CheatViewBase {
  public:
    engine::Ref<engine::Text> _cheatNameText;
    virtual void Initialize(const CheatMethodReferencePtr& cheatEntry, CheatViewBuilder& viewBuilder);
    // Does nothing by default, so entries that display no value need not override it.
    virtual void Refresh() {}
    const CheatMethodReferencePtr& cheat() const { return _cheatReference; }
    void OnDestroy() override;

  protected:
    // One flag serves both directions, which keeps the subscribing and unsubscribing sides in
    // step: a listener added for true needs its counterpart for false.
    void CallListeners(bool subscribe);
    CheatMethodReferencePtr _cheatReference;
    CheatCallback _refreshCallback;
};

// Input for a single cheat parameter. Subclasses supply the value and say whether it is usable, so
// the operation view can treat all kinds alike.
class ACheatInputView : public CheatEntryView {
  public:
    engine::Ref<engine::RectTransform> _cheatNameContainer;
    virtual CheatValue InputValue() const = 0;
    virtual bool IsValid() const = 0;
    // Takes the parameter only, so it is an overload beside the two-argument Initialize of
    // CheatEntryView and does not replace it. Declaring it here hides the inherited one for calls
    // made through this type.
    virtual void Initialize(const CheatParameterInfo& parameter);
    void SetSelected(bool selected);
    bool selected() const { return _selected; }

  protected:
    engine::Vector2 _defaultNamePos{0, 0}, _selectedNamePos{0, 0};
    engine::Vector2 _defaultNameSize{0, 0}, _selectedNameSize{0, 0};
    bool _selected = false;
};

class CheatBooleanInputView : public ACheatInputView {
  public:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::GameObject> _onObject;
    engine::Ref<engine::GameObject> _offObject;
    bool IsOn = false;
    void Initialize(const CheatParameterInfo& parameter) override;
    CheatValue InputValue() const override { return CheatValue(IsOn); }
    // Both states are legal values, so a boolean input never stops an operation from being
    // applied.
    bool IsValid() const override { return true; }
    void Flip();

  private:
    void Show();
};

class CheatTextInputView : public ACheatInputView {
  public:
    static constexpr const char* kWarning = "CheatTextInput: unsupported input type: ";
    engine::Ref<engine::InputField> _inputField;
    bool _canBeEmpty = false;
    bool _typeSupported = true;
    void Initialize(const CheatParameterInfo& parameter) override;
    CheatValue InputValue() const override;
    bool IsValid() const override;
    void Update() override;
};

// The older text input; the operation view does not use it.
class CheatInputView : public CheatEntryView {
  public:
    static constexpr const char* kWarning = "Cheat Input: unsupported input type: ";
    engine::Ref<engine::InputField> _inputField;
    bool _canBeEmpty = false;
    bool _typeSupported = true;
    // This class derives from CheatEntryView, not ACheatInputView, so Initialize, InputValue and
    // IsValid are not virtual here and it cannot be stored among the inputs of CheatOperationView.
    void Initialize(const CheatParameterInfo& parameter);
    CheatValue InputValue() const;
    bool IsValid() const;
};

class CheatOperationView : public CheatEntryView {
  public:
    engine::Ref<engine::Button> _applyButton;
    engine::Ref<engine::RectTransform> _root;
    void Initialize(const CheatMethodReferencePtr& cheatEntry, CheatViewBuilder& viewBuilder) override;
    // Calls the cheat with the inputs' values when every input is valid; false when it did not.
    bool Apply();
    const std::vector<ACheatInputView*>& inputs() const { return _inputs; }

  private:
    // Base pointers, so Apply needs just IsValid and InputValue from each. With two inputs of
    // which one is invalid, the cheat is not called at all.
    std::vector<ACheatInputView*> _inputs;
};

class CheatDataGetterView : public CheatEntryView {
  public:
    engine::Ref<engine::Text> _dataText;
    void Refresh() override;
};

class CheatMessageView : public CheatDataGetterView {
  public:
    engine::Ref<engine::GameObject> _infoObject;
    engine::Ref<engine::GameObject> _warningObject;
    engine::Ref<engine::GameObject> _errorObject;
    void Refresh() override;
};

class CheatImageGetterView : public CheatEntryView {
  public:
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Text> _errorText;
    void Refresh() override;
};

class CheatToggleView : public CheatEntryView {
  public:
    engine::Ref<engine::Button> _toggleButton;
    engine::Ref<engine::GameObject> _onObject;
    engine::Ref<engine::GameObject> _offObject;
    void Initialize(const CheatMethodReferencePtr& cheatEntry, CheatViewBuilder& viewBuilder) override;
    void Refresh() override;
    void Press();
    // A read-only accessor, unlike CheatBooleanInputView::IsOn, which is a public field that other
    // code can write.
    bool IsOn() const { return _isOn; }

  private:
    bool _isOn = false;
};

class CheatSliderView : public CheatEntryView {
  public:
    engine::Ref<engine::Slider> _slider;
    void Initialize(const CheatMethodReferencePtr& cheatEntry, CheatViewBuilder& viewBuilder) override;
    void Refresh() override;

  protected:
    // Hook for subclasses that adjust their look after a refresh; overriding this instead of
    // Refresh leaves the slider handling in one place.
    virtual void OnRefreshed() {}
};

// A slider whose background takes a colour from a gradient at the slider's value.
class CustomCheatSliderView : public CheatSliderView {
  public:
    engine::Ref<engine::Image> _background;
    // Default stops run from red through amber to green. The first and last repeat the numbers of
    // CheatColors::red() and CheatColors::green(), so a palette change has to be made in both
    // places.
    std::vector<engine::Color> _gradient{{1, 0.2f, 0.3f, 1}, {1, 0.8f, 0.2f, 1}, {0.2f, 0.95f, 0.52f, 1}};
    // Static and given its gradient as an argument, so a colour can be computed without a view.
    static engine::Color Evaluate(const std::vector<engine::Color>& gradient, float t);

  protected:
    void OnRefreshed() override;
};

class CheatGroupView : public CheatViewBase {
  public:
    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::RectTransform> _root;
    void Initialize(const CheatGroupReferencePtr& groupRef, CheatViewBuilder& viewBuilder);
    // The entry views built, in order (splitters included as null-free CheatViewBase).
    const std::vector<CheatViewBase*>& views() const { return _views; }

  private:
    void BuildEntry(const CheatMethodReferencePtr& cheat, CheatViewBuilder& viewBuilder);
    // Typed as CheatViewBase because a splitter is not a CheatEntryView; code that wants Refresh
    // or cheat() has to cast and expect a failed cast for splitters.
    std::vector<CheatViewBase*> _views;
};

class CheatPageView : public CheatScreenBase {
  public:
    engine::Ref<engine::Text> _titleText;
    void Initialize(const CheatClassReferencePtr& classRef, const std::vector<CheatGroupReferencePtr>& groups,
                    CheatViewBuilder& viewBuilder);
    // Same page built under a plain title, for groups that do not belong to one cheat class.
    void Initialize(const std::string& title, const std::vector<CheatGroupReferencePtr>& groups,
                    CheatViewBuilder& viewBuilder);
    const std::vector<CheatGroupView*>& groups() const { return _groups; }
    // The wheel scrolls a page taller than its place.
    float _scrollStep = 60;
    void Scroll(float lines);
    void Update() override;

  private:
    std::vector<CheatGroupView*> _groups;
    // Optional because 0 is a legitimate position: an empty value means no starting position is
    // recorded yet.
    std::optional<float> _scrollBase;
    float _scrollOffset = 0;
};

class CheatMainPageView : public CheatScreenBase {
  public:
    engine::Ref<CheatPageView> _quickAccessPage;
    engine::Event<CheatClassReferencePtr> OnPageSelected;
    void Initialize(const std::vector<CheatGroupReferencePtr>& quickAccessGroups,
                    CheatViewBuilder& viewBuilder);
    void AddClassButtons(const CheatGroupsMap& cheats);
    void RemoveClassButtons(const CheatGroupsMap& cheats);
    void Show(bool show) override;
    CheatButtonView* ButtonFor(const CheatClassReferencePtr& cls) const;
    size_t buttonCount() const { return _cheatViews.size(); }

  private:
    // A vector of pairs keeps the buttons in the order they were added, which a map keyed by
    // reference would not; finding one means a search through the list.
    std::vector<std::pair<CheatClassReferencePtr, engine::Ref<CheatButtonView>>> _cheatViews;
    bool _hasQuickAccess = false;
};

class CheatScreenView : public CheatScreenBase, public IMainCheatView {
  public:
    static constexpr int kSortingOrder = 15000;
    engine::Event<bool> OnShow;
    engine::Ref<CheatMainPageView> _mainPageView;
    engine::Ref<engine::Button> _backButton;
    engine::Ref<engine::Button> _closeButton;

    void Initialize(const std::vector<CheatGroupReferencePtr>& quickAccessRegister,
                    std::shared_ptr<CheatViewActivator> activator,
                    std::shared_ptr<CheatViewBuilder> viewBuilder, bool show);
    void DisplayCheats(const CheatGroupsMap& cheats) override;
    void HideCheats(const CheatGroupsMap& cheats) override;
    // Together with Hide, this hides the inherited Show(bool) for calls through CheatScreenView,
    // so passing a flag requires CheatScreenBase::Show(flag).
    void Show();
    void Hide();
    // Null selects the main page.
    void SelectPage(const CheatClassReferencePtr& cls);
    CheatScreenBase* activePage() const { return _activePage.get(); }
    CheatPageView* PageFor(const CheatClassReferencePtr& cls) const;
    void Update() override;

  private:
    void UpdateBackButton();
    CheatGroupsMap _cheatRegister;
    std::vector<std::pair<CheatClassReferencePtr, engine::Ref<CheatPageView>>> _pages;
    // Held as the common base so that it can refer to the main page or to a class page.
    engine::Ref<CheatScreenBase> _activePage;
    std::shared_ptr<CheatViewActivator> _activator;
    // Shared ownership matters here: the views built keep raw pointers to the builder, so dropping
    // the last reference while they exist would leave those pointers dangling.
    std::shared_ptr<CheatViewBuilder> _builder;
    int _activateId = 0;
};

// Registered names of the view classes, for indexing templates.
const std::map<std::string, std::type_index>& CheatViewTypes();

}  // namespace vorsk
