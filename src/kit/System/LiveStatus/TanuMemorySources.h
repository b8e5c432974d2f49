#pragma once

// Where the virtual-memory summary gets the machine's own figures on Linux:
//   physical memory   /proc/meminfo: MemTotal; used = MemTotal − MemAvailable
//   compressed        /proc/meminfo: Zswap (the compressed pool), 0 without zswap
//   swap              /proc/meminfo: SwapTotal, SwapTotal − SwapFree; encrypted
//                     when every device of /proc/swaps is a dm-crypt mapping
//   pressure          /proc/pressure/memory (PSI), with our own thresholds:
//                     "critical" when full avg10 ≥ 10 or some avg10 ≥ 40,
//                     "warning" when some avg10 ≥ 10, else "normal"
//   mounted images    /proc/self/mountinfo and statvfs
// Figures Linux does not have (the swap file count) are not invented. Tests
// replace the readers.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::kit {

struct TanuKernelMemoryFigures {
    std::int64_t physicalTotal = 0;
    std::int64_t physicalUsed = 0;
    std::int64_t compressed = 0;
    std::int64_t swapTotal = 0;
    std::int64_t swapUsed = 0;
    bool swapEncrypted = false;
    std::string pressureLevel = "normal";
};

struct TanuSparseDiskScan {
    std::int64_t count = 0;
    std::int64_t capacityBytes = 0;
    std::int64_t usedBytes = 0;
    std::vector<std::string> names;
};

struct TanuVolumeCapacity {
    std::int64_t totalBytes = 0;
    std::int64_t availableBytes = 0;
};

class TanuMemorySources {
  public:
    static constexpr double warningSomeAvg10 = 10;
    static constexpr double criticalSomeAvg10 = 40;
    static constexpr double criticalFullAvg10 = 10;

    // A whole text file, none when it cannot be read.
    std::function<std::optional<std::string>(const std::filesystem::path&)> readText;
    // The visible entries of a folder, none when it cannot be listed.
    std::function<std::optional<std::vector<std::string>>(const std::filesystem::path&)> listFolder;
    // statvfs of a mounted volume, none when it fails.
    std::function<std::optional<TanuVolumeCapacity>(const std::filesystem::path&)> volumeCapacity;
    // The folders below which removable volumes are mounted, in search order
    // (/run/media/<user>, /media/<user>, /media, /mnt).
    std::vector<std::filesystem::path> mountRoots;
    // The user's Caches and Application Support folders.
    std::filesystem::path cachesDirectory;
    std::filesystem::path applicationSupportDirectory;

    // This machine's files, folders and volumes.
    static TanuMemorySources system();

    TanuKernelMemoryFigures readKernelMemoryAndSwap() const;
    // The memory application's sparse disk images that are mounted: the
    // ".sparsebundle" entries of its pool folders whose name is a mount point
    // (in the mount table, so an empty folder never reports the root volume).
    TanuSparseDiskScan detectMountedRodaZAZSparseDisks() const;

    static std::string pressureLevelFromPsi(std::string_view psi);
    // The mount points of a mountinfo text, escapes decoded.
    static std::vector<std::string> mountPoints(std::string_view mountinfo);
};

} // namespace tanu::kit
