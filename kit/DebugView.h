#pragma once
// An object carrying it never takes part in a run: it destroys its own object when created.
#include "ioc/View.h"

namespace vorsk {

class DebugView : public ioc::View {
  protected:
    void OnViewAwake() override;
};

}  // namespace vorsk
