/*
 * Holds the account state that views observe and runs the account manager's calls on worker
 * threads. A public method sets its busy flag, copies what the call needs and hands the work to a
 * worker; the work returns a closure that is queued to the main thread, where members change and
 * changed is emitted. Two counters decide whether a late result still counts: one for the account,
 * raised by sign-out and preview, and one for sign-ins. Successful sign-ins, pasted tokens and
 * budget changes all end in a refresh, and its waiters tell them when the new state has been read.
 */
#include "TanuCreditsAccountStore.h"

#include "kit-ui/Utilities/TanuWorkerPool.h"
#include "kit/Cloud/Account/TanuAccountTokenFile.h"
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"
#include "kit/Cloud/Account/TanuCreditsError.h"
#include "kit/Localization/TanuText.h"
#include "platform/http/HttpError.h"
#include "platform/unicode/Unicode.h"
#include "platform/url/Url.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace tanu::kit::ui {

namespace {

using std::chrono::seconds;

// Queues a closure to the application object's thread. The liveness check happens there, just
// before the call, and not when posting: a store destroyed in between has dropped its last
// reference to the flag, so the closure and its captured this are never used.
void postMain(std::weak_ptr<bool> alive, std::function<void()> onMain)
{
    auto* app = QCoreApplication::instance();
    // Without an application object there is no event loop to deliver to, so the closure is
    // dropped.
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [alive = std::move(alive), onMain = std::move(onMain)] {
            if (alive.lock())
                onMain();
        },
        Qt::QueuedConnection);
}

// NaN and infinities become "no value", so callers have only one kind of absence to test for.
std::optional<double> finiteOrNone(std::optional<double> v)
{
    if (v && !std::isfinite(*v))
        return std::nullopt;
    return v;
}

} // namespace

// Why a worker's call failed, described on the main thread in the language of that moment.
struct TanuCreditsAccountStore::Failure {
    std::optional<TanuCreditsError> credits;
    std::string other;
    bool cancelled = false;

    // Must be called inside a catch block: it rethrows the exception being handled to sort it by
    // type, and a bare throw with nothing in flight terminates the program. The result is a plain
    // copy that can travel to the main thread after the handler has ended.
    static Failure current()
    {
        Failure f;
        try {
            throw;
        } catch (const TanuCreditsError& e) {
            // A cancelled sign-in keeps its error as well as the flag; reportSignInFailure looks
            // at the flag first and stays silent.
            if (e.errorCase() == TanuCreditsError::Case::signInCancelled)
                f.cancelled = true;
            f.credits = e;
        } catch (const platform::HttpError& e) {
            f.cancelled = e.kind() == platform::HttpErrorKind::cancelled;
            f.other = e.what();
        } catch (const std::exception& e) {
            f.other = e.what();
        }
        return f;
    }
    // Refresh signs the account out on this case alone; other failures keep the profile that is
    // already there.
    bool isUnauthorized() const { return credits && credits->errorCase() == TanuCreditsError::Case::unauthorized; }
    std::string describe() const { return credits ? credits->localizedDescription() : other; }
};

TanuCreditsAccountStore::Environment TanuCreditsAccountStore::systemEnvironment()
{
    Environment env;
    env.now = [] { return std::chrono::system_clock::now(); };
    // An interruptible sleep: the predicate is constantly false, so the wait ends only by timeout
    // or by a stop request. The return value of wait_for is false in both cases, which is why the
    // stop token is asked instead.
    env.sleep = [](std::chrono::milliseconds duration, std::stop_token stop) {
        std::mutex m;
        std::condition_variable_any cv;
        std::unique_lock lock(m);
        cv.wait_for(lock, stop, duration, [] { return false; });
        return !stop.stop_requested();
    };
    env.openUrl = [](const std::string& url) { QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); };
    env.programName = [] { return TanuCreditsAccountManager::currentAppName(); };
    return env;
}

TanuCreditsAccountStore::TanuCreditsAccountStore(std::shared_ptr<TanuCreditsAccountManager> manager,
                                                 Environment environment, QObject* parent)
    : QObject(parent), manager_(std::move(manager)), env_(std::move(environment)), alive_(std::make_shared<bool>(true))
{
}

