/*
 * Turns Linux proc texts, sysfs entries and mounted volumes into memory, swap, pressure and disk
 * image figures. The helpers cut text into views and parse it; readKernelMemoryAndSwap and
 * detectMountedRodaZAZSparseDisks reach the machine through the reader members. Those members must
 * be set before either method runs, because calling an empty std::function throws; system() fills
 * them with real readers. A source that cannot be read leaves its figures at their defaults
 * instead of failing the whole result.
 */
#include "kit/System/LiveStatus/TanuMemorySources.h"

#include "kit/System/LiveStatus/TanuTelemetryCoding.h"
#include "platform/io/FileIO.h"
#include "platform/json/Json.h"
#include "platform/paths/Paths.h"
#include "platform/unicode/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <pwd.h>
#include <set>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tanu::kit {

namespace fs = std::filesystem;

namespace {

// The views point into text, so the caller must keep that text alive while using them. A final
// newline adds no empty entry ("a\nb\n" gives "a" and "b"), but blank lines in between are kept as
// empty views.
std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// A blank line gives an empty vector, so callers check the size before indexing. Like lines(), it
// returns views into the caller's text.
std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const auto start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        // Trailing blanks bring i to the end with nothing collected; this check keeps an empty
        // field out of the result.
        if (i > start) {
            result.push_back(line.substr(start, i - start));
        }
    }
    return result;
}

// An overflowing product becomes the largest int64 instead of wrapping round to a wrong size.
std::int64_t saturatingTimes(std::int64_t value, std::int64_t factor)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(value, factor, &product)) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return product;
}

// "MemTotal:  16318480 kB" → bytes; none when the key is absent.
std::optional<std::int64_t> meminfoBytes(std::string_view meminfo, std::string_view key)
{
    for (auto line : lines(meminfo)) {
        const auto f = fields(line);
        // The field must be the key plus one colon and nothing more, so asking for "Zswap" does
        // not pick up the "Zswapped:" line.
        if (f.size() >= 2 && f[0].size() == key.size() + 1 && f[0].substr(0, key.size()) == key && f[0].back() == ':') {
            std::int64_t value = 0;
            if (std::from_chars(f[1].data(), f[1].data() + f[1].size(), value).ec != std::errc()) {
                return std::nullopt;
            }
            const bool kilobytes = f.size() >= 3 && f[2] == "kB";
            // With the line above, 16318480 kB becomes 16710123520 bytes. Negative numbers become
            // 0, which lets callers use the result as an upper bound for std::clamp.
            return std::max<std::int64_t>(0, kilobytes ? saturatingTimes(value, 1024) : value);
        }
    }
    return std::nullopt;
}

// Gives the avg10 number of the line that starts with kind: "some avg10=12.50 avg60=3.00" yields
// 12.5 for "some". A missing line or field counts as 0, meaning no pressure.
double psiAverage(std::string_view psi, std::string_view kind)
{
    for (auto line : lines(psi)) {
        const auto f = fields(line);
        if (f.empty() || f[0] != kind) {
            continue;
        }
        for (auto field : f) {
            if (field.substr(0, 6) == "avg10=") {
                // strtod needs a terminated string, which a view into the middle of a line is not,
                // hence the copy.
                return std::strtod(std::string(field.substr(6)).c_str(), nullptr);
            }
        }
    }
    return 0;
}

// The kernel writes blanks in paths as a backslash and three octal digits: "\040" is 0*64 + 4*8 +
// 0 = 32, a space. A backslash without three octal digits after it is copied as it stands.
std::string decodeMountEscapes(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7' && text[i + 2] >= '0' &&
            text[i + 2] <= '7' && text[i + 3] >= '0' && text[i + 3] <= '7') {
            out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "Work.SparseBundle" gives "sparsebundle". A name without a dot, or whose only dot comes first,
// has no extension.
std::string lowerExtension(const std::string& name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return {};
    }
    return platform::unicode::asciiLowercased(name.substr(dot + 1));
}

} // namespace

std::string TanuMemorySources::pressureLevelFromPsi(std::string_view psi)
{
    const double some = psiAverage(psi, "some");
    const double full = psiAverage(psi, "full");
    // Critical is tested first because a "some" value of 40 or more would also pass the warning
    // test. For example, some 12.5 with full 3 falls through to "warning".
    if (full >= criticalFullAvg10 || some >= criticalSomeAvg10) {
        return "critical";
    }
    if (some >= warningSomeAvg10) {
        return "warning";
    }
    return "normal";
}

