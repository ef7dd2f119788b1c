#pragma once
// A keyed configuration asset: a list authored in data, and a table from key to value that the
// subclass builds from it when the asset is enabled.
#include <map>
#include <vector>

#include "engine/assets/ConfigAsset.h"

namespace vorsk {

template <class TKey, class TValue>
class BaseRepository : public engine::ConfigAsset {
  public:
    const std::vector<TValue>& List() const { return _list; }
    auto begin() const { return _list.begin(); }
    auto end() const { return _list.end(); }

    const std::map<TKey, TValue>& Table() const { return _table; }
    // The value for a key, or null when the key is absent.
    const TValue* operator[](const TKey& key) const {
        auto it = _table.find(key);
        return it == _table.end() ? nullptr : &it->second;
    }

    void OnEnable() override { Initialize(); }

    // For the subclass's field registration: f.Field("_list", Repo::ListMember()).
    static constexpr std::vector<TValue> BaseRepository::*ListMember() { return &BaseRepository::_list; }

  protected:
    // Builds Table from List.
    virtual void Initialize() = 0;
    void SetTable(std::map<TKey, TValue> table) { _table = std::move(table); }

    std::vector<TValue> _list;

  private:
    std::map<TKey, TValue> _table;
};

}  // namespace vorsk