// The deleter does nothing because the shared manager is not owned here; the shared_ptr only fits
// it to the constructor's parameter.
TanuCreditsAccountStore::TanuCreditsAccountStore(QObject* parent)
    : TanuCreditsAccountStore(
          std::shared_ptr<TanuCreditsAccountManager>(&TanuCreditsAccountManager::shared(), [](auto*) {}),
          systemEnvironment(), parent)
{
}

// Replaces the visible state with the sample. Keys for optional values that are absent from the
// map reset their member, and absent flags read as false, so a second call leaves nothing of the
// first sample in those fields.
void TanuCreditsAccountStore::preview(const QVariantMap& state)
{
    // Never set back: from here on onWorker and refresh return without doing anything.
    previewOnly_ = true;
    ++accountGeneration_; // whatever was under way is not the sample
    isSignedIn_ = state.value("signedIn").toBool();
    profile_.reset();
    if (state.contains("profile"))
        profile_ =
            TanuCreditAccountProfile::fromJson(platform::Json::parse(state.value("profile").toString().toStdString()));
    isRefreshing_ = state.value("refreshing").toBool();
    isSigningIn_ = state.value("signingIn").toBool();
    isSavingBudget_ = state.value("savingBudget").toBool();
    lastError_.reset();
    if (state.contains("lastError"))
        lastError_ = state.value("lastError").toString().toStdString();
    pendingConnectURL_.reset();
    if (state.contains("pendingConnectURL"))
        pendingConnectURL_ = state.value("pendingConnectURL").toString().toStdString();
    pendingDeviceSignIn_.reset();
    if (state.contains("deviceUserCode")) {
        TanuDeviceSignInStart start;
        start.userCode = state.value("deviceUserCode").toString().toStdString();
        start.verificationURI = std::string(TanuCreditsAccountManager::defaultPortalURL) + "/device";
        pendingDeviceSignIn_ = start;
    }
    lastSyncedAt_ = env_.now();
    publish();
}

TanuCreditsAccountStore::~TanuCreditsAccountStore()
{
    // Wakes a worker that sleeps between polls, so it does not run on until the device deadline.
    // Its closing closure is then dropped by the liveness check.
    if (activeSignIn_)
        activeSignIn_->request_stop();
}

TanuCreditsAccountStore& TanuCreditsAccountStore::shared()
{
    // Allocated once and never deleted, so no destructor runs during static teardown, when the Qt
    // application may already be gone.
    static auto* store = new TanuCreditsAccountStore(
        std::shared_ptr<TanuCreditsAccountManager>(&TanuCreditsAccountManager::shared(), [](auto*) {}));
    return *store;
}

// ---- Derived values --------------------------------------------------------

std::string TanuCreditsAccountStore::currentAppName() const
{
    return currentAppNameOf(profile_, env_.programName());
}

std::optional<TanuAppBudgetStatus> TanuCreditsAccountStore::currentAppBudget() const
{
    return currentAppBudgetOf(profile_, env_.programName());
}

std::vector<TanuBudgetWarning> TanuCreditsAccountStore::budgetWarnings() const
{
    if (!profile_ || !profile_->budgetWarnings)
        return {};
    return *profile_->budgetWarnings;
}

TanuCreditsHealthStatus TanuCreditsAccountStore::healthStatus() const
{
    return creditsHealthStatus(isSignedIn_, profile_, currentAppBudget());
}

bool TanuCreditsAccountStore::hasWarningOrAlert() const
{
    auto status = healthStatus();
    return status == TanuCreditsHealthStatus::warning || status == TanuCreditsHealthStatus::critical;
}

QString TanuCreditsAccountStore::pendingConnectURLText() const
{
    return pendingConnectURL_ ? QString::fromStdString(*pendingConnectURL_) : QString();
}

QString TanuCreditsAccountStore::pendingDeviceUserCode() const
{
    return pendingDeviceSignIn_ ? QString::fromStdString(pendingDeviceSignIn_->userCode) : QString();
}

