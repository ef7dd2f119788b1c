#pragma once
// The do-nothing fallback of every framework service, each bound as a single instance visible to
// every context; packages replace them by rebinding.
#include "ioc/InjectionBinder.h"

namespace vorsk {

void BindFallbacks(ioc::InjectionBinder& binder);
// The table's rows: one per framework service.
int FallbackRowCount();

}  // namespace vorsk
