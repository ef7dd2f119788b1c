/*
 * Triggers named haptic effects, or a custom one from an intensity and a sharpness, behind an
 * on/off switch. The trigger calls return nothing, so a caller cannot learn from them whether the
 * device played anything.
 */
#pragma once
namespace vorsk {

// Haptic feedback.
class IVibrationService {
  public:
    virtual ~IVibrationService() = default;
    virtual bool IsOn() const = 0;
    virtual void SetIsOn(bool value) = 0;
    virtual void TriggerSelection() = 0;
    virtual void TriggerSuccess() = 0;
    virtual void TriggerWarning() = 0;
    virtual void TriggerFailure() = 0;
    virtual void TriggerLightImpact() = 0;
    virtual void TriggerMediumImpact() = 0;
    virtual void TriggerHeavyImpact() = 0;
    virtual void TriggerRigidImpact() = 0;
    virtual void TriggerSoftImpact() = 0;
    virtual void TriggerTransientHaptic(float intensity, float sharpness) = 0;
    virtual void StopAllHaptics() = 0;
    virtual void StopContinuousHaptic() = 0;
};

}  // namespace vorsk
