#pragma once
#include <memory>

namespace vorsk {

// Makes a T with its parameterless constructor.
template <class T>
class Creator {
  public:
    std::shared_ptr<T> FactoryMethod() const { return std::make_shared<T>(); }
};

}  // namespace vorsk
