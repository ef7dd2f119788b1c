#pragma once
// The component on a context's root object; it owns the context and ends it when destroyed.
#include <memory>

#include "engine/core/Component.h"

namespace ioc {

class Context;

class ContextView : public engine::Component {
  public:
    ContextView();
    ~ContextView() override;
    Context* context() const { return _context.get(); }
    void SetContext(std::unique_ptr<Context> context);
    // Ends the context now (also done when the component is destroyed).
    void DestroyContext();
    void OnDestroy() override;

  private:
    std::unique_ptr<Context> _context;
};

}  // namespace ioc
