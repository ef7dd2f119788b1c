/*
 * Keeps no record of windows, so registrations are dropped and lookups come back empty, null, zero
 * or false. IsInitialized stays false even after Initialize, so a BaseWindowManager given this
 * model does not register at view start but subscribes to its signal, if it has one.
 */
#pragma once
// Never initialised; every query warns and answers nothing open.
#include "kit/NullDebug.h"
#include "ui/windows/IWindowsModel.h"

namespace vorsk {

class NullWindowsModel : public IWindowsModel {
  public:
    // Answers without logging, unlike the other members.
    bool IsInitialized() const override { return false; }
    void Initialize() override { Warn(); }
    std::vector<WindowLayers> GetWindowRegisterKeys() override {
        Warn();
        return {};
    }
    bool IsWindowOpened(std::type_index) override {
        Warn();
        return false;
    }
    std::map<std::type_index, bool> IsWindowOpened(const std::vector<std::type_index>&) override {
        Warn();
        // The map is empty rather than holding false for each class asked about, so a caller must
        // allow for missing keys.
        return {};
    }
    bool TryGetOpenWindows(WindowLayers, IBaseWindow*& window) override {
        Warn();
        // Overwrites whatever the caller had in the pointer, in line with the false result.
        window = nullptr;
        return false;
    }
    IBaseWindow* GetOpenWindows(WindowLayers) override {
        Warn();
        return nullptr;
    }
    std::map<WindowLayers, IBaseWindow*> GetOpenWindows(const std::vector<WindowLayers>&) override {
        Warn();
        return {};
    }
    int GetOpenWindowsCount(WindowLayers) override {
        Warn();
        return 0;
    }
    std::map<WindowLayers, int> GetOpenWindowsCount(const std::vector<WindowLayers>&) override {
        Warn();
        return {};
    }
    bool IsWindowUnique(WindowLayers, const OpenWindowRequestPtr&) override {
        Warn();
        return false;
    }
    void RegisterWindowOpen(IBaseWindow*, WindowLayers) override { Warn(); }
    void RegisterWindowClosed(IBaseWindow*, WindowLayers) override { Warn(); }

  private:
    static void Warn() { NullDebug::LogWarning<NullWindowsModel>(); }
};

}  // namespace vorsk
