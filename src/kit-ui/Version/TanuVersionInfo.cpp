/*
 * Reads the bundle's version once at construction, which is why the properties can be constant.
 * The badge text is built from the caller's strings instead, so it can also describe a version
 * other than the running one.
 */
#include "kit-ui/Version/TanuVersionInfo.h"

#include "kit/Utilities/TanuAppVersion.h"
#include "platform/bundle/Bundle.h"

namespace tanu::kit::ui {

TanuVersionInfo::TanuVersionInfo(QObject* parent) : QObject(parent)
{
    const auto version = TanuAppVersion::current(platform::Bundle::main(), "1.0.0", "100");
    shortVersion_ = QString::fromStdString(version.shortVersion);
    buildNumber_ = QString::fromStdString(version.buildNumber);
}

QString TanuVersionInfo::badgeText(const QString& shortVersion, const QString& buildNumber, bool showBuild)
{
    const TanuAppVersion version{shortVersion.toStdString(), buildNumber.toStdString()};
    return QString::fromStdString(showBuild ? version.detailedDisplay() : version.tag());
}

} // namespace tanu::kit::ui