std::vector<std::string> TanuMemorySources::mountPoints(std::string_view mountinfo)
{
    std::vector<std::string> points;
    for (auto line : lines(mountinfo)) {
        const auto f = fields(line);
        if (f.size() >= 5) {
            // The mount point is the fifth field of a mountinfo line. Decoding has to follow the
            // splitting, since a decoded space would otherwise cut the path in two.
            points.push_back(decodeMountEscapes(f[4]));
        }
    }
    return points;
}

TanuKernelMemoryFigures TanuMemorySources::readKernelMemoryAndSwap() const
{
    TanuKernelMemoryFigures figures;
    const auto meminfo = readText("/proc/meminfo");
    if (meminfo) {
        figures.physicalTotal = meminfoBytes(*meminfo, "MemTotal").value_or(0);
        // Without MemAvailable the used figure stays 0 rather than being reported as the whole
        // memory.
        if (const auto available = meminfoBytes(*meminfo, "MemAvailable")) {
            figures.physicalUsed =
                std::clamp<std::int64_t>(figures.physicalTotal - *available, 0, figures.physicalTotal);
        }
        figures.compressed = meminfoBytes(*meminfo, "Zswap").value_or(0);
        const auto swapTotal = meminfoBytes(*meminfo, "SwapTotal");
        const auto swapFree = meminfoBytes(*meminfo, "SwapFree");
        // Both values are needed: a missing SwapFree taken as 0 would make the swap look
        // completely used.
        if (swapTotal && swapFree) {
            figures.swapTotal = *swapTotal;
            figures.swapUsed = std::clamp<std::int64_t>(*swapTotal - *swapFree, 0, *swapTotal);
        }
    }
    // Encrypted only when known: every swap device is a dm-crypt mapping. A
    // failed query, a swap file or a plain partition say false.
    if (figures.swapTotal > 0) {
        if (const auto swaps = readText("/proc/swaps")) {
            int devices = 0, encrypted = 0;
            for (auto line : lines(*swaps)) {
                const auto f = fields(line);
                if (f.size() < 2 || f[0] == "Filename") {
                    continue;
                }
                ++devices;
                std::error_code ec;
                fs::path device(decodeMountEscapes(f[0]));
                // A /dev/mapper name is usually a link to a node such as /dev/dm-0, and sysfs
                // lists block devices under that kernel name. If resolving fails, the path's own
                // last part is tried.
                const auto real = fs::canonical(device, ec);
                const std::string name = (ec ? device : real).filename().string();
                const auto uuid = readText(fs::path("/sys/class/block") / name / "dm" / "uuid");
                if (f[1] == "partition" && uuid && uuid->rfind("CRYPT-", 0) == 0) {
                    ++encrypted;
                }
            }
            // One plain device among several is enough for false: two devices with one encrypted
            // compare 1 to 2. The devices > 0 test keeps an empty table from counting as
            // encrypted.
            figures.swapEncrypted = devices > 0 && encrypted == devices;
        }
    }
    if (const auto psi = readText("/proc/pressure/memory")) {
        figures.pressureLevel = pressureLevelFromPsi(*psi);
    }
    return figures;
}

