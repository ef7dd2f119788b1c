#pragma once
// The do-nothing fallback of every framework service, each bound as a single instance visible to
// every context; packages replace them by rebinding.
#include "ioc/InjectionBinder.h"

void BindFallbacks(ioc::InjectionBinder& binder);
// How many of the table's 35 rows this build binds (rows whose headers are missing are left out).
int BoundFallbackRowCount();
