/*
 * Binds ICameraManager to one CameraManagerImpl shared across contexts, and lists an inject
 * command for that interface in the boot sequence.
 */
#include "frame/camera/CameraManagerInstaller.h"

#include "frame/camera/CameraManagerImpl.h"
#include "ioc/InjectionBinder.h"
#include "kit/InjectCommand.h"

namespace vorsk {

CameraManagerInstaller::CameraManagerInstaller() {
    bootSequenceCommands = std::vector<CommandType>{CommandType::Of<InjectCommand<ICameraManager>>()};
}

void CameraManagerInstaller::MapInjections() {
    InjectionBinder->Rebind<ICameraManager>().To<CameraManagerImpl>().ToSingleton().CrossContext();
}

}  // namespace vorsk