TanuSparseDiskScan TanuMemorySources::detectMountedRodaZAZSparseDisks() const
{
    std::vector<fs::path> poolFolders{cachesDirectory / "RodaZAZ" / "Pools"};
    if (const auto config = readText(applicationSupportDirectory / "RodaZAZ" / "config.json")) {
        try {
            // An exception raised here is swallowed, so a malformed config leaves just the default
            // pool folder to search.
            const auto json = platform::Json::parse(*config);
            if (const std::string* custom = json.isObject() ? json.stringMember("customPoolDirectory") : nullptr) {
                if (auto path = platform::unicode::trimmed(*custom); !path.empty()) {
                    poolFolders.emplace_back(path);
                }
            }
        } catch (const std::exception&) {
        }
    }
    const auto mountinfo = readText("/proc/self/mountinfo");
    // An unreadable mount table becomes an empty one, so no image is reported as mounted.
    const auto mounted = mountPoints(mountinfo.value_or(""));
    const std::set<std::string> mountedSet(mounted.begin(), mounted.end());

    TanuSparseDiskScan scan;
    std::set<std::string> seen;
    for (const auto& folder : poolFolders) {
        const auto entries = listFolder(folder);
        if (!entries) {
            continue;
        }
        for (const auto& entry : *entries) {
            if (lowerExtension(entry) != "sparsebundle") {
                continue;
            }
            const std::string name = entry.substr(0, entry.rfind('.'));
            // The same name in both pool folders is counted once. Skipping the second is enough
            // because the mount lookup below depends on the name alone.
            if (!seen.insert(name).second) {
                continue;
            }
            std::optional<fs::path> volume;
            // The first root in mountRoots order that holds the name wins, so a volume is measured
            // at one place even if the name is mounted under several roots.
            for (const auto& root : mountRoots) {
                if (mountedSet.count((root / name).string())) {
                    volume = root / name;
                    break;
                }
            }
            if (!volume) {
                continue;
            }
            const auto capacity = volumeCapacity(*volume);
            // Tested before anything is added, so count, the totals and names always describe the
            // same disks.
            if (!capacity || capacity->totalBytes < 1) {
                continue;
            }
            scan.count += 1;
            scan.capacityBytes = telemetry::saturatingAdd(scan.capacityBytes, capacity->totalBytes);
            // A volume of 1000 bytes with 400 available adds 600. An available figure above the
            // total adds 0 instead of lowering the sum.
            scan.usedBytes = telemetry::saturatingAdd(
                scan.usedBytes, std::max<std::int64_t>(0, capacity->totalBytes - capacity->availableBytes));
            scan.names.push_back(name);
        }
    }
    return scan;
}

TanuMemorySources TanuMemorySources::system()
{
    TanuMemorySources sources;
    // The readers report failure as an empty optional, so the methods above need no exception
    // handling around them.
    sources.readText = [](const fs::path& path) -> std::optional<std::string> {
        try {
            return platform::readTextFile(path);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    sources.listFolder = [](const fs::path& folder) -> std::optional<std::vector<std::string>> {
        std::error_code ec;
        fs::directory_iterator it(folder, ec);
        if (ec) {
            return std::nullopt;
        }
        std::vector<std::string> names;
        for (const auto& entry : it) {
            auto name = entry.path().filename().string();
            if (!name.empty() && name[0] != '.') {
                names.push_back(std::move(name));
            }
        }
        // Directory order is unspecified; sorting makes the order of the scan's names repeatable.
        std::sort(names.begin(), names.end());
        return names;
    };
    sources.volumeCapacity = [](const fs::path& volume) -> std::optional<TanuVolumeCapacity> {
        struct statvfs info {};
        if (::statvfs(volume.c_str(), &info) != 0) {
            return std::nullopt;
        }
        // statvfs counts blocks in f_frsize units; f_bsize steps in when that is 0. With a
        // 4096-byte unit, 1000 blocks are 4096000 bytes.
        const auto unit = static_cast<std::int64_t>(info.f_frsize ? info.f_frsize : info.f_bsize);
        // f_bavail leaves out blocks reserved for privileged users, so these later count as used.
        return TanuVolumeCapacity{saturatingTimes(static_cast<std::int64_t>(info.f_blocks), unit),
                                  saturatingTimes(static_cast<std::int64_t>(info.f_bavail), unit)};
    };
    std::string user;
    // getpwuid returns storage that a later call may overwrite, so the name is copied at once.
    // USER is consulted if the account lookup gives no name.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name != nullptr) {
        user = entry->pw_name;
    } else if (const char* name = std::getenv("USER")) {
        user = name;
    }
    // With an empty name the per-user roots would collapse to their parent folders, so they are
    // left out.
    if (!user.empty()) {
        sources.mountRoots.push_back(fs::path("/run/media") / user);
        sources.mountRoots.push_back(fs::path("/media") / user);
    }
    sources.mountRoots.emplace_back("/media");
    sources.mountRoots.emplace_back("/mnt");
    sources.cachesDirectory = platform::paths::cachesDirectory();
    sources.applicationSupportDirectory = platform::paths::applicationSupportDirectory();
    return sources;
}

} // namespace tanu::kit
