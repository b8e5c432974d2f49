/*
 * Converts the two memory records to and from QML maps by two different routes. The summary is
 * copied field by field through the `read` overloads, which touch a field only when its key is
 * present and convert a value of another type as QVariant does. The progress record goes through
 * JSON text and its own `toJson()` and `fromJson()`, so the record's codec decides on names and
 * types, and one value it rejects means no record at all. Nothing is kept between calls.
 */
#include "kit-ui/Memory/TanuMemoryValues.h"

#include "kit/System/LiveStatus/TanuTelemetryCoding.h"
#include "platform/json/Json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace tanu::kit::ui {
namespace {

// QVariant converts rather than rejects: the text "12" is read as 12, while a text that is no
// number gives 0. That 0 replaces the default, unlike an absent key, which leaves it.
void read(const QVariantMap& map, const char* key, std::int64_t& field)
{
    if (auto it = map.find(QLatin1String(key)); it != map.end())
        field = it->toLongLong();
}
void read(const QVariantMap& map, const char* key, bool& field)
{
    if (auto it = map.find(QLatin1String(key)); it != map.end())
        field = it->toBool();
}
void read(const QVariantMap& map, const char* key, std::string& field)
{
    if (auto it = map.find(QLatin1String(key)); it != map.end())
        field = it->toString().toStdString();
}
// A plain string in the map is taken as a list of one name.
void read(const QVariantMap& map, const char* key, std::vector<std::string>& field)
{
    if (auto it = map.find(QLatin1String(key)); it != map.end()) {
        // The map's list replaces the default instead of extending it, so an empty list empties
        // the field.
        field.clear();
        for (const QString& name : it->toStringList())
            field.push_back(name.toStdString());
    }
}

QStringList names(const std::vector<std::string>& list)
{
    QStringList out;
    for (const auto& name : list)
        out << QString::fromStdString(name);
    return out;
}

} // namespace

TanuVirtualMemorySummary TanuMemoryValues::summaryFromMap(const QVariantMap& map)
{
    TanuVirtualMemorySummary s;
    read(map, "physicalTotalBytes", s.physicalTotalBytes);
    read(map, "physicalUsedBytes", s.physicalUsedBytes);
    read(map, "compressedBytes", s.compressedBytes);
    read(map, "swapTotalBytes", s.swapTotalBytes);
    read(map, "swapUsedBytes", s.swapUsedBytes);
    read(map, "swapFileCount", s.swapFileCount);
    read(map, "swapEncrypted", s.swapEncrypted);
    read(map, "pressureLevel", s.pressureLevel);
    read(map, "isRodaZAZRunning", s.isRodaZAZRunning);
    read(map, "activeDiskPoolCount", s.activeDiskPoolCount);
    read(map, "diskPoolVirtualBytes", s.diskPoolVirtualBytes);
    read(map, "diskPoolActualDiskBytes", s.diskPoolActualDiskBytes);
    read(map, "diskPoolNames", s.diskPoolNames);
    read(map, "mountedSparseDiskCount", s.mountedSparseDiskCount);
    read(map, "sparseDiskVirtualBytes", s.sparseDiskVirtualBytes);
    read(map, "sparseDiskActualBytes", s.sparseDiskActualBytes);
    read(map, "sparseDiskNames", s.sparseDiskNames);
    read(map, "mountedRAMDiskCount", s.mountedRAMDiskCount);
    read(map, "ramDiskTotalBytes", s.ramDiskTotalBytes);
    read(map, "ramDiskNames", s.ramDiskNames);
    read(map, "frozenAppCount", s.frozenAppCount);
    read(map, "reclaimedFromFrozenBytes", s.reclaimedFromFrozenBytes);
    // Read by hand because the `read` overloads cover only lists of names. As there, a present key
    // replaces the whole list.
    if (auto it = map.find(QStringLiteral("frozenPIDs")); it != map.end()) {
        s.frozenPIDs.clear();
        for (const QVariant& pid : it->toList())
            s.frozenPIDs.push_back(pid.toInt());
    }
    return s;
}

