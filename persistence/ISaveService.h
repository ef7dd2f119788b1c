#pragma once
// The save service every model uses: typed records stored under text keys.
//
// Records are any type with nlohmann to_json (into ordered_json, so members keep their order) and
// from_json (see RecordJson.h). The templates below convert; implementations only see JSON.
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "persistence/BuildVersionData.h"
#include "persistence/RecordJson.h"
#include "utilities/ObjectFormatter.h"

namespace vorsk {

// One step of LoadAll: the next file's record, or an empty item for a file that could not be read.
class ISaveCursor {
  public:
    virtual ~ISaveCursor() = default;
    // False once every file has been visited. `item` is the record's JSON, or none for a bad file.
    virtual bool Next(std::optional<nlohmann::json>& item) = 0;
};

// The records of one folder, read one file per step while it is iterated.
template <class T>
class SaveSequence {
  public:
    explicit SaveSequence(std::shared_ptr<ISaveCursor> cursor) : _cursor(std::move(cursor)) {}

    class iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::optional<T>;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::optional<T>*;
        using reference = const std::optional<T>&;
        iterator() = default;
        explicit iterator(ISaveCursor* cursor) : _cursor(cursor) { Advance(); }
        const std::optional<T>& operator*() const { return _current; }
        const std::optional<T>* operator->() const { return &_current; }
        iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        bool operator==(const iterator& o) const { return _cursor == o._cursor; }

      private:
        void Advance() {
            std::optional<nlohmann::json> item;
            while (_cursor && _cursor->Next(item)) {
                if (!item) {  // a file that could not be read yields an empty item
                    _current.reset();
                    return;
                }
                _current = item->is_null() ? std::nullopt : ObjectFormatter::Cast<T>(*item);
                if (_current) return;  // a record that converts to nothing is skipped
            }
            _cursor = nullptr;
        }
        ISaveCursor* _cursor = nullptr;
        std::optional<T> _current;
    };

    // A sequence is read once: a second begin() continues where the first left off.
    iterator begin() { return iterator(_cursor.get()); }
    iterator end() { return iterator(); }

  private:
    std::shared_ptr<ISaveCursor> _cursor;
};

class ISaveService {
  public:
    using VersionCallback = std::function<void(const LocalSaveVersionData&)>;
    // Turns a record's JSON into the caller's type; throws when the value does not fit. `bare` is
    // true when the whole file is read as the record: then it must hold one of the record's members.
    using RecordReader = std::function<void(const nlohmann::json& value, bool bare)>;

    virtual ~ISaveService() = default;

    virtual bool IsSaveAllowed() const = 0;
    // Listeners write their records when it fires.
    virtual engine::Event<>& OnSaveAll() = 0;
    virtual void SaveAll(bool forceSave) = 0;
    // Listeners write their records only when they changed since they were last written: the
    // periodic save, so a crash loses little and an idle game writes nothing.
    virtual engine::Event<>& OnSaveChanged() = 0;
    virtual void SaveChanged() = 0;
    virtual void DeleteSave(const std::string& key, const std::string& extension = ".data") = 0;
    virtual void DeleteAllSaves() = 0;
    virtual void SetSaveState(bool isActive) = 0;

    // The JSON-level operations behind the typed ones.
    virtual void SaveJson(const nlohmann::ordered_json& data, const std::string& key, bool isExplicit,
                          const std::string& extension) = 0;
    // `read` is given the stored record (or the whole file for a bare record) and fills the caller's
    // value; the result is true when it did.
    virtual bool TryToLoadJson(const std::string& key, const RecordReader& read,
                               const VersionCallback* onVersionCompared, bool isExplicit,
                               const std::string& extension) = 0;
    // Null when the service cannot list saves at all.
    virtual std::shared_ptr<ISaveCursor> LoadAllJson(const std::string& folderPath, bool isExplicit) = 0;

    template <class T>
    void Save(const T& data, const std::string& key, bool isExplicit = false,
              const std::string& extension = ".data") {
        nlohmann::ordered_json j = data;
        SaveJson(j, key, isExplicit, extension);
    }

    template <class T>
    bool TryToLoad(const std::string& key, std::optional<T>& save, bool isExplicit = false,
                   const std::string& extension = ".data") {
        return TryToLoadTyped(key, save, nullptr, isExplicit, extension);
    }

    // `onVersionCompared` is told which build wrote the record, when the file names one.
    template <class T, class F>
    requires std::is_invocable_v<F&, const LocalSaveVersionData&>
    bool TryToLoad(const std::string& key, std::optional<T>& save, F&& onVersionCompared,
                   bool isExplicit = false, const std::string& extension = ".data") {
        VersionCallback callback(std::forward<F>(onVersionCompared));
        return TryToLoadTyped(key, save, callback ? &callback : nullptr, isExplicit, extension);
    }

    // None (not an empty sequence) when the service cannot list saves.
    template <class T>
    std::optional<SaveSequence<T>> LoadAll(const std::string& folderPath, bool isExplicit = false) {
        auto cursor = LoadAllJson(folderPath, isExplicit);
        if (!cursor) return std::nullopt;
        return SaveSequence<T>(std::move(cursor));
    }

  private:
    // Whether `doc` holds any member the record writes; a record that is not an object always fits.
    template <class T>
    static bool HasAnyMember(const T& record, const nlohmann::json& doc) {
        nlohmann::ordered_json written = record;
        if (!written.is_object() || written.empty() || !doc.is_object()) return true;
        for (const auto& item : written.items())
            if (doc.contains(item.key())) return true;
        return false;
    }

    template <class T>
    bool TryToLoadTyped(const std::string& key, std::optional<T>& save,
                        const VersionCallback* onVersionCompared, bool isExplicit,
                        const std::string& extension) {
        save.reset();
        bool ok = TryToLoadJson(
            key,
            [&save](const nlohmann::json& value, bool bare) {
                if (value.is_null()) throw RecordFormatError("The record is null");
                save = value.get<T>();
                if (bare && !HasAnyMember<T>(*save, value))
                    throw RecordFormatError("The file holds none of the record's members");
            },
            onVersionCompared, isExplicit, extension);
        if (!ok) save.reset();
        return ok && save.has_value();
    }
};

}  // namespace vorsk