QString TanuCreditsAccountStore::pendingDeviceVerificationURI() const
{
    return pendingDeviceSignIn_ ? QString::fromStdString(pendingDeviceSignIn_->verificationURI) : QString();
}

QDateTime TanuCreditsAccountStore::lastSyncedAtTime() const
{
    if (!lastSyncedAt_)
        return {};
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(lastSyncedAt_->time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms);
}

QString TanuCreditsAccountStore::lastErrorText() const
{
    return lastError_ ? QString::fromStdString(*lastError_) : QString();
}

// ---- Workers ---------------------------------------------------------------

void TanuCreditsAccountStore::post(std::function<void()> onMain)
{
    postMain(alive_, std::move(onMain));
}

// Runs work on the pool, then queues the closure it returns; an empty closure means there is
// nothing to do afterwards. The work itself runs even if the store is destroyed meanwhile, so it
// must use captured copies and leave members to the returned closure.
void TanuCreditsAccountStore::onWorker(std::function<std::function<void()>()> work)
{
    if (previewOnly_)
        return; // a picture's sample state talks to nobody
    std::weak_ptr<bool> alive = alive_;
    tanuWorkerPool().start([alive, work = std::move(work)] {
        auto then = work();
        if (then)
            postMain(alive, std::move(then));
    });
}

// ---- Refresh ---------------------------------------------------------------

void TanuCreditsAccountStore::refresh(Done done, bool queueIfBusy)
{
    if (previewOnly_)
        return;
    if (isRefreshing_) {
        if (queueIfBusy) {
            refreshQueued_ = true;
            if (done)
                refreshWaiters_.push_back(std::move(done));
        }
        return;
    }
    isRefreshing_ = true;
    if (done)
        refreshWaiters_.push_back(std::move(done));
    publish();
    // Remembered so that results can be matched to the account they were asked for. If this is 4
    // and a sign-out raises the counter to 5, the profile that arrives for 4 is discarded.
    const auto generation = accountGeneration_;
    auto manager = manager_;
    std::weak_ptr<bool> alive = alive_;
    onWorker([this, manager, generation, alive]() -> std::function<void()> {
        // Reads a member, so it is only called in the closures that run on the main thread, not in
        // the worker body.
        auto current = [this, generation] { return generation == accountGeneration_; };
        // No stored token is a normal signed-out result, not an error: it counts as a
        // synchronisation and clears the last error.
        if (!manager->savedToken()) {
            return [this, current] {
                if (current()) {
                    isSignedIn_ = false;
                    profile_.reset();
                    activeAIProviders_.clear();
                    lastSyncedAt_ = env_.now();
                    lastError_.reset();
                }
                // Called even when the result is stale; otherwise isRefreshing_ would stay set and
                // the waiters would never hear back.
                finishRefresh();
            };
        }
        try {
            auto profile = manager->fetchProfile();
            // The profile is shown at once, without waiting for the provider list. Both closures
            // are queued from this thread to the same object, and Qt keeps that order, so the
            // profile is in place before finishRefresh calls the waiters.
            postMain(alive, [this, current, profile] {
                if (!current())
                    return;
                profile_ = profile;
                isSignedIn_ = true;
                lastSyncedAt_ = env_.now();
                lastError_.reset();
                publish();
            });
        } catch (...) {
            auto failure = Failure::current();
            return [this, current, failure] {
                if (current()) {
                    // Only a rejected token signs the account out. After a network failure the old
                    // profile and sign-in state stay, and lastSyncedAt_ is not moved, so
                    // refreshIfStale still judges by the last success.
                    if (failure.isUnauthorized()) {
                        isSignedIn_ = false;
                        profile_.reset();
                    }
                    lastError_ = failure.describe();
                }
                finishRefresh();
            };
        }
        try {
            auto providers = manager->fetchAvailableAIProviders().providers;
            return [this, current, providers] {
                if (current())
                    activeAIProviders_ = providers;
                finishRefresh();
            };
        } catch (...) {
            // The model list is optional: the last one stays.
            return [this] { finishRefresh(); };
        }
    });
}

