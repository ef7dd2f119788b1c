#pragma once
#include <cstdint>

class IInstaller;

struct InstallMapper {
    int32_t Priority = 0;
    IInstaller* Installer = nullptr;
};
