#pragma once
// Marked fields. A class that wants a service injected declares the field once, with its type:
//
//   class SaveModel {
//       ioc::Inject<ISaveService> saveService;             // reported in errors as "#1"
//       ioc::Inject<ICameraManager> camera{"camera"};      // reported in errors by name
//   public:
//       void PostConstruct();                               // optional, runs right after injection
//   };
//
// Each Inject<T> registers itself with its owner while the owner is being constructed: the
// container opens a field scope around every object it creates (services, commands, mediators),
// and objects the container does not create (views, which the engine makes) derive from
// Injectable, which collects the fields declared after it. So there is no second list to keep.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace ioc {

class InjectBase;
class Injectable;

namespace detail {
// Fields constructed while a scope is open are collected into it (innermost scope wins).
std::vector<std::vector<InjectBase*>*>& FieldScopes();
Injectable*& PendingOwner();
void RegisterField(InjectBase* field);
}  // namespace detail

// Collects every marked field constructed while it lives.
class FieldScope {
  public:
    FieldScope();
    ~FieldScope();
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;
    std::vector<InjectBase*> fields;
};

class InjectBase {
  public:
    virtual ~InjectBase();
    const std::type_info& type() const { return *_type; }
    // The field's name when the class gave one, else empty.
    const char* name() const { return _name ? _name : ""; }
    // Binding key looked up for this field (empty: the unnamed binding).
    const std::string& key() const { return _key; }
    virtual bool empty() const = 0;
    // `instance` already points at the field's type.
    virtual void Assign(std::shared_ptr<void> instance) = 0;

  protected:
    InjectBase(const std::type_info& type, const char* name, std::string key);
    InjectBase(const InjectBase& other);
    InjectBase& operator=(const InjectBase&) { return *this; }

  private:
    friend class Injectable;
    const std::type_info* _type;
    const char* _name;
    std::string _key;
    Injectable* _owner = nullptr;
};

template <class T>
class Inject final : public InjectBase {
  public:
    explicit Inject(const char* name = nullptr, std::string key = {})
        : InjectBase(typeid(T), name, std::move(key)) {}
    Inject(const Inject& o) : InjectBase(o), _value(o._value) {}
    Inject& operator=(const Inject& o) {
        _value = o._value;
        return *this;
    }
    // Sets the field by hand (tests, or code that wires objects itself).
    Inject& operator=(std::shared_ptr<T> v) {
        _value = std::move(v);
        return *this;
    }

    T* get() const { return _value.get(); }
    T* operator->() const { return _value.get(); }
    T& operator*() const { return *_value; }
    explicit operator bool() const { return static_cast<bool>(_value); }
    const std::shared_ptr<T>& ptr() const { return _value; }

    bool empty() const override { return !_value; }
    void Assign(std::shared_ptr<void> instance) override { _value = std::static_pointer_cast<T>(instance); }

  private:
    std::shared_ptr<T> _value;
};

// A marked field that does not keep its service alive: for an object that service itself owns
// (an owning field there would be a cycle that is never freed).
template <class T>
class WeakInject final : public InjectBase {
  public:
    explicit WeakInject(const char* name = nullptr, std::string key = {})
        : InjectBase(typeid(T), name, std::move(key)) {}
    WeakInject(const WeakInject& o) : InjectBase(o), _value(o._value) {}
    WeakInject& operator=(const WeakInject& o) {
        _value = o._value;
        return *this;
    }
    WeakInject& operator=(const std::shared_ptr<T>& v) {
        _value = v;
        return *this;
    }

    // The service, or null when none was injected or it is gone.
    std::shared_ptr<T> lock() const { return _value.lock(); }

    bool empty() const override { return _value.expired(); }
    void Assign(std::shared_ptr<void> instance) override { _value = std::static_pointer_cast<T>(instance); }

  private:
    std::weak_ptr<T> _value;
};

// Base of objects that are made outside the container but injected by it (views): collects the
// marked fields its derived classes declare.
class Injectable {
  public:
    Injectable();
    virtual ~Injectable();
    Injectable(const Injectable&) = delete;
    Injectable& operator=(const Injectable&) = delete;

    const std::vector<InjectBase*>& injectFields() const { return _fields; }
    // Called by the container for objects it made inside a field scope.
    void AdoptFields(const std::vector<InjectBase*>& fields);
    void AdoptField(InjectBase* field);
    void ForgetField(InjectBase* field);

  private:
    std::vector<InjectBase*> _fields;
};

}  // namespace ioc