// Ends one refresh on the main thread. If another was queued, it starts that one and keeps the
// waiters, because what they wait for may have been stored after the finished refresh had read the
// account.
void TanuCreditsAccountStore::finishRefresh()
{
    isRefreshing_ = false;
    if (refreshQueued_) {
        // Cleared before the restart, so that only requests made during the new refresh can queue
        // yet another.
        refreshQueued_ = false;
        refresh({}, false);
        return;
    }
    // The list is moved out before the calls because a waiter may start a refresh, which appends
    // to refreshWaiters_ while this loop runs.
    auto waiters = std::move(refreshWaiters_);
    refreshWaiters_.clear();
    publish();
    // Waiters learn whether the account is signed in, not whether the refresh succeeded: a network
    // failure on a connected account still reports true.
    for (auto& waiter : waiters)
        waiter(isSignedIn_);
}

// Refreshes when the last synchronisation is missing or old enough. With a maximum of 60, an age
// of 75 s refreshes, while 20 s only leads to the cheaper token check below.
void TanuCreditsAccountStore::refreshIfStale(double maxAgeSeconds)
{
    if (isRefreshing_)
        return;
    if (!lastSyncedAt_ || std::chrono::duration<double>(env_.now() - *lastSyncedAt_).count() >= maxAgeSeconds) {
        refresh();
        return;
    }
    auto manager = manager_;
    onWorker([this, manager]() -> std::function<void()> {
        // Even with recent data, a token may have been stored or removed since. The worker only
        // looks whether one exists; a mismatch with isSignedIn_ triggers the full refresh.
        const bool hasToken = manager->savedToken().has_value();
        return [this, hasToken] {
            // Asked again because a refresh may have begun while the worker was looking.
            if (!isRefreshing_ && hasToken != isSignedIn_)
                refresh();
        };
    });
}

// ---- Budgets ---------------------------------------------------------------

void TanuCreditsAccountStore::changeBudget(std::function<void()> call, Done done)
{
    auto report = [this, done](bool ok) {
        if (done)
            done(ok);
        emit budgetChanged(ok);
    };
    // The refused call leaves the flag and the error alone, since they belong to the change that
    // is running.
    if (isSavingBudget_) {
        report(false);
        return;
    }
    isSavingBudget_ = true;
    publish();
    onWorker([this, call = std::move(call), report]() -> std::function<void()> {
        try {
            call();
        } catch (...) {
            auto failure = Failure::current();
            return [this, failure, report] {
                // A failed change does not refresh; the profile keeps the caps it had.
                lastError_ = failure.describe();
                isSavingBudget_ = false;
                publish();
                report(false);
            };
        }
        return [this, report] {
            lastError_.reset();
            publish();
            // The flag stays set until the refresh ends, so views do not go idle with the old caps
            // on display. It has to queue: a refresh already running may have read the budget
            // before the change.
            refresh(
                [this, report](bool) {
                    // The refresh's own result is ignored on purpose: the gateway has accepted the
                    // change, so true is reported even if reading it back failed.
                    isSavingBudget_ = false;
                    publish();
                    report(true);
                },
                true);
        };
    });
}

namespace {
// An app name that is missing or blank after trimming means the fallback, which both callers set
// to the current program.
std::string budgetApp(const std::optional<std::string>& app, const std::string& fallback)
{
    auto name = app ? platform::unicode::trimmed(*app) : std::string();
    return name.empty() ? fallback : name;
}
} // namespace

void TanuCreditsAccountStore::saveAppBudget(const std::optional<std::string>& app,
                                            std::optional<double> dailyLimitCredits,
                                            std::optional<double> monthlyLimitCredits,
                                            std::optional<double> lowBalanceThresholdCredits, Done done)
{
    auto manager = manager_;
    // Resolved here, on the main thread, because currentAppName reads the profile; the worker gets
    // only the finished string.
    auto name = budgetApp(app, currentAppName());
    changeBudget(
        [=] { manager->saveAppBudget(name, dailyLimitCredits, monthlyLimitCredits, lowBalanceThresholdCredits); },
        std::move(done));
}

