/*
 * Builds the two outline features, fills them from an optional JSON resource and hands both to the
 * render system. AddOutlineFeatures loads the document, ReadLayers turns each entry of a "layers"
 * array into a layer, and the ReadSettings overloads copy its fields through the small Read
 * helpers. Those helpers overwrite a value when its key is present with a fitting type, so
 * whatever the layer or feature was constructed with acts as the default. A missing resource
 * therefore still yields two features, with no layers read from data.
 */
#include "rendering/outline/OutlinePipeline.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "rendering/outline/OrvikFoamOutlineFeature.h"
#include "rendering/outline/OrvikOutlineFeature.h"

namespace rendering {

namespace {

using Json = nlohmann::json;
constexpr const char* kPath = "Rendering/OutlineFeatures";

void Read(const Json& j, const char* key, bool& v) {
    // contains() has to come first: operator[] on a const json with a missing key is undefined
    // behaviour. contains() is also false when j is not an object, so a malformed section leaves
    // the defaults in place.
    if (j.contains(key) && j[key].is_boolean()) v = j[key].get<bool>();
}
void Read(const Json& j, const char* key, float& v) {
    // Integers pass is_number() too, so a width may be written as 6 or 6.0.
    if (j.contains(key) && j[key].is_number()) v = j[key].get<float>();
}
void Read(const Json& j, const char* key, int& v) {
    // Stricter than the float version: 3 is taken, but 3.0 parses as a floating-point number and
    // is ignored, leaving the old value.
    if (j.contains(key) && j[key].is_number_integer()) v = j[key].get<int>();
}
void Read(const Json& j, const char* key, engine::Color& v) {
    if (!j.contains(key)) return;
    const Json& c = j[key];
    if (!c.is_array() || c.size() < 3 || !c[0].is_number()) {
        engine::Log::Error(std::string(kPath) + ": '" + key + "' must be [r, g, b] or [r, g, b, a]");
        return;
    }
    // Alpha is optional and falls back to opaque: [1, 0.8, 0] becomes (1, 0.8, 0, 1).
    v = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() > 3 ? c[3].get<float>() : 1.0f};
}
// Enums are written in the JSON as their integer values. Seeding i with the current value means a
// missing or non-integer key casts back to the same enumerator.
template <class E>
void ReadEnum(const Json& j, const char* key, E& v) {
    int i = static_cast<int>(v);
    Read(j, key, i);
    v = static_cast<E>(i);
}

void ReadSettings(const Json& j, OutlineSettings& s) {
    Read(j, "DrawOutline", s.DrawOutline);
    Read(j, "OutlineColor", s.OutlineColor);
    Read(j, "OutlineWidth", s.OutlineWidth);
    Read(j, "OutlineIntensity", s.OutlineIntensity);
    Read(j, "DrawInvertedOutline", s.DrawInvertedOutline);
    Read(j, "InnerColor", s.InnerColor);
    Read(j, "InnerWidth", s.InnerWidth);
    Read(j, "InnerIntensity", s.InnerIntensity);
    Read(j, "DrawFillColor", s.DrawFillColor);
    Read(j, "FillColor", s.FillColor);
    ReadEnum(j, "RenderingSpace", s.RenderingSpace);
    Read(j, "RenderingSpaceThreshold", s.RenderingSpaceThreshold);
    ReadEnum(j, "OffsetOrigin", s.OffsetOrigin);
    Read(j, "Offset", s.Offset);
    Read(j, "OutlineAlphaCutoff", s.OutlineAlphaCutoff);
    ReadEnum(j, "OutlineRenderMode", s.OutlineRenderMode);
}

void ReadSettings(const Json& j, FoamOutlineSettings& s) {
    Read(j, "FoamColor", s.FoamColor);
    Read(j, "FoamDistance", s.FoamDistance);
    Read(j, "FoamThickness", s.FoamThickness);
    Read(j, "LineWidth", s.LineWidth);
    Read(j, "FoamSpeed", s.FoamSpeed);
    ReadEnum(j, "OffsetOrigin", s.OffsetOrigin);
    Read(j, "Offset", s.Offset);
    ReadEnum(j, "RenderingSpace", s.RenderingSpace);
    Read(j, "RenderingSpaceThreshold", s.RenderingSpaceThreshold);
    Read(j, "FillCenter", s.FillCenter);
    Read(j, "OutlineAlphaCutoff", s.OutlineAlphaCutoff);
    ReadEnum(j, "FoamOutlineRenderMode", s.FoamOutlineRenderMode);
}

template <class Layer>
void ReadLayers(const Json& j, std::vector<Layer>& layers) {
    // No "layers" array is a valid document and reads as no layers, without an error in the log.
    if (!j.contains("layers") || !j["layers"].is_array()) return;
    for (const Json& l : j["layers"]) {
        // A bad entry is logged and skipped on its own; the entries after it still load. The name
        // is needed up front because the layer is constructed from it.
        if (!l.is_object() || !l.contains("Name") || !l["Name"].is_string()) {
            engine::Log::Error(std::string(kPath) + ": a layer needs a \"Name\"");
            continue;
        }
        Layer layer(l["Name"].get<std::string>());
        Read(l, "Enabled", layer.Enabled);
        Read(l, "MergeLayerObjects", layer.MergeLayerObjects);
        // The type of layer.Settings selects the ReadSettings overload, which lets one template
        // serve both kinds of layer. Without this key the layer keeps its default settings.
        if (l.contains("Settings")) ReadSettings(l["Settings"], layer.Settings);
        // Layers are appended in the order of the JSON array, after anything already in the list.
        layers.push_back(std::move(layer));
    }
}

}  // namespace

void AddOutlineFeatures(engine::RenderSystem& render) {
    // Starting from an empty object makes the contains() checks below fail cleanly when the
    // resource is absent or its load yields nothing.
    Json data = Json::object();
    if (engine::Resources::Exists(kPath))
        if (auto j = engine::Resources::LoadJson(kPath)) data = *j;
    auto outline = std::make_shared<OrvikOutlineFeature>();
    auto foam = std::make_shared<OrvikFoamOutlineFeature>();
    if (data.contains("outline")) {
        ReadLayers(data["outline"], outline->Layers());
        // The event goes through an int so that Read can be used. It starts from the feature's own
        // value, which survives if the key is missing; "renderPassEvent": 400 replaces it with 400
        // cast to the enum.
        int event = static_cast<int>(outline->_renderPassEvent);
        Read(data["outline"], "renderPassEvent", event);
        outline->_renderPassEvent = static_cast<engine::RenderPassEvent>(event);
    }
    if (data.contains("foam")) {
        ReadLayers(data["foam"], foam->Layers());
        int event = static_cast<int>(foam->_renderPassEvent);
        Read(data["foam"], "renderPassEvent", event);
        foam->_renderPassEvent = static_cast<engine::RenderPassEvent>(event);
    }
    // Both features are added even if the document names neither, outline first and foam second,
    // with their layers already filled in.
    render.AddFeature(outline);
    render.AddFeature(foam);
}

}  // namespace rendering
