/*
 * Turns a crash record into everything the crash window shows and sends. RunCrashSession first
 * parses the record into the session, then derives the rest from it in order: text, annotation,
 * crash file, recording, report. Only an unreadable record fails the run; a later write that fails
 * is ignored, so the user still gets the text. FinishRecording rebuilds the recorded bit stream
 * from raw record fields, whose packed numbers it reads through Int32At.
 */
#include "tools/crash/CrashSession.h"

#include "engine/app/DemoFile.h"
#include "engine/support/Buffer.h"
#include "engine/support/MapFile.h"
#include "platform/AtomicFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

using namespace Engine;

namespace {

// The index counts 4-byte numbers, not bytes: index 1 takes bytes 4 to 7 and needs at least 8
// bytes. A shorter field reads as 0.
int32_t Int32At(std::string const& bytes, size_t index)
{
    int32_t value = 0;
    if (bytes.size() >= (index + 1) * 4)
        std::memcpy(&value, bytes.data() + index * 4, 4);
    return value;
}

// Ends the recorded stream with the end command and writes the demo file.
bool FinishRecording(CrashRecord const& record, std::string const& path)
{
    std::string events = record.Field(CRASH_DEMO_EVENTS);
    std::string counts = record.Field(CRASH_DEMO_COUNTS);
    int32_t bitLength = Int32At(counts, 0);
    if (bitLength < 0 || static_cast<size_t>(bitLength) > events.size() * 8)
        return false;
    // The stream again, its write cursor where the recording left it.
    Buffer stream;
    // A length of 13 bits copies one whole byte and then 5 bits of the next, so the end command
    // below starts at bit 13 and not at a byte edge.
    for (int32_t bit = 0; bit < bitLength; bit += 8) {
        auto byte = static_cast<uint8_t>(events[static_cast<size_t>(bit / 8)]);
        if (bitLength - bit >= 8)
            stream.WriteByte(byte);
        else
            stream.WriteBits(byte, bitLength - bit);
    }
    // The end command's time is relative to the third count: with a demo length of 500 and 480
    // there, the delta written is 20.
    WriteDemoDelta(stream, Int32At(counts, 1) - Int32At(counts, 2));
    stream.WriteBits(0, 1);
    stream.WriteBits(DEMO_FILLER, 5);

    DemoFile file;
    file.m_RandSeed = static_cast<uint32_t>(Int32At(counts, 3));
    file.m_ProductVersion = record.Field(CRASH_PRODUCT_VERSION);
    // A marker field is a 4-byte number followed by its text. Shorter fields are skipped, which
    // also keeps substr(4) in range.
    for (std::string const& marker : record.Fields(CRASH_DEMO_MARKER))
        if (marker.size() >= 4)
            file.m_Markers.push_back(DemoMarker{ marker.substr(4), Int32At(marker, 0) });
    file.m_DemoLength = Int32At(counts, 1);
    if (uint8_t const* bytes = stream.GetBytes())
        file.m_Events.assign(bytes, bytes + stream.GetByteLength());
    std::vector<uint8_t> bytes = FormatDemoFile(file);
    return plat::WriteFileAtomically(path, std::string(bytes.begin(), bytes.end()));
}

}

bool ReadWholeFile(std::string const& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool RunCrashSession(std::string const& recordPath, CrashSession& session, std::string& error)
{
    std::string bytes;
    if (!ReadWholeFile(recordPath, bytes) || !ParseCrashRecord(bytes, session.m_Record)) {
        error = "The crash record " + recordPath + " cannot be read.";
        return false;
    }
    CrashRecord const& record = session.m_Record;
    session.m_HasApplication = record.HasApplication();
    session.m_ShowWindow = record.Flag(CRASH_SHOW_WINDOW, true);
    session.m_AllowSubmit = record.Flag(CRASH_ALLOW_SUBMIT, true);
    std::string window = record.Field(CRASH_MAIN_WINDOW);
    // A field of any other size leaves the id at 0, which means unknown.
    if (window.size() == sizeof(session.m_GameWindow))
        std::memcpy(&session.m_GameWindow, window.data(), sizeof(session.m_GameWindow));

    session.m_Text = MakeCrashText(record);
    // This copy must come before the annotation, which changes m_Text.m_Text in place.
    session.m_PlainText = session.m_Text.m_Text;
    // Only the program's own map, and only its own frames.
    if (!record.m_Program.empty())
        AnnotateFromMapFile(session.m_Text.m_Text, record.m_Program + ".map", session.m_Text.m_ProgramModule);

    std::string folder = record.m_Folder.empty() ? std::string("./") : record.m_Folder;
    if (folder.back() != '/')
        folder += '/';
    session.m_CrashFilePath = folder + "crash.txt";
    // Nothing more can be done when it cannot be written: the window still shows the text.
    plat::WriteFileAtomically(session.m_CrashFilePath, session.m_Text.m_Text + "\r\n");

    CrashReport& report = session.m_Report;
    if (record.m_Application.count(CRASH_DEMO_COUNTS)) {
        session.m_DemoFilePath = record.Field(CRASH_DEMO_FILE);
        // The report carries the recording even when its file could not be
        // written: the part is then sent empty.
        FinishRecording(record, session.m_DemoFilePath);
        report.m_HasDemoFile = true;
    }
    // An extra file replaces the recording in the report; by now the recording has already been
    // handled under its own path.
    std::string extra = record.Field(CRASH_REPORT_EXTRA);
    if (!extra.empty()) {
        session.m_DemoFilePath = extra;
        report.m_HasDemoFile = true;
    }
    // The first NUL parts the name from the value, so a value may itself contain NULs. A field
    // without one is dropped.
    for (std::string const& field : record.Fields(CRASH_EXTRA_FIELD)) {
        size_t split = field.find('\0');
        if (split != std::string::npos)
            report.m_ExtraFields[field.substr(0, split)] = field.substr(split + 1);
    }
    report.m_ProductName = record.Field(CRASH_PRODUCT_NAME);
    report.m_ProductVersion = record.Field(CRASH_PRODUCT_VERSION);
    report.m_ErrorTitle = session.m_Text.m_Title;
    report.m_ErrorText = session.m_Text.m_Text;
    report.m_SubmitHost = record.Field(CRASH_SUBMIT_HOST);
    return true;
}