void TanuCreditsAccountStore::deleteAppBudget(const std::optional<std::string>& app, Done done)
{
    auto manager = manager_;
    auto name = budgetApp(app, currentAppName());
    changeBudget([=] { manager->deleteAppBudget(name); }, std::move(done));
}

// ---- Sign-in ---------------------------------------------------------------

std::uint64_t TanuCreditsAccountStore::beginSignIn()
{
    cancelPendingSignIn();
    activeSignIn_.emplace();
    isSigningIn_ = true;
    lastError_.reset();
    publish();
    return signInGeneration_;
}

// Both tests are needed. The generation rejects an older sign-in; the stop source rejects one that
// has already ended, because endSignIn does not raise the counter.
bool TanuCreditsAccountStore::isCurrentSignIn(std::uint64_t generation) const
{
    return activeSignIn_ && generation == signInGeneration_;
}

void TanuCreditsAccountStore::endSignIn(std::uint64_t generation)
{
    if (!isCurrentSignIn(generation))
        return;
    isSigningIn_ = false;
    pendingConnectURL_.reset();
    pendingDeviceSignIn_.reset();
    activeSignIn_.reset();
    publish();
}

// Call it before endSignIn, which clears the stop source and would make this sign-in count as no
// longer current. It does not publish; the endSignIn that follows does.
void TanuCreditsAccountStore::reportSignInFailure(std::uint64_t generation, const Failure& failure)
{
    if (!isCurrentSignIn(generation) || failure.cancelled)
        return;
    lastError_ = failure.describe();
}

// Also used when nothing is running: the generation rises and the pending link and code are
// cleared either way.
void TanuCreditsAccountStore::cancelPendingSignIn()
{
    if (activeSignIn_) {
        // Tokens already handed to the worker share the stop state, so they see the request even
        // after the source is reset.
        activeSignIn_->request_stop();
        activeSignIn_.reset();
    }
    // Whatever the ended sign-in still reports belongs to an older generation.
    ++signInGeneration_;
    isSigningIn_ = false;
    pendingConnectURL_.reset();
    pendingDeviceSignIn_.reset();
    publish();
}

std::string TanuCreditsAccountStore::portalBase() const
{
    return TanuCreditsAccountManager::openablePortalAddress(profile_ ? profile_->portalUrl
                                                                     : TanuCreditsAccountManager::defaultPortalURL);
}

void TanuCreditsAccountStore::openServerAddress(const std::string& address)
{
    // An environment may leave the opener empty; then no page is opened.
    if (env_.openUrl)
        env_.openUrl(TanuCreditsAccountManager::openablePortalAddress(address));
}

// The manager reports the connect link through a callback while its call is still running on the
// worker. The link is stored for the view and opened on the main thread, and only if this sign-in
// is still the current one.
void TanuCreditsAccountStore::startOneClickSignIn()
{
    const auto generation = beginSignIn();
    const auto portal = portalBase();
    // Taken on the main thread, since activeSignIn_ may be reset or replaced while the worker
    // runs.
    const auto stop = activeSignIn_->get_token();
    auto manager = manager_;
    std::weak_ptr<bool> alive = alive_;
    onWorker([this, manager, portal, stop, generation, alive]() -> std::function<void()> {
        try {
            manager->startOneClickSignIn(
                portal, 180, false, false,
                [this, alive, generation](const std::string& url) {
                    postMain(alive, [this, generation, url] {
                        if (!isCurrentSignIn(generation))
                            return;
                        pendingConnectURL_ = url;
                        publish();
                        openServerAddress(url);
                    });
                },
                stop);
        } catch (...) {
            auto failure = Failure::current();
            return [this, generation, failure] {
                reportSignInFailure(generation, failure);
                endSignIn(generation);
            };
        }
        return [this, generation] {
            if (!isCurrentSignIn(generation))
                return;
            // The sign-in ends only when the refresh does, so isSigningIn_ covers the time until
            // the profile is read. endSignIn checks the generation again, which protects a sign-in
            // started meanwhile.
            refresh([this, generation](bool) { endSignIn(generation); }, true);
        };
    });
}

