// The shell sample as a program: runs in a real window (or headless), reacts to
// clicks on its button, quits on the window's close request.
//
//   SampleApp [--log FILE] [--frame FILE.png] [--quit-on-notify] [--controls] [--script FILE] [-- game options]
//
// --log writes what the widgets received, --frame the final frame as PNG;
// --controls opens a question dialog over an edit field at the start;
// --quit-on-notify ends the run when a second instance reports itself; a script
// holds lines "update move|press|release x y", "update key c" or "update close".
// Everything after "--" is the game's own command line (-record, -play, -demofile=...).
#include "engine/graphics/imagefile/PngCodec.h"
#include "platform/ShellCommandLine.h"
#include "tests/engine/app/SampleApp.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

bool ReadScript(char const* fileName, std::vector<SampleApp::ScriptStep>& script)
{
    std::ifstream file(fileName);
    if (!file)
        return false;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        SampleApp::ScriptStep step;
        std::string kind;
        if (!(words >> step.m_Update >> kind))
            continue;
        using Kind = SampleApp::ScriptStep::Kind;
        if (kind == "key") {
            char c = 0;
            words >> c;
            step.m_Kind = Kind::Key;
            step.m_X = c;
        } else if (kind == "close") {
            step.m_Kind = Kind::Close;
        } else {
            step.m_Kind = kind == "press" ? Kind::Press : kind == "release" ? Kind::Release : Kind::Move;
            words >> step.m_X >> step.m_Y;
        }
        script.push_back(step);
    }
    return true;
}

}

int main(int argc, char** argv)
{
    char const* logFile = nullptr;
    char const* frameFile = nullptr;
    bool quitOnNotify = false;
    bool showControls = false;
    std::vector<SampleApp::ScriptStep> script;
    std::vector<char const*> gameArguments{ argv[0] };
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            gameArguments.insert(gameArguments.end(), argv + i + 1, argv + argc);
            break;
        }
        if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
            logFile = argv[++i];
        } else if (std::strcmp(argv[i], "--frame") == 0 && i + 1 < argc) {
            frameFile = argv[++i];
        } else if (std::strcmp(argv[i], "--quit-on-notify") == 0) {
            quitOnNotify = true;
        } else if (std::strcmp(argv[i], "--controls") == 0) {
            showControls = true;
        } else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
            if (!ReadScript(argv[++i], script)) {
                std::fprintf(stderr, "cannot read the script %s\n", argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    plat::SetCommandLine(static_cast<int>(gameArguments.size()), gameArguments.data());

    SampleApp app;
    app.m_Script = script;
    app.m_QuitOnNotify = quitOnNotify;
    app.m_ShowControls = showControls;
    app.Init();
    app.Start();
    if (logFile) {
        std::ofstream log(logFile);
        for (std::string const& entry : app.m_Log)
            log << entry << '\n';
    }
    if (frameFile && app.m_FinalFrame && !ImageLib::WritePNG(frameFile, app.m_FinalFrame.get()))
        return 3;
    return 0;
}
