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

    InstanceId GetInstanceID() const { return id_; }
    const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    // False from the moment the object is destroyed (not merely scheduled for destruction).
    bool alive() const { return life_->alive; }
    const std::shared_ptr<detail::Liveness>& liveness() const { return life_; }

protected:
    void MarkDestroyed() { life_->alive = false; }

private:
    InstanceId id_;
    std::string name_;
    std::shared_ptr<detail::Liveness> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->liveness();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // True when the handle once pointed at an object that is now gone.
    bool destroyed() const { return life_ && !life_->alive; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Liveness> life_;
};

// Readable type name for logs: the registered name where one exists, else the demangled C++ name
// without namespaces.
std::string TypeNameOf(const std::type_info& type);
std::string QualifiedTypeNameOf(const std::type_info& type);
void RegisterTypeName(const std::type_info& type, std::string name, std::string qualifiedName = {});

template <class T>
std::string TypeName() {
    return TypeNameOf(typeid(T));
}

}  // namespace engine
