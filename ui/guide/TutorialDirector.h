#pragma once
// Shows the running tutorial step over the map: a hand that moves from the squad to its target,
// a ring on each, one line of text and a skip button. Nothing here catches a touch but the skip
// button, so every tap, drag and popup stays possible while it runs.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "ioc/Inject.h"
#include "ioc/View.h"
#include "ui/guide/GameTutorialService.h"
#include "ui/tutorial/BaseTutorialView.h"
#include "ui/tutorial/ITutorialComponentsService.h"
#include "ui/windows/IWindowsModel.h"

namespace vorsk {

// What one step points at, in step order (scene data). With no `from` the hand taps `to`.
struct TutorialStepGuide {
    engine::Ref<engine::Transform> from;
    engine::Ref<engine::Transform> to;
    std::string text;
};

class TutorialHandView : public BasePointerView {
  public:
    void PlayAnimation() override {}
};

class TutorialLineView : public BaseTextDialogueView {
  public:
    void Preset() override;
    void PlayAnimation(std::function<void()> onAnimatedEvent) override;
    void TextPrinted() override {}
};

// The rings on the squad and on its target.
class TutorialHighlightView : public BaseTutorialView {
  public:
    engine::Ref<engine::RectTransform> fromRing;
    engine::Ref<engine::RectTransform> toRing;
    void Show() override;
    void Hide() override;
};

class TutorialDirector : public ioc::View {
  public:
    // The first-minute tutorial when its package is installed; the fallback otherwise, and then
    // the director shows nothing.
    ioc::Inject<ITutorialService> TutorialService{"TutorialService"};
    ioc::Inject<ITutorialComponentsService> TutorialComponentsService{"TutorialComponentsService"};
    // While a popup is open the tutorial steps aside (its line and skip button would lie over the
    // popup's own buttons); only the buying step keeps its hand, on the buy button.
    ioc::Inject<IWindowsModel> WindowsModel{"WindowsModel"};

    // Scene data.
    std::vector<TutorialStepGuide> steps;
    engine::Ref<TutorialHandView> handTemplate;
    engine::Ref<TutorialLineView> lineTemplate;
    engine::Ref<engine::Button> skipButton;
    // In the upgrade popup, what the hand points at once the popup is open.
    std::string buyButtonName = "BuyButton";
    // Seconds of one hand stroke, from the squad to the target.
    float strokeSeconds = 1.4f;

    void Update() override;

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    GameTutorialService* Service() const { return dynamic_cast<GameTutorialService*>(TutorialService.get()); }
    void Show(std::optional<TutorialStep> step);
    void Place(TutorialStep step);
    void StepAside(TutorialStep step);
    bool ConsentPopupOpen() const;
    engine::Vector2 ScreenPoint(engine::Transform* t) const;

    std::optional<TutorialStep> _shown;
    bool _shownAny = false;
    double _nextStartCheck = 0;
    double _nextButtonLookup = 0;
    engine::Ref<engine::RectTransform> _buyButton;
    int _skipListener = 0;
};

}  // namespace vorsk
