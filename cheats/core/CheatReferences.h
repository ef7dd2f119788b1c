#pragma once
// What the registry builds from the declarations: class, method and group references.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cheats/core/CheatDeclarations.h"
#include "cheats/core/CheatRegistration.h"
#include "cheats/core/CheatTypes.h"
#include "cheats/core/CheatValue.h"

namespace vorsk {

template <class T>
class CheatInstanceReference {
  public:
    explicit CheatInstanceReference(T declaration) : data(std::move(declaration)) {}
    virtual ~CheatInstanceReference() = default;

    T data;
    bool IsHidden = false;
    std::optional<CheatColorScheme> ColorScheme;
    std::optional<CheatContext> Context;

    const std::string& Id() const { return data.Id(); }
    const std::string& Name() const { return data.Name(); }
    void SetColorScheme(std::optional<CheatColorScheme> colorScheme) { ColorScheme = std::move(colorScheme); }
};

class CheatClassReference : public CheatInstanceReference<CheatClass> {
  public:
    using CheatInstanceReference::CheatInstanceReference;
    std::shared_ptr<void> Instance;
    int32_t SortingOrder = -1;
    // The registration it was made from.
    std::shared_ptr<const CheatClassInfo> Info;
    CheatInstance Created;

    template <class C>
    C* InstanceAs() const {
        return Info && Info->Type == typeid(C) ? static_cast<C*>(Instance.get()) : nullptr;
    }
};

class MethodDelegate {
  public:
    MethodDelegate() = default;
    MethodDelegate(CheatInvoker lambda, CheatMethodTypes type, void* target)
        : _lambdaMethod(std::move(lambda)), CheatMethodType(type), Target(target) {}
    CheatValue Invoke(const std::vector<std::any>& args) const {
        return _lambdaMethod ? _lambdaMethod(args) : CheatValue();
    }

    CheatInvoker _lambdaMethod;
    CheatMethodTypes CheatMethodType = CheatMethodTypes::None;
    void* Target = nullptr;
};

class CheatMethodReference : public CheatInstanceReference<CheatMethod> {
  public:
    using CheatInstanceReference::CheatInstanceReference;

    CheatGroup Group{""};
    std::optional<LinkedCheat> Link;
    int32_t SortingOrder = -1;
    std::vector<CheatMethodReferencePtr> Dependencies;
    MethodDelegate Method;
    std::shared_ptr<void> ClassInstance;
    std::optional<CustomCheatView> CustomView;
    std::vector<CheatParameterInfo> ParametersInfo;
    bool QuickAccess = false;
    // The ids its CheatDependencies declaration lists (none: no declaration).
    std::optional<std::vector<std::string>> DependencyIds;

    CheatMethodTypes MethodType() const { return data.MethodType(); }
    std::string CustomViewId() const { return CustomView ? CustomView->ViewId : std::string(); }
    // The parameters the screen asks for (a per-value copy leaves out the value).
    virtual std::vector<CheatParameterInfo> InputParameters() const { return ParametersInfo; }

    // Converts the arguments to the parameters' types and calls the method. Conversion and method
    // failures are not caught here.
    virtual CheatValue Execute(const CheatArgs& arguments = {});

  protected:
    static std::vector<std::any> Convert(const std::vector<CheatParameterInfo>& parameters, size_t first,
                                         const CheatArgs& arguments);
};

// A per-value copy of a linked cheat.
class CheatMethodReferenceEnum : public CheatMethodReference {
  public:
    using CheatMethodReference::CheatMethodReference;
    CheatMethodReferencePtr Template;
    CheatValue Value;

    std::vector<CheatParameterInfo> InputParameters() const override;
    CheatValue Execute(const CheatArgs& arguments = {}) override;
};

class CheatGroupReference {
  public:
    explicit CheatGroupReference(CheatGroup group) : data(std::move(group)) {}
    CheatGroup data;
    std::vector<CheatMethodReferencePtr> CheatReferences;
    std::optional<vorsk::CheatContext> CheatContext;
    const std::string& Id() const { return data.Id(); }
    const std::string& Name() const { return data.Name(); }
};

// Fills {0}, {1}, ... (and {0:fmt}, whose format is dropped) with the texts.
std::string FormatCheatText(const std::string& format, const std::vector<std::string>& args);

}  // namespace vorsk
