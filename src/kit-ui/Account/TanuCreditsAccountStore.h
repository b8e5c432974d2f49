#pragma once

#include "kit/Cloud/Account/TanuAppBudgetStatus.h"
#include "kit/Cloud/Account/TanuBudgetWarning.h"
#include "kit/Cloud/Account/TanuCreditAccountProfile.h"
#include "kit/Cloud/Account/TanuCreditsHealthStatus.h"
#include "kit/Cloud/Account/TanuDeviceSignInStart.h"
#include "kit/Cloud/Account/TanuDistributionChannel.h"
#include "kit/Cloud/Account/TanuGatewayAIProvider.h"
#include "kit/Localization/TanuLanguage.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace tanu::kit {
class TanuCreditsAccountManager;
}

namespace tanu::kit::ui {

// The program's one observable account state: whether the account is
// connected, its profile and wallet, the gateway's AI providers, the
// progress of refreshes, sign-ins and budget changes, the connect link or
// device code of a running sign-in, the last synchronisation and the last
// error. It drives the account manager on worker threads and publishes what
// comes back on the main thread; every member is used on the main thread.
//
// A refresh, and a budget change, runs once at a time: a second request of
// the view returns at once. Sign-ins, a pasted token and a budget change
// queue one more refresh when one is running, so what they stored is
// always read. At most one sign-in runs; starting one, cancelling, pasting a
// token or signing out ends the running one, and an ended sign-in never
// touches the state of a newer one.
class TanuCreditsAccountStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY changed)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY changed)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY changed)
    Q_PROPERTY(bool isSigningIn READ isSigningIn NOTIFY changed)
    Q_PROPERTY(bool isSavingBudget READ isSavingBudget NOTIFY changed)
    Q_PROPERTY(QString pendingConnectURL READ pendingConnectURLText NOTIFY changed)
    Q_PROPERTY(bool hasPendingDeviceSignIn READ hasPendingDeviceSignIn NOTIFY changed)
    Q_PROPERTY(QString pendingDeviceUserCode READ pendingDeviceUserCode NOTIFY changed)
    Q_PROPERTY(QString pendingDeviceVerificationURI READ pendingDeviceVerificationURI NOTIFY changed)
    Q_PROPERTY(QDateTime lastSyncedAt READ lastSyncedAtTime NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY changed)
    Q_PROPERTY(int healthStatus READ healthStatusValue NOTIFY changed)
    Q_PROPERTY(bool hasWarningOrAlert READ hasWarningOrAlert NOTIFY changed)
    Q_PROPERTY(bool allowsExternalPortalLinks READ allowsExternalPortalLinks NOTIFY changed)
    Q_PROPERTY(QString currentAppName READ currentAppNameText NOTIFY changed)

  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Sleeps on a worker thread; false when the stop token ended it early.
    using Sleeper = std::function<bool(std::chrono::milliseconds, std::stop_token)>;
    using UrlOpener = std::function<void(const std::string&)>;

    struct Environment {
        Clock now;
        Sleeper sleep;
        UrlOpener openUrl;
        // The running program's name; the feedback service's resolution by default.
        std::function<std::string()> programName;
    };
    static Environment systemEnvironment();

    explicit TanuCreditsAccountStore(std::shared_ptr<TanuCreditsAccountManager> manager,
                                     Environment environment = systemEnvironment(), QObject* parent = nullptr);
    // Over the shared manager (QML creates stores this way for previews).
    explicit TanuCreditsAccountStore(QObject* parent = nullptr);
    ~TanuCreditsAccountStore() override;

    // Over the shared manager; lives for the whole process.
    static TanuCreditsAccountStore& shared();

    bool isSignedIn() const { return isSignedIn_; }
    bool hasProfile() const { return profile_.has_value(); }
    const std::optional<TanuCreditAccountProfile>& profile() const { return profile_; }
    const std::vector<TanuGatewayAIProvider>& activeAIProviders() const { return activeAIProviders_; }
    bool isRefreshing() const { return isRefreshing_; }
    bool isSigningIn() const { return isSigningIn_; }
    bool isSavingBudget() const { return isSavingBudget_; }
    const std::optional<std::string>& pendingConnectURL() const { return pendingConnectURL_; }
    const std::optional<TanuDeviceSignInStart>& pendingDeviceSignIn() const { return pendingDeviceSignIn_; }
    const std::optional<std::chrono::system_clock::time_point>& lastSyncedAt() const { return lastSyncedAt_; }
    const std::optional<std::string>& lastError() const { return lastError_; }

    TanuDistributionChannel distributionChannel() const { return TanuDistributionChannel::current(); }
    bool allowsExternalPortalLinks() const { return distributionChannel() != TanuDistributionChannel::appStore; }
    bool allowsExternalWebBillingLinks() const { return allowsExternalPortalLinks(); }
    std::string currentAppName() const;
    std::optional<TanuAppBudgetStatus> currentAppBudget() const;
    std::vector<TanuBudgetWarning> budgetWarnings() const;
    TanuCreditsHealthStatus healthStatus() const;
    bool hasWarningOrAlert() const;

    using Done = std::function<void(bool)>;

    Q_INVOKABLE void refresh() { refresh({}, false); }
    Q_INVOKABLE void refreshIfStale(double maxAgeSeconds);
    // Both report through `done` (and the budgetChanged signal) whether the
    // gateway took the change; a second call while one runs reports false.
    void saveAppBudget(const std::optional<std::string>& app, std::optional<double> dailyLimitCredits,
                       std::optional<double> monthlyLimitCredits, std::optional<double> lowBalanceThresholdCredits,
                       Done done = {});
    void deleteAppBudget(const std::optional<std::string>& app, Done done = {});
    Q_INVOKABLE void deleteCurrentAppBudget() { deleteAppBudget(std::nullopt); }
    Q_INVOKABLE void startOneClickSignIn();
    Q_INVOKABLE void cancelPendingSignIn();
    Q_INVOKABLE void startDeviceSignIn();
    // Stores a pasted token and refreshes; `done` (and manualTokenSaved)
    // says whether the account is signed in afterwards.
    void saveManualToken(const std::string& token, Done done = {});
    Q_INVOKABLE void saveManualToken(const QString& token) { saveManualToken(token.toStdString()); }
    void openBudgetsPage(TanuLanguage language);
    void openTopUpPage(TanuLanguage language);
    Q_INVOKABLE void signOut();
    // A balance reported with an AI answer; taken only while signed in with
    // a profile (a late answer never signs the account in again).
    void applyLiveBillingBalance(std::optional<double> availableUSD, std::optional<double> creditsAvailable);

    // Sample state for the picture command: signedIn, profile (the gateway's
    // JSON text), refreshing, signingIn, savingBudget, lastError,
    // pendingConnectURL, deviceUserCode. The store then makes no requests.
    Q_INVOKABLE void preview(const QVariantMap& state);

    // Views and tests: the publishing helpers.
    QString pendingConnectURLText() const;
    bool hasPendingDeviceSignIn() const { return pendingDeviceSignIn_.has_value(); }
    QString pendingDeviceUserCode() const;
    QString pendingDeviceVerificationURI() const;
    QDateTime lastSyncedAtTime() const;
    QString lastErrorText() const;
    int healthStatusValue() const { return static_cast<int>(healthStatus()); }
    QString currentAppNameText() const { return QString::fromStdString(currentAppName()); }

    // The deadline and interval of a device sign-in: at least 60 s and 3 s.
    static std::chrono::seconds deviceDeadline(std::int64_t expiresIn);
    static std::chrono::seconds devicePollInterval(std::int64_t interval);
    // After slow_down: 3 s longer, at most 20 s.
    static std::chrono::seconds slowedDown(std::chrono::seconds interval);

  signals:
    void changed();
    void budgetChanged(bool ok);
    void manualTokenSaved(bool signedIn);

  private:
    struct SignIn;
    struct Failure;

    void refresh(Done done, bool queueIfBusy);
    void finishRefresh();
    void changeBudget(std::function<void()> call, Done done);
    std::uint64_t beginSignIn();
    void endSignIn(std::uint64_t generation);
    bool isCurrentSignIn(std::uint64_t generation) const;
    void reportSignInFailure(std::uint64_t generation, const Failure& failure);
    void runDeviceSignIn(std::uint64_t generation, std::stop_token stop);
    std::string portalBase() const;
    void openServerAddress(const std::string& address);
    // Runs `work` on a worker; `then` later on the main thread while the store exists.
    void onWorker(std::function<std::function<void()>()> work);
    void post(std::function<void()> onMain);
    void publish() { emit changed(); }

    std::shared_ptr<TanuCreditsAccountManager> manager_;
    Environment env_;

    bool isSignedIn_ = false;
    std::optional<TanuCreditAccountProfile> profile_;
    std::vector<TanuGatewayAIProvider> activeAIProviders_;
    bool isRefreshing_ = false;
    bool isSigningIn_ = false;
    bool isSavingBudget_ = false;
    std::optional<std::string> pendingConnectURL_;
    std::optional<TanuDeviceSignInStart> pendingDeviceSignIn_;
    std::optional<std::chrono::system_clock::time_point> lastSyncedAt_;
    std::optional<std::string> lastError_;

    // The running sign-in: its generation and its stop source.
    std::uint64_t signInGeneration_ = 0;
    std::optional<std::stop_source> activeSignIn_;
    // Sign-out makes results of earlier refreshes stale.
    std::uint64_t accountGeneration_ = 0;
    bool refreshQueued_ = false;
    std::vector<Done> refreshWaiters_;
    std::shared_ptr<bool> alive_;
    bool previewOnly_ = false;
};

} // namespace tanu::kit::ui
