#pragma once
// The shared base of observable models: Update is raised with the name of the property that
// changed ("Coins", "CurrentState", ...); views listen to it.
#include <string>

#include "engine/core/Event.h"

namespace vorsk {

class IModel {
  public:
    virtual ~IModel() = default;
    virtual engine::Event<std::string>& Update() = 0;
    virtual void OnUpdateModel(const std::string& property) = 0;
};

class Model : public IModel {
  public:
    engine::Event<std::string>& Update() override { return _update; }
    void OnUpdateModel(const std::string&) override {}

  protected:
    engine::Event<std::string> _update;
};

}  // namespace vorsk
