/*
 * Starts the game, runs its loop and turns the outcome, read before the app is destroyed, into
 * exit code 0 or 1.
 */
#include "app/GameApp.h"
#include "framework/CommandLine.h"
#include "services/VersionFile.h"

#include <memory>

int main(int argc, char** argv)
{
    Sexy::SetVersionTextReader([] { return Sexy::ReadVersionText(); });
    Sexy::SetCommandLine(argc, argv);
    auto app = std::make_unique<Sexy::GameApp>();
    app->InitApp();
    app->RunMainLoop();
    const bool failed = app->RunFailed();
    app.reset();
    return failed ? 1 : 0;
}
