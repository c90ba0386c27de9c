#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "engine/services/WebRequest.h"

int main(int argc, char** argv) {
    Grimhalde::GameApp::MarkProcessStart();
    Grimhalde::AppOptions options;
    const Grimhalde::CommandLineResult parsed = Grimhalde::ParseCommandLine(argc, argv, options);
    if (!parsed.Run) {
        return parsed.ExitCode;
    }
    // The connectivity check at start-up needs the HTTP library; it opens meanwhile.
    Engine::WebRequest::PrepareInBackground();
    const int status = Grimhalde::GameApp(std::move(options)).Run();
    Engine::WebRequest::AwaitPreparation();
    return status;
}
