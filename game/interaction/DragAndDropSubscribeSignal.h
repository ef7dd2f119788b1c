#pragma once
// Announces a squad's drag translator to the drag controller; bound once in the game context.
#include "ioc/Signal.h"

namespace vorsk {

class DragAndDropItemTranslator;

class DragAndDropSubscribeSignal : public ioc::Signal<DragAndDropItemTranslator*> {};

}  // namespace vorsk
