#include "app/AppOptions.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    Grimhalde::GameApp::MarkProcessStart();
    Grimhalde::AppOptions options;
    const Grimhalde::CommandLineResult parsed = Grimhalde::ParseCommandLine(argc, argv, options);
    if (!parsed.Run) {
        return parsed.ExitCode;
    }
    Grimhalde::GameApp app(std::move(options));
    return app.Run();
}
