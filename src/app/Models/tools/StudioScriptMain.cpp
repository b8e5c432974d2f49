// tanu-studio-script: runs a script of studio calls against the studio's
// model and prints the state after each step, one JSON object a line.
//
//   tanu-studio-script SCRIPT.json [BASE-FOLDER]
//
// Relative paths in the script are taken from BASE-FOLDER (the script's own
// folder when not given). Exit status 0 when every step ran, 1 when a step
// failed, 2 for a missing or unreadable script.
#include "app/Models/StudioScriptHarness.h"
#include "platform/io/FileIO.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: tanu-studio-script SCRIPT.json [BASE-FOLDER]\n", stderr);
        return 2;
    }
    std::filesystem::path script = argv[1];
    tanu::platform::Json steps;
    try {
        steps = tanu::platform::Json::parse(tanu::platform::readTextFile(script));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tanu-studio-script: %s\n", e.what());
        return 2;
    }
    std::filesystem::path base = argc > 2 ? std::filesystem::path(argv[2]) : script.parent_path();
    tanu::studio::StudioScriptHarness harness(base);
    bool ok = harness.run(steps, [](const tanu::platform::Json& line) {
        std::string text = line.dump() + "\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    });
    return ok ? 0 : 1;
}
