// tanu-suite: tries the suite's command bus by hand and from end-to-end tests.
//
//   tanu-suite apps                         the registry: installed, running
//   tanu-suite kinds                        every command kind with its style and target
//   tanu-suite invocation KIND [values]     the sibling tool's argument list, as JSON
//   tanu-suite execute KIND --to APP [values] [--from APP] [--no-launch] [--no-front]
//                                [--cli-dir DIR]... [--timeout SECONDS]
//   tanu-suite send KIND --to APP [values] [--from APP] [--no-launch] [--no-front]
//   tanu-suite enqueue KIND --to APP [values] [--from APP]
//   tanu-suite peek|consume APP [--max-age SECONDS]
//   tanu-suite listen APP [--count N] [--timeout SECONDS]   prints each envelope received
//   tanu-suite own-name APP                 holds APP's bus name until standard input closes
//   tanu-suite launch APP
//   tanu-suite locate NAME
//   tanu-suite run PROGRAM [ARG]... [--timeout SECONDS]     the process runner
//   tanu-suite post-data-changed APP
// values: --pid N --name TEXT --payload TEXT. Mailbox commands take --base DIR
// for a bus on another folder. Exit status 0, or 1 after a failure, 2 for bad usage.

#include "kit/System/Process/TanuBinaryLocator.h"
#include "kit/System/Process/TanuProcessCancellation.h"
#include "kit/System/Process/TanuProcessRunner.h"
#include "kit/System/Suite/TanuSuiteCLIBridge.h"
#include "kit/System/Suite/TanuSuiteCommandBus.h"
#include "platform/json/Json.h"
#include "platform/notify/SessionBus.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fmt/format.h>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace tanu::kit;
using tanu::platform::Json;

namespace {

// Parses the whole command line into one Options record, then compares the command word with each
// branch in turn until one runs and returns the exit status. The small lambdas in main build the
// bus, the first operand and the envelope on demand, so a missing operand matters only to a
// command that asks for it. Answers go to standard output and complaints to standard error, which
// lets a test read the first without filtering.
struct Options {
    std::vector<std::string> positional;
    // Left empty when the option is absent, so a process ID of 0 given on purpose stays distinct
    // from none.
    std::optional<std::int32_t> pid;
    std::optional<std::string> name, payload, base;
    std::optional<TanuSuiteApp> from, to;
    bool launch = true, front = true;
    std::vector<std::filesystem::path> cliDirs;
    // In seconds. The timeout serves execute, run and listen; the maximum age serves peek and
    // consume.
    double timeout = 45, maxAge = 25;
    int count = 1;
};

// Ends the process on the spot, so callers need no return value after it. Destructors of local
// objects do not run.
[[noreturn]] void usage(const std::string& message)
{
    std::cerr << "tanu-suite: " << message << "\n";
    std::exit(2);
}

TanuSuiteApp appNamed(const std::string& text)
{
    if (auto app = TanuSuiteApp::fromRawValue(text))
        return *app;
    usage("unknown application " + text);
}

TanuSuiteCommandKind kindNamed(const std::string& text)
{
    if (auto kind = TanuSuiteCommandKind::fromRawValue(text))
        return *kind;
    usage("unknown command kind " + text);
}

// Reading starts at index 2, after the program and the command word. An argument that matches no
// option is kept as an operand, in order, so "run ls -l --timeout 5" yields the operands "ls" and
// "-l" and a timeout of 5. The tool's own option names are taken out wherever they stand, even
// among the arguments meant for the program being run.
Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // Advances the loop's own index, so the value is not read again as an argument. It is
        // taken as it stands: "--name --pid" sets the name to "--pid".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--pid")
            options.pid = std::stoi(value());
        else if (arg == "--name")
            options.name = value();
        else if (arg == "--payload")
            options.payload = value();
        else if (arg == "--base")
            options.base = value();
        else if (arg == "--from")
            options.from = appNamed(value());
        else if (arg == "--to")
            options.to = appNamed(value());
        else if (arg == "--cli-dir")
            options.cliDirs.emplace_back(value());
        else if (arg == "--timeout")
            options.timeout = std::stod(value());
        else if (arg == "--max-age")
            options.maxAge = std::stod(value());
        else if (arg == "--count")
            options.count = std::stoi(value());
        else if (arg == "--no-launch")
            options.launch = false;
        else if (arg == "--no-front")
            options.front = false;
        else
            options.positional.push_back(arg);
    }
    return options;
}

Json resultJson(const TanuSuiteCommandResult& result)
{
    Json json = Json::object();
    json.set("succeeded", result.succeeded);
    json.set("exitCode", result.exitCode);
    json.set("stdout", result.stdoutText);
    json.set("stderr", result.stderrText);
    // Indexed by the numeric value of the route, so the order here must match the enumerators of
    // Route, and a new route needs an entry in the same place.
    static const char* routes[] = {"cli", "liveDaemonSilentIPC", "guiLaunch", "unavailable"};
    json.set("transport", routes[static_cast<int>(result.transport.route)]);
    if (result.transport.route == TanuSuiteCommandTransport::Route::cli)
        json.set("binaryName", result.transport.binaryName);
    json.set("summary", result.summary);
    return json;
}

