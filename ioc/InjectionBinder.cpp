/*
 * Stores bindings by type, name and scope, and turns them into instances for marked fields.
 * InjectFields takes a field's value from the overrides or asks GetInstance, which finds the
 * binding in the store, creates or reuses its object and converts the pointer to the requested
 * type. Creating an object can lead back into GetInstance for its dependencies, so a flag on each
 * binding stops cycles. Lookup and creation failures are logged and give null instead of an
 * exception, and RemoveScope tears down what one scope has bound.
 */
#include "ioc/InjectionBinder.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace ioc {

namespace detail {
std::string QualifiedName(const std::type_info& t) {
    return engine::QualifiedTypeNameOf(t);
}
}  // namespace detail

BindingStore::~BindingStore() = default;

// A binding with several keys is listed under each type. It replaces an older one of the same name
// and scope per list, so rebinding only A of a binding made for A and B leaves the old one
// reachable under B.
void BindingStore::Add(const std::shared_ptr<detail::Binding>& b) {
    b->order = _nextOrder++;
    for (auto& k : b->keys) {
        auto& list = _byType[k.type];
        std::erase_if(list, [&](const std::shared_ptr<detail::Binding>& o) {
            return o != b && o->name == b->name && o->scope == b->scope;
        });
        list.push_back(b);
    }
}

// Takes the binding out of this type's list only; it stays under its other types, and no tear-down
// runs here.
void BindingStore::Remove(std::type_index type, const std::string& name, const void* scope) {
    auto it = _byType.find(type);
    if (it == _byType.end()) return;
    std::erase_if(it->second, [&](const std::shared_ptr<detail::Binding>& o) {
        return o->name == name && o->scope == scope;
    });
}

// The caller's own scope wins over any cross-context binding; among the latter the newest wins.
// With X from scope 1 and then Y from scope 2, both cross-context and of the same name, scope 1
// gets X and scope 3 gets Y.
std::shared_ptr<detail::Binding> BindingStore::Find(std::type_index type, const std::string& name,
                                                    const void* scope) const {
    auto it = _byType.find(type);
    if (it == _byType.end()) return nullptr;
    std::shared_ptr<detail::Binding> cross;
    for (auto b = it->second.rbegin(); b != it->second.rend(); ++b) {
        if ((*b)->name != name) continue;
        if ((*b)->scope == scope) return *b;
        if (!cross && (*b)->crossContext) cross = *b;
    }
    return cross;
}

// Bindings are collected once each, though they may be listed under several types, and leave the
// lists before any tear-down runs, so a lookup made by a tear-down no longer finds them.
void BindingStore::RemoveScope(const void* scope) {
    std::vector<std::shared_ptr<detail::Binding>> removed;
    for (auto& [type, list] : _byType) {
        for (auto& b : list)
            if (b->scope == scope && std::find(removed.begin(), removed.end(), b) == removed.end())
                removed.push_back(b);
        std::erase_if(list, [&](const std::shared_ptr<detail::Binding>& b) { return b->scope == scope; });
    }
    // Newest binding first: orders 4, 7 and 9 are torn down as 9, 7, 4.
    std::sort(removed.begin(), removed.end(), [](auto& a, auto& b) { return a->order > b->order; });
    for (auto& b : removed) {
        // Only singletons that were actually created are torn down; bound values are just
        // released.
        if (b->kind == detail::Binding::Kind::Singleton && b->instance && b->tearDown) {
            try {
                b->tearDown(b->instance.get());
            } catch (const std::exception& e) {
                engine::Log::Error("[Injection] Tear-down of " + b->implementationName +
                                   " failed: " + e.what());
            }
        }
        b->instance.reset();
    }
}

// Counts list entries, so a binding with two types counts twice.
size_t BindingStore::size() const {
    size_t n = 0;
    for (auto& [type, list] : _byType) n += list.size();
    return n;
}

// A binder made this way has a store of its own and uses its own address as scope.
InjectionBinder::InjectionBinder() : _store(std::make_shared<BindingStore>()), _scope(this) {}

