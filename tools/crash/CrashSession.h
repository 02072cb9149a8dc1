#pragma once

#include "engine/support/CrashRecord.h"
#include "engine/support/CrashReportRequest.h"
#include "engine/support/CrashText.h"

#include <cstdint>
#include <string>

// What the report program makes of one crash record: the crash text (annotated
// from the program's map), "crash.txt", the finished recording and the report
// that the crash window may send.
struct CrashSession {
    Engine::CrashRecord m_Record;
    Engine::CrashText m_Text;
    // The text before the map's names went in, for the clipboard.
    std::string m_PlainText;
    std::string m_CrashFilePath;
    std::string m_DemoFilePath;
    Engine::CrashReport m_Report;
    bool m_HasApplication = false;
    bool m_ShowWindow = true;
    bool m_AllowSubmit = true;
    // The X11 id of the crashed game's window; 0 when unknown.
    uint64_t m_GameWindow = 0;
};

// Reads the record and does everything short of the window: the text, its
// annotation, crash.txt in the record's folder and, while a demo was recorded,
// the demo file ended by the end command. False, with the reason, when the
// record cannot be read.
bool RunCrashSession(std::string const& recordPath, CrashSession& session, std::string& error);

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(std::string const& path, std::string& bytes);
