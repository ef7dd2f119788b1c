/*
 * Translates a term, either with a success flag or as bare text.
 */
#pragma once
#include <string>

namespace vorsk {

class ILocalization {
  public:
    virtual ~ILocalization() = default;
    virtual bool TryGetTranslation(const std::string& term, std::string& translation) = 0;
    virtual std::string GetTranslation(const std::string& term) = 0;
};

}  // namespace vorsk
