/*
 * Declares how open requests are put into a layer's queue, taken out again and tested before they
 * open. Every call names the layer it concerns, so one service can answer for several layers.
 */
#pragma once
// Per-layer queues of open requests.
#include <optional>
#include <vector>

#include "ui/windows/WindowTypes.h"

namespace vorsk {

class IWindowQueueService {
  public:
    virtual ~IWindowQueueService() = default;
    virtual void AddOptionsToQueue(const OpenWindowRequestPtr& request, WindowLayers layer,
                                   bool addToEnd) = 0;
    virtual void RemoveOptionsFromQueue(const OpenWindowRequestPtr& request, WindowLayers layer) = 0;
    virtual OpenWindowRequestPtr GetWindowFromQueue(WindowLayers layer) = 0;
    // The optional leaves room for an answer of no list at all, distinct from an empty list.
    virtual std::optional<std::vector<OpenWindowRequestPtr>> GetWindowsFromQueue(WindowLayers layer) = 0;
    virtual void CheckWindowQueue(WindowLayers layer, const OpenWindowRequestPtr& request) = 0;
    // True: the request may open now.
    virtual bool CheckQueueType(const OpenWindowRequestPtr& request, WindowLayers layer) = 0;
    virtual bool IsWindowQueueUnique(WindowLayers layer, const OpenWindowRequestPtr& request) = 0;
};

}  // namespace vorsk
