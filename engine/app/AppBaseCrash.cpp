// The application's part of a crash report: what the crash handler writes of it
// into the crash record, for the report program to complete the recording, name
// the product and send the report.
#include "engine/app/AppBase.h"
#include "engine/support/CrashRecord.h"
#include "platform/CrashHandler.h"

#include <cstring>

namespace Engine {

namespace {

    void WriteText(int file, uint32_t tag, std::string const& text)
    {
        plat::WriteCrashField(file, tag, text.data(), text.size());
    }

    void WriteFlag(int file, uint32_t tag, bool flag)
    {
        uint8_t byte = flag ? 1 : 0;
        plat::WriteCrashField(file, tag, &byte, 1);
    }

}

void InstallCrashHandler(std::string const& reportProgram)
{
    std::string program = reportProgram;
    if (program.empty()) {
        std::string self = plat::GetProgramPath();
        size_t slash = self.rfind('/');
        program = (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + "floeward2-crash";
    }
    plat::InstallCrashHandler(program, std::string());
}

std::string AppBase::GetCrashReportExtra()
{
    return std::string();
}

void AppBase::GetExtraCrashFields(std::map<std::string, std::string>& fields)
{
}

void AppBase::PrepareCrashReport()
{
    m_CrashReportExtra = GetCrashReportExtra();
    std::map<std::string, std::string> fields;
    GetExtraCrashFields(fields);
    m_CrashExtraFields.clear();
    for (auto const& field : fields)
        m_CrashExtraFields.push_back(field.first + std::string(1, '\0') + field.second);
    plat::SetCrashStateText(GetGameSEHInfo());
}

void AppBase::WriteCrashFields(int file, void* context)
{
    auto* app = static_cast<AppBase*>(context);
    // Input and drawing stop here; the rest of the crash preparation (music,
    // window) needs calls that are not safe inside the handler.
    app->m_SEHOccurred = true;
    WriteText(file, CRASH_PRODUCT_NAME, app->m_ProdName);
    WriteText(file, CRASH_PRODUCT_VERSION, app->m_ProductVersion);
    WriteText(file, CRASH_SUBMIT_HOST, app->m_CrashReportHost);
    WriteFlag(file, CRASH_SHOW_WINDOW, app->m_CrashShowWindow);
    WriteFlag(file, CRASH_ALLOW_SUBMIT, app->m_CrashAllowSubmit);
    WriteText(file, CRASH_REPORT_EXTRA, app->m_CrashReportExtra);
    if (!app->m_CrashGLVersion.empty())
        WriteText(file, CRASH_GL_VERSION, app->m_CrashGLVersion);
    for (std::string const& field : app->m_CrashExtraFields)
        WriteText(file, CRASH_EXTRA_FIELD, field);
    if (!app->m_RecordingDemoBuffer)
        return;
    // The recording so far; the report program ends it and writes the demo file.
    Buffer const& events = app->m_DemoBuffer;
    plat::WriteCrashField(file, CRASH_DEMO_EVENTS, events.GetBytes(), static_cast<size_t>(events.GetByteLength()));
    int32_t counts[4]
        = { events.GetBitLength(), app->m_UpdateCount, app->m_DemoEventUpdate, static_cast<int32_t>(app->m_RandSeed) };
    plat::WriteCrashField(file, CRASH_DEMO_COUNTS, counts, sizeof(counts));
    WriteText(file, CRASH_DEMO_FILE, app->m_DemoFileName);
    for (DemoMarker const& marker : app->m_DemoMarkers) {
        // The update and the name in one field: a small buffer on the stack.
        char bytes[256];
        size_t length = marker.m_Name.size() < sizeof(bytes) - 4 ? marker.m_Name.size() : sizeof(bytes) - 4;
        std::memcpy(bytes, &marker.m_Update, 4);
        std::memcpy(bytes + 4, marker.m_Name.data(), length);
        plat::WriteCrashField(file, CRASH_DEMO_MARKER, bytes, length + 4);
    }
}

}
