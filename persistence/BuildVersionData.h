#pragma once
// Which build wrote a save: the application's version and the packaged build number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A version of two to four numeric components (major.minor[.build[.revision]]). An absent
// component is -1 and differs from 0, so 1.4 and 1.4.0 are different versions.
class VersionNumber {
  public:
    VersionNumber() = default;
    VersionNumber(int32_t major, int32_t minor, int32_t build = -1, int32_t revision = -1)
        : major_(major), minor_(minor), build_(build), revision_(revision) {}

    // Two to four non-negative integer components separated by points; anything else is none.
    static std::optional<VersionNumber> Parse(std::string_view text);

    int32_t Major() const { return major_; }
    int32_t Minor() const { return minor_; }
    int32_t Build() const { return build_; }
    int32_t Revision() const { return revision_; }
    // Only the components present: "1.4", "1.4.2".
    std::string ToString() const;

    bool operator==(const VersionNumber&) const = default;

  private:
    int32_t major_ = 0;
    int32_t minor_ = 0;
    int32_t build_ = -1;
    int32_t revision_ = -1;
};

class BuildVersionData {
  public:
    BuildVersionData() = default;
    BuildVersionData(VersionNumber version, int32_t buildNumber)
        : version_(version), buildNumber_(buildNumber) {}

    const VersionNumber& Version() const { return version_; }
    int32_t BuildNumber() const { return buildNumber_; }

    bool operator==(const BuildVersionData&) const = default;

  private:
    VersionNumber version_;
    int32_t buildNumber_ = 0;
};

// Handed to a loader's version callback: the build that wrote the file next to the running one.
class LocalSaveVersionData {
  public:
    LocalSaveVersionData(BuildVersionData current, BuildVersionData previous, int32_t saveVersion)
        : current_(current),
          previous_(previous),
          saveVersion_(saveVersion),
          isVersionsEquals_(current.Version() == previous.Version()),
          isBuildNumbersEquals_(current.BuildNumber() == previous.BuildNumber()) {}

    // The build record stored in the file.
    const BuildVersionData& CurrentBuildVersionData() const { return current_; }
    // The running build's record.
    const BuildVersionData& PreviousBuildVersionData() const { return previous_; }
    int32_t SaveVersion() const { return saveVersion_; }
    bool IsVersionsEquals() const { return isVersionsEquals_; }
    bool IsBuildNumbersEquals() const { return isBuildNumbersEquals_; }

  private:
    BuildVersionData current_;
    BuildVersionData previous_;
    int32_t saveVersion_;
    bool isVersionsEquals_;
    bool isBuildNumbersEquals_;
};
