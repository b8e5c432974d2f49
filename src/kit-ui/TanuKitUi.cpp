#include "kit-ui/TanuKitUi.h"

#include "kit-ui/Account/TanuCreditsAccountStore.h"
#include "kit-ui/TanuKitPlugin.h"
#include "kit-ui/Utilities/TanuQtMainExecutor.h"
#include "kit/Cloud/AI/TanuAIBillingSink.h"
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

// The module is linked statically: this reference keeps its plugin (types,
// QML files, image providers) in every program that starts the module.
Q_IMPORT_QML_PLUGIN(TanuKitPlugin)

namespace tanu::kit::ui {

void TanuKitUi::initializeProcess()
{
    TanuQtMainExecutor::install();
    // Balances that come with AI answers, and the browser sign-in's request
    // to synchronise, reach the shared account store on the main thread.
    TanuAIBillingSink::install([](const TanuAIBillingBalance& balance) {
        TanuCreditsAccountStore::shared().applyLiveBillingBalance(balance.availableUSD, balance.creditsAvailable);
    });
    TanuCreditsAccountManager::setSharedStoreRefresher([] { TanuCreditsAccountStore::shared().refresh(); });
}

void TanuKitUi::initialize(QQmlEngine& engine)
{
    initializeProcess();
    // The module's qmldir and QML files live below this resource folder.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    TanuKitPlugin::addImageProviders(engine);
}

} // namespace tanu::kit::ui
