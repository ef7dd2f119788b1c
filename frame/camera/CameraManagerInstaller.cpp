#include "frame/camera/CameraManagerInstaller.h"

#include "kit/InjectCommand.h"
#include "frame/camera/CameraManagerImpl.h"
#include "ioc/InjectionBinder.h"

namespace vorsk {

CameraManagerInstaller::CameraManagerInstaller() {
    bootSequenceCommands = std::vector<CommandType>{CommandType::Of<InjectCommand<ICameraManager>>()};
}

void CameraManagerInstaller::MapInjections() {
    InjectionBinder->Rebind<ICameraManager>().To<CameraManagerImpl>().ToSingleton().CrossContext();
}

}  // namespace vorsk
