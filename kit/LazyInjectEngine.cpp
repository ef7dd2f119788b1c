#include "kit/LazyInjectEngine.h"

#include "ioc/Context.h"

namespace vorsk {

void LazyInjectEngine::OnViewDestroy() {
    // This component lives on the application root; once it goes, so does the context that owns
    // the stored binder, so keeping it would leave a dangling binder behind.
    Reset();
}

}  // namespace vorsk
