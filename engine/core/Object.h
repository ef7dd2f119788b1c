#pragma once
// Base of everything the engine owns, and Ref<T>: a non-owning handle that reads as null once
// its object has been destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

using InstanceId = int32_t;

namespace detail {
struct Liveness {
    bool alive = true;
};
}  // namespace detail

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    InstanceId GetInstanceID() const { return _id; }
    const std::string& name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    // False from the moment the object is destroyed (not merely scheduled for destruction).
    bool alive() const { return _life->alive; }
    const std::shared_ptr<detail::Liveness>& liveness() const { return _life; }

  protected:
    void MarkDestroyed() { _life->alive = false; }

  private:
    InstanceId _id;
    std::string _name;
    std::shared_ptr<detail::Liveness> _life;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p) {
        if (p) _life = static_cast<const Object*>(p)->liveness();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return (_life && _life->alive) ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // True when the handle once pointed at an object that is now gone.
    bool destroyed() const { return _life && !_life->alive; }
    void reset() {
        _ptr = nullptr;
        _life.reset();
    }

  private:
    T* _ptr = nullptr;
    std::shared_ptr<detail::Liveness> _life;
};

// Readable type name for logs: the registered name where one exists, else the demangled C++ name
// without namespaces.
// The demangled C++ name, without the project's own namespace.
std::string Demangle(const char* mangled);
// The demangled name with "::" read as "." ("a.b.C<d.E>"), as the registry writes full names.
std::string DottedName(const char* mangled);
std::string TypeNameOf(const std::type_info& type);
std::string QualifiedTypeNameOf(const std::type_info& type);
void RegisterTypeName(const std::type_info& type, std::string name, std::string qualifiedName = {});

template <class T>
std::string TypeName() {
    return TypeNameOf(typeid(T));
}

}  // namespace engine