// Keeps a server value within one minute and one day: 30 becomes 60, 900 stays 900, and 200,000
// becomes 86,400.
std::chrono::seconds TanuCreditsAccountStore::deviceDeadline(std::int64_t expiresIn)
{
    return seconds(std::clamp<std::int64_t>(expiresIn, 60, 86'400));
}

// A reply of 0 or 1 becomes 3, so the loop cannot poll without a pause; 5 stays 5.
std::chrono::seconds TanuCreditsAccountStore::devicePollInterval(std::int64_t interval)
{
    return seconds(std::clamp<std::int64_t>(interval, 3, 3'600));
}

// Repeated requests starting at 5 s give 8, 11, 14, 17 and 20, and then stay at 20.
std::chrono::seconds TanuCreditsAccountStore::slowedDown(std::chrono::seconds interval)
{
    return std::min(interval + seconds(3), seconds(20));
}

// Asks for a device code, shows it, then polls on the worker until the gateway decides, the
// deadline passes or a stop is requested. The clock, sleeper and program name are copied or read
// beforehand, so the worker does not touch env_.
void TanuCreditsAccountStore::startDeviceSignIn()
{
    const auto generation = beginSignIn();
    auto stop = activeSignIn_->get_token();
    auto manager = manager_;
    auto clientName = env_.programName();
    auto now = env_.now;
    auto sleep = env_.sleep;
    std::weak_ptr<bool> alive = alive_;
    onWorker([=, this]() -> std::function<void()> {
        enum class Ending { approved, denied, expired };
        // Also the result when the loop runs out of time without an answer.
        Ending ending = Ending::expired;
        try {
            auto start = manager->startDeviceSignIn(clientName, stop);
            postMain(alive, [this, generation, start] {
                if (!isCurrentSignIn(generation))
                    return;
                pendingDeviceSignIn_ = start;
                publish();
                auto web = [](const std::string& a) {
                    auto url = platform::Url::parse(a);
                    return url && url->isWeb();
                };
                // The complete address is preferred when it parses as a web address; otherwise the
                // plain one is opened.
                openServerAddress(web(start.verificationURIComplete) ? start.verificationURIComplete
                                                                     : start.verificationURI);
            });
            const auto deadline = now() + deviceDeadline(start.expiresIn);
            auto interval = devicePollInterval(start.interval);
            bool decided = false;
            // The deadline is tested before the sleep, so the last poll can come after it: with 60
            // s and an interval of 7 s, and ignoring request time, the check passes at 56 and the
            // ninth poll is made at 63.
            while (!decided && now() < deadline) {
                // Sleeping comes first, so even the first poll waits one interval. The stop is
                // checked again after the sleep because a sleeper may report a full sleep although
                // the request arrived just then.
                if (stop.stop_requested() || !sleep(interval, stop) || stop.stop_requested())
                    throw TanuCreditsError::signInCancelled();
                // An exception here leaves the loop and ends the sign-in as a failure; polls are
                // not retried.
                auto result = manager->pollDeviceSignIn(start.deviceCode, stop);
                switch (result.kind) {
                case TanuDevicePollResult::Case::pending:
                    break;
                case TanuDevicePollResult::Case::slowDown:
                    interval = slowedDown(interval);
                    break;
                case TanuDevicePollResult::Case::denied:
                    ending = Ending::denied, decided = true;
                    break;
                case TanuDevicePollResult::Case::expired:
                    ending = Ending::expired, decided = true;
                    break;
                case TanuDevicePollResult::Case::approved:
                    ending = Ending::approved, decided = true;
                    break;
                }
            }
        } catch (...) {
            auto failure = Failure::current();
            return [this, generation, failure] {
                reportSignInFailure(generation, failure);
                endSignIn(generation);
            };
        }
        return [this, generation, ending] {
            if (!isCurrentSignIn(generation))
                return;
            if (ending == Ending::approved) {
                // The code is used up, so it disappears at once, while isSigningIn_ stays set
                // until the refresh has read the account.
                pendingDeviceSignIn_.reset();
                publish();
                refresh([this, generation](bool) { endSignIn(generation); }, true);
                return;
            }
            lastError_ = ending == Ending::denied
                             ? tanuText("Device connection was denied.", "Cihaz bağlantısı reddedildi.")
                             : tanuText("Device approval code expired.", "Onay kodunun süresi doldu.");
            endSignIn(generation);
        };
    });
}

// Blank input is refused before anything else changes, so a running sign-in survives it. Otherwise
// the sign-in is cancelled, the token is stored on a worker and a refresh decides the result.
void TanuCreditsAccountStore::saveManualToken(const std::string& token, Done done)
{
    auto report = [this, done](bool signedIn) {
        if (done)
            done(signedIn);
        emit manualTokenSaved(signedIn);
    };
    // A function and not a ready string, so the text is looked up when the message is set.
    auto pasteValid = [] {
        return tanuText("Please paste a valid Tanuforge token.", "Lütfen geçerli bir Tanuforge jetonu yapıştırın.");
    };
    const auto trimmed = platform::unicode::trimmed(token);
    if (trimmed.empty()) {
        lastError_ = pasteValid();
        publish();
        report(false);
        return;
    }
    cancelPendingSignIn();
    auto manager = manager_;
    onWorker([this, manager, trimmed, report, pasteValid]() -> std::function<void()> {
        const bool saved = manager->saveToken(trimmed);
        // Only picks the message after a failed save: an acceptable token points to storage, any
        // other to the pasted text.
        const bool acceptable = TanuAccountTokenFile::acceptableToken(trimmed).has_value();
        return [this, saved, acceptable, report, pasteValid] {
            if (!saved) {
                lastError_ = acceptable
                                 ? tanuText("The account token could not be saved.", "Hesap jetonu kaydedilemedi.")
                                 : pasteValid();
                publish();
                report(false);
                return;
            }
            // report receives the refresh's signed-in state, so a stored token that the gateway
            // rejects reports false. Queueing matters because a running refresh may still be using
            // the previous token.
            refresh(report, true);
        };
    });
}

// ---- Portal, sign-out, live balance ----------------------------------------

void TanuCreditsAccountStore::openBudgetsPage(TanuLanguage language)
{
    if (distributionChannel() == TanuDistributionChannel::appStore)
        return;
    // Without an address for this page and language nothing is opened.
    if (auto url = TanuCreditsAccountManager::budgetsURL(portalBase(), language))
        openServerAddress(*url);
}

void TanuCreditsAccountStore::openTopUpPage(TanuLanguage language)
{
    if (auto url = TanuCreditsAccountManager::topUpURL(portalBase(), language))
        openServerAddress(*url);
}

// Cancels the sign-in, lets the worker sign the manager out, then clears the state. Until that
// closure runs, views still show the old account.
void TanuCreditsAccountStore::signOut()
{
    cancelPendingSignIn();
    // Outdates the refreshes already running.
    ++accountGeneration_;
    auto manager = manager_;
    onWorker([this, manager]() -> std::function<void()> {
        manager->signOut();
        return [this] {
            // Raised a second time for refreshes begun while the worker was still signing out,
            // which may have read the old token. From 7 the counter goes to 8 and then 9, so
            // results for 7 and for 8 are both dropped.
            ++accountGeneration_;
            isSignedIn_ = false;
            profile_.reset();
            activeAIProviders_.clear();
            lastSyncedAt_ = env_.now();
            lastError_.reset();
            publish();
        };
    });
}

void TanuCreditsAccountStore::applyLiveBillingBalance(std::optional<double> availableUSD,
                                                      std::optional<double> creditsAvailable)
{
    // Each value is filtered on its own: NaN with 12.0 still applies the 12.0, and only a pair
    // with nothing usable is ignored.
    availableUSD = finiteOrNone(availableUSD);
    creditsAvailable = finiteOrNone(creditsAvailable);
    if (!availableUSD && !creditsAvailable)
        return;
    if (!isSignedIn_ || !profile_)
        return;
    profile_ = profile_->updatingBalance(availableUSD, creditsAvailable);
    isSignedIn_ = true;
    // Counts as a synchronisation, so refreshIfStale measures its age from here, although only the
    // balance was updated.
    lastSyncedAt_ = env_.now();
    publish();
}

} // namespace tanu::kit::ui
