/*
 * Declares three popup windows that differ only in type: each pairs an empty options class with
 * BaseOptionsWindow and sits on the Popup layer. The separate types are what an open request names
 * and what a close handler can test for.
 */
#pragma once
// Popups whose content lies entirely in their templates.
#include "ui/windows/BaseOptionsWindow.h"

namespace vorsk {

class StatisticsPopupOption : public WindowOptions {};
class ArtifactsPopupOptions : public WindowOptions {};
class TripAdvisorPopupOption : public WindowOptions {};

class StatisticsPopup : public BaseOptionsWindow<StatisticsPopupOption> {
  public:
    WindowLayers WindowLayer() const override { return WindowLayers::Popup; }
};

class ArtifactsPopup : public BaseOptionsWindow<ArtifactsPopupOptions> {
  public:
    WindowLayers WindowLayer() const override { return WindowLayers::Popup; }
};

class TripAdvisorPopup : public BaseOptionsWindow<TripAdvisorPopupOption> {
  public:
    WindowLayers WindowLayer() const override { return WindowLayers::Popup; }
};

}  // namespace vorsk
