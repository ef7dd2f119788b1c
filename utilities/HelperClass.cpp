/*
 * Implements the non-template helpers: a grey conversion, a layer change over an object's whole
 * subtree, and two text checks by regular expression.
 */
#include "utilities/HelperClass.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "engine/core/Transform.h"

namespace vorsk {

engine::Color HelperClass::MakeGrayscale(const engine::Color& c) {
    // The weights add up to 1, so white stays white, while pure red (1, 0, 0) becomes 0.3 in each
    // channel.
    float g = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return engine::Color{g, g, g, c.a};
}

void HelperClass::SetGameLayerRecursive(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.transform().children())
        SetGameLayerRecursive(child->gameObject(), layer);
}

bool HelperClass::IsEmailValid(const std::optional<std::string>& text) {
    // all_of is true for an empty range, so empty text is rejected along with blank text.
    if (!text || std::all_of(text->begin(), text->end(), [](unsigned char ch) { return std::isspace(ch); }))
        return false;
    static const std::regex pattern(
        R"(^[\w!#$%&'*+\-/=?\^_`{|}~]+(\.[\w!#$%&'*+\-/=?\^_`{|}~]+)*@((([\-\w]+\.)+[a-zA-Z]{2,4})|(([0-9]{1,3}\.){3}[0-9]{1,3}))$)");
    return std::regex_match(*text, pattern);
}

bool HelperClass::IsDateValid(const std::string& text) {
    static const std::regex pattern(R"(^(3[01]|[1-2][0-9]|0?[1-9])\.(1[0-2]|0?[1-9])\.((?:19|20)\d{2})$)");
    return std::regex_match(text, pattern);
}

}  // namespace vorsk