QVariantMap TanuMemoryValues::toMap(const TanuVirtualMemorySummary& s)
{
    QVariantList pids;
    for (auto pid : s.frozenPIDs)
        pids << pid;
    // The keys must stay equal to those in `summaryFromMap()`, or a field is lost on the way back
    // without any error. The casts are needed where `std::int64_t` is `long`, as on 64-bit Linux:
    // QVariant has a constructor for `long long` but none for `long`, and the call would be
    // ambiguous.
    return {
        {"physicalTotalBytes", qint64(s.physicalTotalBytes)},
        {"physicalUsedBytes", qint64(s.physicalUsedBytes)},
        {"compressedBytes", qint64(s.compressedBytes)},
        {"swapTotalBytes", qint64(s.swapTotalBytes)},
        {"swapUsedBytes", qint64(s.swapUsedBytes)},
        {"swapFileCount", qint64(s.swapFileCount)},
        {"swapEncrypted", s.swapEncrypted},
        {"pressureLevel", QString::fromStdString(s.pressureLevel)},
        {"isRodaZAZRunning", s.isRodaZAZRunning},
        {"activeDiskPoolCount", qint64(s.activeDiskPoolCount)},
        {"diskPoolVirtualBytes", qint64(s.diskPoolVirtualBytes)},
        {"diskPoolActualDiskBytes", qint64(s.diskPoolActualDiskBytes)},
        {"diskPoolNames", names(s.diskPoolNames)},
        {"mountedSparseDiskCount", qint64(s.mountedSparseDiskCount)},
        {"sparseDiskVirtualBytes", qint64(s.sparseDiskVirtualBytes)},
        {"sparseDiskActualBytes", qint64(s.sparseDiskActualBytes)},
        {"sparseDiskNames", names(s.sparseDiskNames)},
        {"mountedRAMDiskCount", qint64(s.mountedRAMDiskCount)},
        {"ramDiskTotalBytes", qint64(s.ramDiskTotalBytes)},
        {"ramDiskNames", names(s.ramDiskNames)},
        {"frozenAppCount", qint64(s.frozenAppCount)},
        {"frozenPIDs", pids},
        {"reclaimedFromFrozenBytes", qint64(s.reclaimedFromFrozenBytes)},
    };
}

std::optional<RodaZAZOffloadLiveProgress> TanuMemoryValues::progressFromMap(const QVariantMap& map)
{
    // The defaults of an empty record, overlaid with the map, then decoded as a file is.
    const RodaZAZOffloadLiveProgress empty({}, false, false, 0, 1, 0, "", "", "", "", 0, 0, {}, "");
    QVariantMap merged = toMap(empty);
    // `insert` replaces the value of a key already there, so the caller's values win over the
    // defaults. A key the record does not have stays in the merged map and reaches the decoder
    // too.
    for (auto it = map.begin(); it != map.end(); ++it)
        merged.insert(it.key(), it.value());
    try {
        // JSON has no NaN or infinity; Qt writes such a number as null, which the decoder then has
        // to judge.
        const auto text = QJsonDocument(QJsonObject::fromVariantMap(merged)).toJson(QJsonDocument::Compact);
        return RodaZAZOffloadLiveProgress::fromJson(platform::Json::parse(text.toStdString()));
    } catch (const std::exception&) {
        // A failed parse and a failed decode end alike, so the caller gets a complete record or
        // none, never one filled halfway.
        return std::nullopt;
    }
}

QVariantMap TanuMemoryValues::toMap(const RodaZAZOffloadLiveProgress& progress)
{
    const auto text = progress.toJson().dump();
    // The way back from the encoder's text, so that QML sees the same keys that
    // `progressFromMap()` overlays.
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object().toVariantMap();
}

} // namespace tanu::kit::ui
