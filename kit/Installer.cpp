/*
 * Stores the binders first, then calls the subclass hooks, which reach the binders through those
 * stored pointers.
 */
#include "kit/Installer.h"

namespace vorsk {

void Installer::MapDependencies(ioc::InjectionBinder& injectionBinder, ioc::MediationBinder& mediationBinder,
                                ioc::CommandBinder& commandBinder) {
    InjectionBinder = &injectionBinder;
    MediationBinder = &mediationBinder;
    CommandBinder = &commandBinder;
    MapInjections();
    MapMediators();
    MapCommands();
}

std::string Installer::ToString() const {
    // typeid(*this) yields the concrete subclass, not Installer.
    return name() + " (" + engine::QualifiedTypeNameOf(typeid(*this)) + ")";
}

}  // namespace vorsk
