#pragma once
// Settings<T>: a configuration asset with one default instance per type, the packaged resource
// "Settings/<type name>", loaded on first use and kept for the run.
#include <memory>
#include <string>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Resources.h"

namespace vorsk {

template <class T>
class Settings : public engine::ConfigAsset {
  public:
    static std::string DefaultPath() { return "Settings/" + engine::TypeName<T>(); }

    // Null with an error line while the asset is missing; tried again on the next call.
    static std::shared_ptr<T> def() {
        std::shared_ptr<T>& cached = Cache();
        if (!cached) cached = engine::Resources::Load<T>(DefaultPath());
        return cached;
    }
    // Forgets the default (tests that switch the resource folder).
    static void ResetDefault() { Cache().reset(); }

  protected:
    Settings() = default;

  private:
    static std::shared_ptr<T>& Cache() {
        static std::shared_ptr<T> instance;
        return instance;
    }
};

}  // namespace vorsk
