/*
 * Runs the demo application and turns a failed run into status 1.
 */
#include "framework/CommandLine.h"
#include "tools/demo/DemoApp.h"

int main(int argc, char** argv)
{
    Sexy::SetCommandLine(argc, argv);
    Sexy::Demo::DemoApp app;
    app.InitApp();
    app.RunMainLoop();
    return app.RunFailed() ? 1 : 0;
}