InjectionBinder::InjectionBinder(std::shared_ptr<BindingStore> store, const void* scope)
    : _store(std::move(store)), _scope(scope) {}

std::shared_ptr<void> InjectionBinder::GetInstance(std::type_index type, const std::string& name) {
    auto b = _store->Find(type, name, _scope);
    if (!b) return nullptr;
    auto cast = b->CastFor(type);
    if (!b->hasImplementation || !cast) {
        std::string typeName;
        for (auto& k : b->keys)
            if (k.type == type) typeName = engine::QualifiedTypeNameOf(*k.info);
        engine::Log::Error("[Injection] The binding of " + typeName + " has no implementation");
        return nullptr;
    }
    std::shared_ptr<void> object;
    // Dependencies are resolved in the scope that made the binding, not the one asking, so a
    // cross-context service is built from its home context's bindings.
    InjectionBinder owner(_store, b->scope);
    auto make = [&]() -> std::shared_ptr<void> {
        try {
            return b->create ? b->create(owner) : nullptr;
        } catch (const std::exception& e) {
            engine::Log::Error("[Injection] Could not create " + b->implementationName + ": " + e.what());
        }
        return nullptr;
    };
    switch (b->kind) {
        case detail::Binding::Kind::Value:
            object = b->instance;
            break;
        case detail::Binding::Kind::Singleton:
            // A failed creation leaves the instance null, so the next request tries again. If
            // making A asks for B and making B asks for A, the inner request for A finds the flag
            // set and gets null.
            if (!b->instance) {
                if (b->creating) {
                    engine::Log::Error("[Injection] " + b->implementationName +
                                       " depends on itself while it is being created");
                    return nullptr;
                }
                b->creating = true;
                auto made = make();
                b->creating = false;
                // The creation may have rebound the type; keep what was made for this binding.
                b->instance = std::move(made);
            }
            object = b->instance;
            break;
        case detail::Binding::Kind::Factory:
        case detail::Binding::Kind::None:
            // Making a new one while the first is being made would never end.
            if (b->creating) {
                engine::Log::Error("[Injection] " + b->implementationName +
                                   " depends on itself while it is being created");
                return nullptr;
            }
            b->creating = true;
            object = make();
            b->creating = false;
            break;
    }
    if (!object) return nullptr;
    // Shares ownership of the whole object but points at its part of the requested type, whose
    // address can differ under multiple inheritance. Assign casts straight from void and relies on
    // this.
    return std::shared_ptr<void>(object, cast(object.get()));
}

void InjectionBinder::InjectInto(Injectable& object, const std::type_info& objectType,
                                 const Overrides* overrides) {
    InjectFields(object.injectFields(), objectType, overrides);
}

void InjectionBinder::InjectFields(const std::vector<InjectBase*>& fields, const std::type_info& ownerType,
                                   const Overrides* overrides) {
    // Copy: an injected instance's creation may construct objects of its own.
    auto list = fields;
    for (size_t i = 0; i < list.size(); ++i) {
        InjectBase* f = list[i];
        // Overrides, such as a signal's payload, come before bindings but serve only fields
        // without a key.
        if (overrides && f->key().empty()) {
            if (auto v = overrides->Find(std::type_index(f->type()))) {
                f->Assign(std::move(v));
                continue;
            }
        }
        if (auto v = GetInstance(std::type_index(f->type()), f->key())) {
            f->Assign(std::move(v));
            continue;
        }
        // A field for which nothing was obtained keeps the value it had, and the loop goes on. An
        // unnamed field is reported by its position counted from one, so index 2 reads "#3".
        std::string field = f->name();
        if (field.empty()) field.append("#").append(std::to_string(i + 1));
        std::string line = "[Injection] " + engine::QualifiedTypeNameOf(ownerType) + "." + field +
                           ": nothing is bound to " + engine::QualifiedTypeNameOf(f->type());
        if (!f->key().empty()) line += " under key \"" + f->key() + "\"";
        engine::Log::Error(line);
    }
}

}  // namespace ioc
