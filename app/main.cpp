#include "app/GameApp.h"
#include "framework/CommandLine.h"

#include <memory>

int main(int argc, char** argv)
{
    Sexy::SetCommandLine(argc, argv);
    auto app = std::make_unique<Sexy::GameApp>();
    app->InitApp();
    app->RunMainLoop();
    const bool failed = app->loadFailed;
    app.reset();
    return failed ? 1 : 0;
}
