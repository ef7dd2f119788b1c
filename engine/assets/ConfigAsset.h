#pragma once
// Typed configuration assets: JSON records in the assets folder that name their registered type
// ("type": "TileConfig") and set its serialised fields. Loaded through Resources::Load<T>.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class ConfigAsset : public Object {
  public:
    ~ConfigAsset() override;

    // The "enabled" hook: runs once, after the fields have been read.
    virtual void OnEnable() {}

    // Resource path it was loaded from ("Configs/Tiles/Hotel"); empty for one made in code.
    const std::string& resourcePath() const { return _resourcePath; }
    std::string typeName() const;

    // A configuration asset made in code, with its constructor defaults; OnEnable has run.
    template <class T>
    static std::shared_ptr<T> Create(std::string name = {}) {
        auto asset = std::make_shared<T>();
        asset->SetName(std::move(name));
        asset->Enable();
        return asset;
    }

    // Loader internals.
    void SetResourcePath(std::string path) { _resourcePath = std::move(path); }
    void Enable();

  private:
    std::string _resourcePath;
    bool _enabled = false;
};

}  // namespace engine
