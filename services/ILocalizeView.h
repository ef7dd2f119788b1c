#pragma once
// A localised text view: a term (with an optional secondary term) and its parameters.
#include <string>
#include <vector>

namespace vorsk {

struct LocalizationParam {
    std::string Name;
    std::string Value;
};

class ILocalizeView {
  public:
    virtual ~ILocalizeView() = default;
    virtual void SetTermLocalization(const std::string& main) = 0;
    virtual void SetTermLocalization(const std::string& main, const std::string& secondary) = 0;
    virtual void SetParams(const std::vector<LocalizationParam>& parameters) = 0;
    virtual void SetTermWithParams(const std::string& main,
                                   const std::vector<LocalizationParam>& parameters) = 0;
    virtual void SetTermWithParams(const std::string& main, const std::string& secondary,
                                   const std::vector<LocalizationParam>& parameters) = 0;
};

}  // namespace vorsk
