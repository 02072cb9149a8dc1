// floeward2-crash: the crash report program. The crash handler of a crashed
// Floeward 2 runs it with the path of its crash record and waits for it. It
// makes the crash text, annotates it from the program's map, writes crash.txt,
// puts the text on the clipboard, finishes a running recording, hides the
// game's frozen window and shows the crash window, which may send the report.
//
// It lives in a process of its own because nothing of the crashed process can
// be trusted any more; it sits under tools/ because it is a program of its own,
// not a layer of the engine, and links the engine's libraries like the tools do.
#include "tools/crash/CrashSession.h"
#include "tools/crash/CrashWindow.h"
#include "tools/crash/CrashWindowView.h"

#include "platform/NativeWindow.h"
#include "platform/Window.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: floeward2-crash <crash record>\n");
        return 2;
    }
    CrashSession session;
    std::string error;
    if (!RunCrashSession(argv[1], session, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::remove(argv[1]);
    plat::HideNativeWindow(session.m_GameWindow);
    std::fprintf(stderr, "%s\n", session.m_Text.m_Text.c_str());
    plat::SetClipboardText(session.m_PlainText);
    if (!session.m_ShowWindow)
        return 0;
    CrashWindow window(session);
    CrashWindowView view(window);
    if (view.Open())
        view.Run();
    return 0;
}
