#pragma once
// Overlay views a tutorial shows and hides (character, pointer, shading, dialogue, unmask), the
// content views they host, and utility views that register themselves for a tutorial to use.
// No tutorial is installed: these only react to the calls below.
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ioc/Inject.h"
#include "ioc/View.h"
#include "ui/tutorial/ITutorialComponentsService.h"
#include "ui/tutorial/ITutorialUtilitiesService.h"

namespace vorsk {

class BaseTutorialView : public ioc::View {
  public:
    ioc::Inject<ITutorialComponentsService> TutorialComponentsService{"TutorialComponentsService"};
    int Order = 0;
    bool NeedSafeArea = true;
    bool NeedCanvasHeight = false;

    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// Content views; their animations belong to the classes a tutorial brings.
class BasePointerView : public ioc::View {
  public:
    engine::Ref<engine::Image> PointerImage;
    std::shared_ptr<engine::Sprite> PointerSprite;
    virtual void PlayAnimation() = 0;
};

class BasePulseView : public ioc::View {
  public:
    engine::Ref<engine::Image> PulseImage;
    std::shared_ptr<engine::Sprite> PulseSprite;
    virtual void PlayAnimation() = 0;
};

class BaseTextDialogueView : public ioc::View {
  public:
    engine::Ref<engine::Image> DialogueImage;
    std::shared_ptr<engine::Sprite> DialogueSprite;
    engine::Ref<engine::Text> DialogueText;
    virtual void Preset() = 0;
    virtual void PlayAnimation(std::function<void()> onAnimatedEvent) = 0;
    virtual void TextPrinted() = 0;
};

class TutorialCharacterView : public BaseTutorialView {
  public:
    engine::Ref<engine::RectTransform> CharacterRect;
    engine::Ref<engine::Image> CharacterImage;
    void Show() override;
    void Hide() override;
};

class TutorialPointerView : public BaseTutorialView {
  public:
    engine::Ref<BasePulseView> PulseView;
    engine::Ref<BasePointerView> PointerView;
    void Show() override;
    void Hide() override;
    // A copy of the template under this view, once; a second call keeps the first copy.
    void SetPulseView(BasePulseView& pulseTemplate);
    void SetPointerView(BasePointerView& pointerTemplate);
};

class TutorialScreenShadingView : public BaseTutorialView {
  public:
    engine::Ref<engine::Image> BackgroundImage;
    void Show() override;
    void Hide() override;
};

class TutorialTextDialogView : public BaseTutorialView {
  public:
    engine::Ref<engine::RectTransform> DialogueRect;
    engine::Ref<BaseTextDialogueView> TextDialogueView;
    void Show() override;
    void Hide() override;
    void SetTextDialogueView(BaseTextDialogueView& dialogueTemplate);
};

class TutorialUnmaskView : public BaseTutorialView {
  public:
    engine::Ref<engine::Image> BackgroundMaskImage;
    engine::Ref<engine::GameObject> RaycastBlocker;
    std::shared_ptr<engine::Sprite> MaskTexture;
    void Show() override;
    void Hide() override;
    // Touches are blocked while the unmasked area is not to be used.
    void SetInteractable(bool isInteractable);
};

class BaseTutorialUtilityView : public ioc::View {
  public:
    ioc::Inject<ITutorialUtilitiesService> TutorialUtilitiesService{"TutorialUtilitiesService"};
    virtual void Activate();
    virtual void Deactivate();

  protected:
    void OnViewStart() override;
    engine::Ref<engine::GameObject> _current;
};

}  // namespace vorsk