void print(const Json& json)
{
    // The flush at the end of the line matters to a reader on a pipe, which gets each envelope
    // while listen is still waiting.
    std::cout << json.dump() << std::endl;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        usage("no command; see the comment at the top of tools/suite/main.cpp");
    const std::string command = argv[1];
    Options o = parse(argc, argv);
    // Each call makes a new bus object. Without --base it receives an empty optional rather than
    // an empty path.
    auto bus = [&] {
        return TanuSuiteCommandBus(o.base ? std::optional<std::filesystem::path>(*o.base) : std::nullopt);
    };
    auto first = [&](const char* what) -> const std::string& {
        if (o.positional.empty())
            usage(command + " needs " + what);
        return o.positional.front();
    };
    // The sender falls back to tanuKill and the target to the kind's own target app, so --from and
    // --to only override these. An unknown kind ends the program before an envelope exists.
    auto envelope = [&] {
        auto kind = kindNamed(first("a command kind"));
        return TanuSuiteCommandEnvelope::make(kind, o.from.value_or(TanuSuiteApp::tanuKill),
                                              o.to.value_or(kind.targetApp()), o.pid, o.name, o.payload);
    };

    if (command == "apps") {
        for (auto app : TanuSuiteApp::allCases()) {
            // A missing value is printed as "-", which keeps four tab-separated columns on each
            // line for scripts that split them.
            auto installed = app.installedURL();
            fmt::print("{}\t{}\t{}\t{}\n", app.rawValue(), app.bundleIdentifier(),
                       installed ? installed->string() : "-", app.isRunning() ? "running" : "-");
        }
        return 0;
    }
    if (command == "kinds") {
        for (auto kind : TanuSuiteCommandKind::allCases())
            fmt::print("{}\t{}\t{}\n", kind.rawValue(), rawValue(kind.executionStyle()), kind.targetApp().rawValue());
        return 0;
    }
    if (command == "invocation") {
        auto call = TanuSuiteCLIBridge::invocation(envelope());
        // With no invocation for this envelope, the output is still valid JSON, a plain null, and
        // the status is 1.
        if (!call) {
            print(nullptr);
            return 1;
        }
        Json args = Json::array();
        for (const auto& arg : call->arguments)
            args.push_back(arg);
        print(Json(Json::Object{{"targetApp", call->targetApp.toJson()}, {"arguments", args}}));
        return 0;
    }
    if (command == "execute" || command == "send") {
        auto e = envelope();
        if (command == "send") {
            bool sent = bus().send(e.kind, e.sourceApp, e.targetApp, o.pid, o.name, o.payload, o.launch, o.front);
            print(sent);
            // A tool started by send runs on a thread of its own.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return sent ? 0 : 1;
        }
        auto result = bus().execute(e.kind, e.sourceApp, e.targetApp, o.pid, o.name, o.payload, o.launch, o.front,
                                    o.cliDirs, o.timeout);
        print(resultJson(result));
        return result.succeeded ? 0 : 1;
    }
    if (command == "enqueue") {
        auto e = envelope();
        // The notification is posted only after the envelope has been stored, so a failed write
        // wakes no listener. Status 0 needs both steps to succeed; the envelope is printed either
        // way.
        bool written =
            bus().enqueue(e) && tanu::platform::SessionBus::post(TanuSuiteCommandBus::notificationName(e.targetApp));
        print(e.toJson());
        return written ? 0 : 1;
    }
    if (command == "peek" || command == "consume") {
        auto app = appNamed(first("an application"));
        auto now = std::chrono::system_clock::now();
        auto found = command == "peek" ? bus().peekPendingCommand(app, now, o.maxAge)
                                       : bus().consumePendingCommand(app, now, o.maxAge);
        // Finding nothing prints a JSON value all the same; the status of 1 tells a script that no
        // command was pending.
        print(found ? found->toJson() : Json());
        return found ? 0 : 1;
    }
    if (command == "listen") {
        auto app = appNamed(first("an application"));
        // These three are declared before the listener because its callback refers to them. Locals
        // are destroyed in reverse order, so the lock is released first, then the listener goes,
        // and only then the state it uses.
        std::mutex mutex;
        std::condition_variable done;
        int received = 0;
        auto listener = bus().startListening(app, [&](const TanuSuiteCommandEnvelope& e) {
            std::lock_guard lock(mutex);
            print(e.toJson());
            ++received;
            done.notify_all();
        });
        // Printed once startListening has returned, so a test can wait for this line before it
        // sends. Standard error keeps it out of the envelopes.
        std::cerr << "listening" << std::endl;
        std::unique_lock lock(mutex);
        // Waiting releases the mutex so that the callback can get in. The count is tested before
        // the first sleep, so envelopes that arrived earlier are not missed. With --count 2, the
        // first envelope wakes the wait, 1 is too few, and it sleeps again for the time left.
        done.wait_for(lock, std::chrono::duration<double>(o.timeout), [&] { return received >= o.count; });
        return received >= o.count ? 0 : 1;
    }
    if (command == "own-name") {
        auto app = appNamed(first("an application"));
        // The returned owner must stay in scope, as it stands for the held name; the loop below
        // keeps it there, discarding input lines until end of file.
        auto owner =
            tanu::platform::SessionBus::ownName(app.bundleIdentifier(), [] { std::cout << "activated" << std::endl; });
        if (!owner)
            return 1;
        std::cout << "owned" << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        return 0;
    }
    if (command == "launch")
        return appNamed(first("an application")).launch() ? 0 : 1;
    if (command == "locate") {
        auto found = TanuBinaryLocator::locate(first("a program name"));
        if (found)
            std::cout << found->string() << "\n";
        return found ? 0 : 1;
    }
    if (command == "run") {
        const std::string program = first("a program");
        // Skipping the first operand is valid here because first() has already ended the program
        // if there were none.
        std::vector<std::string> args(o.positional.begin() + 1, o.positional.end());
        auto result = TanuSuiteCLIBridge::runExecutable(program, args, o.timeout);
        print(resultJson(result));
        return result.succeeded ? 0 : 1;
    }
    if (command == "post-data-changed") {
        TanuSuiteCLIBridge::postDataChanged(appNamed(first("an application")));
        return 0;
    }
    usage("unknown command " + command);
}
