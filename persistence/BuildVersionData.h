#pragma once
// Which build wrote a save: the application's version and the packaged build number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorsk {

// A version of two to four numeric components (major.minor[.build[.revision]]). An absent
// component is -1 and differs from 0, so 1.4 and 1.4.0 are different versions.
class VersionNumber {
  public:
    VersionNumber() = default;
    VersionNumber(int32_t major, int32_t minor, int32_t build = -1, int32_t revision = -1)
        : _major(major), _minor(minor), _build(build), _revision(revision) {}

    // Two to four non-negative integer components separated by points; anything else is none.
    static std::optional<VersionNumber> Parse(std::string_view text);

    int32_t Major() const { return _major; }
    int32_t Minor() const { return _minor; }
    int32_t Build() const { return _build; }
    int32_t Revision() const { return _revision; }
    // Only the components present: "1.4", "1.4.2".
    std::string ToString() const;

    bool operator==(const VersionNumber&) const = default;

  private:
    int32_t _major = 0;
    int32_t _minor = 0;
    int32_t _build = -1;
    int32_t _revision = -1;
};

class BuildVersionData {
  public:
    BuildVersionData() = default;
    BuildVersionData(VersionNumber version, int32_t buildNumber)
        : _version(version), _buildNumber(buildNumber) {}

    const VersionNumber& Version() const { return _version; }
    int32_t BuildNumber() const { return _buildNumber; }

    bool operator==(const BuildVersionData&) const = default;

  private:
    VersionNumber _version;
    int32_t _buildNumber = 0;
};

// Handed to a loader's version callback: the build that wrote the file next to the running one.
class LocalSaveVersionData {
  public:
    LocalSaveVersionData(BuildVersionData current, BuildVersionData previous, int32_t saveVersion)
        : _current(current),
          _previous(previous),
          _saveVersion(saveVersion),
          _isVersionsEquals(current.Version() == previous.Version()),
          _isBuildNumbersEquals(current.BuildNumber() == previous.BuildNumber()) {}

    // The build record stored in the file.
    const BuildVersionData& CurrentBuildVersionData() const { return _current; }
    // The running build's record.
    const BuildVersionData& PreviousBuildVersionData() const { return _previous; }
    int32_t SaveVersion() const { return _saveVersion; }
    bool IsVersionsEquals() const { return _isVersionsEquals; }
    bool IsBuildNumbersEquals() const { return _isBuildNumbersEquals; }

  private:
    BuildVersionData _current;
    BuildVersionData _previous;
    int32_t _saveVersion;
    bool _isVersionsEquals;
    bool _isBuildNumbersEquals;
};

}  // namespace vorsk
