#pragma once
namespace vorsk {

// The window front door; every other entry point is a window signal.
class IWindowService {
  public:
    virtual ~IWindowService() = default;
    virtual void Initialize() = 0;
};

}  // namespace vorsk
