/*
 * Turns haptic requests into log warnings and keeps one piece of state, the on/off flag. The flag
 * gates nothing here: a trigger warns the same whether it is on or off.
 */
#pragma once
// IsOn is stored without a warning; every other operation warns.
#include "kit/NullDebug.h"
#include "services/IVibrationService.h"

namespace vorsk {

class NullVibrationService : public IVibrationService {
  public:
    bool IsOn() const override { return _isOn; }
    void SetIsOn(bool value) override { _isOn = value; }
    void TriggerSelection() override { Warn(); }
    void TriggerSuccess() override { Warn(); }
    void TriggerWarning() override { Warn(); }
    void TriggerFailure() override { Warn(); }
    void TriggerLightImpact() override { Warn(); }
    void TriggerMediumImpact() override { Warn(); }
    void TriggerHeavyImpact() override { Warn(); }
    void TriggerRigidImpact() override { Warn(); }
    void TriggerSoftImpact() override { Warn(); }
    void TriggerTransientHaptic(float, float) override { Warn(); }
    void StopAllHaptics() override { Warn(); }
    void StopContinuousHaptic() override { Warn(); }

  private:
    static void Warn() { NullDebug::LogWarning<NullVibrationService>(); }
    // Not saved anywhere: a new service reports off until SetIsOn(true) is called on it.
    bool _isOn = false;
};

}  // namespace vorsk
