// Scene data names of the tutorial's components.
#include "engine/assets/Registry.h"
#include "ui/guide/TutorialDirector.h"

namespace vorsk {

namespace {

// Registered as a struct, not a component, because its values are the elements of the director's
// steps list.
const auto regStep = engine::RegisterStruct<TutorialStepGuide>("TutorialStepGuide", [](auto& f) {
    f.Field("from", &TutorialStepGuide::from);
    f.Field("to", &TutorialStepGuide::to);
    f.Field("text", &TutorialStepGuide::text);
});

const auto regHand = engine::RegisterComponent<TutorialHandView, BasePointerView>("TutorialHandView");

const auto regLine = engine::RegisterComponent<TutorialLineView, BaseTextDialogueView>("TutorialLineView");

// The second type argument is the base class through which the component can also be addressed.
const auto regHighlight =
    engine::RegisterComponent<TutorialHighlightView, BaseTutorialView>("TutorialHighlightView", [](auto& f) {
        f.Field("fromRing", &TutorialHighlightView::fromRing);
        f.Field("toRing", &TutorialHighlightView::toRing);
    });

// The director picks an entry of steps by the numeric value of TutorialStep, so the scene's list
// must keep the enum's order. buyButtonName is looked up as an object name at run time.
const auto regDirector = engine::RegisterComponent<TutorialDirector>("TutorialDirector", [](auto& f) {
    f.Field("steps", &TutorialDirector::steps);
    f.Field("handTemplate", &TutorialDirector::handTemplate);
    f.Field("lineTemplate", &TutorialDirector::lineTemplate);
    f.Field("skipButton", &TutorialDirector::skipButton);
    f.Field("buyButtonName", &TutorialDirector::buyButtonName);
    f.Field("strokeSeconds", &TutorialDirector::strokeSeconds);
});

}  // namespace

}  // namespace vorsk
