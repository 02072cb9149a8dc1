// The application's part of a crash report: what the crash handler writes of it
// into the crash record, for the report program to complete the recording, name
// the product and send the report.
#include "engine/app/AppBase.h"
#include "engine/support/CrashRecord.h"
#include "platform/Clock.h"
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

    // Text into a fixed buffer, cut at its end, with no memory taken and no
    // library formatting: safe inside the crash handler.
    class FixedText {
    public:
        FixedText(char* buffer, size_t capacity)
            : m_Buffer(buffer)
            , m_Capacity(capacity)
        {
        }

        void Append(char const* text, size_t length)
        {
            for (size_t i = 0; i < length && m_Length < m_Capacity; ++i)
                m_Buffer[m_Length++] = text[i];
        }
        void Append(char const* text) { Append(text, std::strlen(text)); }
        void Append(std::string const& text) { Append(text.data(), text.size()); }
        // At least minimumDigits digits, zeros in front, in the base (10 or 16,
        // upper-case).
        void Number(uint64_t value, int minimumDigits, unsigned base = 10)
        {
            char digits[24];
            int count = 0;
            do {
                digits[count++] = "0123456789ABCDEF"[value % base];
                value /= base;
            } while (value != 0 && count < static_cast<int>(sizeof(digits)));
            while (count < minimumDigits && count < static_cast<int>(sizeof(digits)))
                digits[count++] = '0';
            while (count > 0)
                Append(&digits[--count], 1);
        }
        size_t Length() const { return m_Length; }

    private:
        char* m_Buffer;
        size_t m_Capacity;
        size_t m_Length = 0;
    };

    // Room for the state text in the crash handler.
    constexpr size_t CrashStateCapacity = 4096;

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
}

size_t AppBase::GetGameSEHInfo(char* buffer, size_t capacity)
{
    uint32_t seconds = (plat::GetTickCount() - m_StartTickCount) / 1000;
    FixedText text(buffer, capacity);
    text.Append("Product: ");
    text.Append(m_ProdName);
    text.Append("\r\nVersion: ");
    text.Append(m_ProductVersion);
    text.Append("\r\nTime Loaded: ");
    text.Number(seconds / 3600, 2);
    text.Append(":");
    text.Number((seconds / 60) % 60, 2);
    text.Append(":");
    text.Number(seconds % 60, 2);
    text.Append("\r\nFullscreen: ");
    text.Append(m_IsWindowed ? "No" : "Yes");
    text.Append("\r\nPrimary ThreadId: ");
    text.Number(m_PrimaryThreadId, 1, 16);
    text.Append("\r\n");
    return text.Length();
}

void AppBase::WriteCrashFields(int file, void* context)
{
    auto* app = static_cast<AppBase*>(context);
    app->SEHOccurred();
    // The state as it is now: the time since the start, the screen mode.
    char state[CrashStateCapacity];
    plat::WriteCrashField(file, plat::CRASH_STATE_TEXT, state, app->GetGameSEHInfo(state, sizeof(state)));
    uint64_t window = app->m_CrashWindowId.load();
    if (window != 0)
        plat::WriteCrashField(file, CRASH_MAIN_WINDOW, &window, sizeof(window));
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
