// Demo recording and replay: everything that reaches the program from outside
// is written into one bit stream, update by update, and a replay feeds it back
// at the same update numbers. The file and the stream are outside input: every
// length is checked against what is left, and a damaged or diverging stream
// stops the replay with a message.
#include "engine/app/AppBase.h"

#include "engine/graphics/display/DDInterface.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/MersenneTwister.h"
#include "engine/support/PathHelpers.h"
#include "engine/support/StringHelpers.h"
#include "engine/support/pak/PakInterface.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/Window.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace Engine {

using namespace plat;

namespace {
    // Mouse steps shorter than this in both directions use the short form.
    constexpr int ShortMoveLimit = 32;
    constexpr int PositionMask = 0xFFF;

    bool ReadWholeFile(std::string const& fileName, std::vector<uint8_t>& bytes)
    {
        FILE* file = OpenFile(fileName.c_str(), "rb");
        if (!file)
            return false;
        uint8_t chunk[65536];
        size_t count = 0;
        while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= DemoFile::MaxFileSize)
            bytes.insert(bytes.end(), chunk, chunk + count);
        std::fclose(file);
        return true;
    }

    // The number n of a file named base + "<n>.dmo", if it is one.
    bool DemoNumber(std::string const& name, std::string const& base, int& number)
    {
        static constexpr char Extension[] = ".dmo";
        if (name.size() <= base.size() + 4 || name.compare(0, base.size(), base) != 0
            || name.compare(name.size() - 4, 4, Extension) != 0)
            return false;
        std::string digits = name.substr(base.size(), name.size() - base.size() - 4);
        size_t start = digits[0] == '-' ? 1 : 0;
        if (start == digits.size() || digits.size() > 10)
            return false;
        for (size_t i = start; i < digits.size(); ++i) {
            if (digits[i] < '0' || digits[i] > '9')
                return false;
        }
        number = std::atoi(digits.c_str());
        return true;
    }
}

bool AppBase::ReadDemoBuffer(std::string& errorText)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(m_DemoFileName, bytes)) {
        errorText = "Demo file not found: " + m_DemoFileName;
        return false;
    }
    DemoFile file;
    if (!ParseDemoFile(bytes, m_ProductVersion, file, errorText))
        return false;
    m_RandSeed = file.m_RandSeed;
    SeedEngineRandom(m_RandSeed);
    m_DemoMarkers.assign(file.m_Markers.begin(), file.m_Markers.end());
    m_DemoLength = file.m_DemoLength;
    m_DemoBuffer.Clear();
    m_DemoBuffer.AssignBytes(file.m_Events.data(), static_cast<int32_t>(file.m_Events.size()));
    m_DemoBuffer.RewindRead();
    m_DemoEventUpdate = 0;
    m_DemoNeedHeader = true;
    m_DemoBroken = false;
    return true;
}

void AppBase::WriteDemoBuffer()
{
    if (!m_RecordingDemoBuffer)
        return;
    DemoFile file;
    file.m_RandSeed = m_RandSeed;
    file.m_ProductVersion = m_ProductVersion;
    file.m_Markers.assign(m_DemoMarkers.begin(), m_DemoMarkers.end());
    file.m_DemoLength = m_UpdateCount;
    if (uint8_t const* events = m_DemoBuffer.GetBytes())
        file.m_Events.assign(events, events + m_DemoBuffer.GetByteLength());
    std::vector<uint8_t> bytes = FormatDemoFile(file);
    WriteFileAtomically(m_DemoFileName, std::string(bytes.begin(), bytes.end()));
}

void AppBase::WriteDemoTimingBlock()
{
    WriteDemoDelta(m_DemoBuffer, m_UpdateCount - m_DemoEventUpdate);
    m_DemoEventUpdate = m_UpdateCount;
}

void AppBase::WriteDemoCommand(bool shortForm, int command)
{
    WriteDemoTimingBlock();
    m_DemoBuffer.WriteBits(shortForm ? 1 : 0, 1);
    m_DemoBuffer.WriteBits(static_cast<uint32_t>(command), shortForm ? 1 : 5);
}

void AppBase::RecordScreenMode()
{
    // The loop paces itself at the display's refresh rate. A replay keeps the
    // rate it was recorded at (Init takes it from the demo), so its updates
    // stay exact on any display.
    if (m_DDInterface && !m_PlayingDemoBuffer)
        m_SyncRefreshRate = static_cast<int32_t>(m_DDInterface->m_RefreshRate);
    if (!m_RecordingDemoBuffer)
        return;
    WriteDemoCommand(false, DEMO_SCREEN_MODE);
    m_DemoBuffer.WriteBool(m_IsWindowed);
    m_DemoBuffer.WriteByte(static_cast<uint8_t>(m_SyncRefreshRate));
}

void AppBase::RecordMessage(Message const& message)
{
    uint32_t id = message.m_Message;
    bool mainWindow = message.m_Window == m_HWnd.get();
    if (id >= WM_MOUSEMOVE && id <= WM_MBUTTONUP) {
        int x = PositionParamX(message.m_LParam);
        int y = PositionParamY(message.m_LParam);
        m_WidgetManager->MapMouseToGame(&x, &y);
        int dx = x - m_LastDemoMouseX;
        int dy = y - m_LastDemoMouseY;
        if (dx != 0 || dy != 0) {
            if (std::abs(dx) < ShortMoveLimit && std::abs(dy) < ShortMoveLimit) {
                WriteDemoCommand(true, DEMO_SHORT_MOUSE_MOVE);
                m_DemoBuffer.WriteBits(static_cast<uint32_t>(dx), 6);
                m_DemoBuffer.WriteBits(static_cast<uint32_t>(dy), 6);
            } else {
                WriteDemoCommand(false, DEMO_MOUSE_POSITION);
                m_DemoBuffer.WriteBits(static_cast<uint32_t>(x) & PositionMask, 12);
                m_DemoBuffer.WriteBits(static_cast<uint32_t>(y) & PositionMask, 12);
            }
            m_LastDemoMouseX = x;
            m_LastDemoMouseY = y;
        }
        bool down = true;
        int clickCode = 0;
        switch (id) {
        case WM_LBUTTONDOWN: clickCode = 1; break;
        case WM_LBUTTONDBLCLK: clickCode = 2; break;
        case WM_RBUTTONDOWN: clickCode = -1; break;
        case WM_RBUTTONDBLCLK: clickCode = -2; break;
        case WM_MBUTTONDOWN: clickCode = 3; break;
        case WM_LBUTTONUP: down = false, clickCode = 1; break;
        case WM_RBUTTONUP: down = false, clickCode = -1; break;
        case WM_MBUTTONUP: down = false, clickCode = 3; break;
        default: return;
        }
        WriteDemoCommand(true, DEMO_SHORT_MOUSE_BUTTON);
        m_DemoBuffer.WriteBits(down ? 1 : 0, 1);
        m_DemoBuffer.WriteBits(static_cast<uint32_t>(clickCode), 3);
        return;
    }
    switch (id) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        WriteDemoCommand(false, DEMO_KEY_DOWN);
        m_DemoBuffer.WriteBits(message.m_WParam & 0xFF, 8);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        WriteDemoCommand(false, DEMO_KEY_UP);
        m_DemoBuffer.WriteBits(message.m_WParam & 0xFF, 8);
        break;
    case WM_CHAR:
        WriteDemoCommand(false, DEMO_KEY_CHAR);
        m_DemoBuffer.WriteBits(0, 1);
        m_DemoBuffer.WriteBits(message.m_WParam & 0xFF, 8);
        break;
    case WM_CLOSE:
        if (mainWindow)
            WriteDemoCommand(false, DEMO_CLOSE);
        break;
    case WM_ACTIVATEAPP:
        if (mainWindow) {
            WriteDemoCommand(false, DEMO_ACTIVATE);
            m_DemoBuffer.WriteBits(message.m_WParam != 0 ? 1 : 0, 1);
        }
        break;
    case WM_SIZE:
        if (mainWindow) {
            WriteDemoCommand(false, DEMO_SIZE);
            m_DemoBuffer.WriteBool(message.m_WParam == SIZE_MINIMIZED);
        }
        break;
    case WM_MOUSEWHEEL:
        WriteDemoCommand(false, DEMO_MOUSE_WHEEL);
        m_DemoBuffer.WriteBits(
            static_cast<uint32_t>(static_cast<int8_t>(static_cast<int16_t>(message.m_WParam >> 16) / WHEEL_DELTA)), 8);
        break;
    default: break;
    }
}

bool AppBase::PrepareDemoCommand(bool required)
{
    if (m_DemoNeedHeader) {
        DemoEvent header;
        if (!ReadDemoEventHeader(m_DemoBuffer, header))
            return false;
        m_DemoEventUpdate += header.m_Delta;
        m_DemoShortForm = header.m_ShortForm;
        m_DemoCommand = header.m_Command;
        m_DemoNeedHeader = false;
    }
    return m_UpdateCount == m_DemoEventUpdate;
}

void AppBase::StopDemo(std::string const& reason)
{
    if (m_DemoBroken)
        return;
    m_DemoBroken = true;
    std::string text = GetString("DEMO_STOPPED", "The demo cannot be replayed any further: ") + reason;
    DebugPrint("%s\n", text.c_str());
    Popup(text);
}

bool AppBase::TakeDemoEvent(int command, DemoEvent& event)
{
    if (m_DemoBroken)
        return false;
    PrepareDemoCommand(true);
    if (m_DemoNeedHeader) {
        StopDemo("the recording ends before the game does.");
        return false;
    }
    if (m_DemoShortForm || m_DemoCommand != command) {
        StopDemo("the game no longer follows the recording.");
        return false;
    }
    event = DemoEvent();
    event.m_Command = command;
    m_DemoNeedHeader = true;
    if (!ReadDemoEventPayload(m_DemoBuffer, event)) {
        StopDemo("the recording is damaged.");
        return false;
    }
    return true;
}

void AppBase::ProcessDemo()
{
    if (!m_PlayingDemoBuffer || m_DemoBroken)
        return;
    while (!m_Shutdown && !m_DemoBroken && PrepareDemoCommand(false)) {
        DemoEvent event;
        event.m_ShortForm = m_DemoShortForm;
        event.m_Command = m_DemoCommand;
        m_DemoNeedHeader = true;
        if (!ReadDemoEventPayload(m_DemoBuffer, event)) {
            StopDemo("the recording is damaged.");
            return;
        }
        ApplyDemoEvent(event);
    }
}

void AppBase::ApplyDemoEvent(DemoEvent const& event)
{
    WidgetManager* manager = m_WidgetManager.get();
    if (event.m_ShortForm) {
        if (event.m_Command == DEMO_SHORT_MOUSE_MOVE) {
            m_LastDemoMouseX += event.m_X;
            m_LastDemoMouseY += event.m_Y;
            manager->MouseMove(m_LastDemoMouseX, m_LastDemoMouseY);
        } else if (event.m_Flag) {
            manager->MouseDown(m_LastDemoMouseX, m_LastDemoMouseY, event.m_Value);
        } else {
            manager->MouseUp(m_LastDemoMouseX, m_LastDemoMouseY, event.m_Value);
        }
        return;
    }
    switch (event.m_Command) {
    case DEMO_MOUSE_POSITION:
        m_LastDemoMouseX = event.m_X;
        m_LastDemoMouseY = event.m_Y;
        manager->MouseMove(m_LastDemoMouseX, m_LastDemoMouseY);
        break;
    case DEMO_ACTIVATE:
        m_Active = event.m_Flag;
        RehupFocus();
        if (m_Active && !m_IsPhysWindowed)
            manager->MarkAllDirty();
        if (!m_Active && m_OpeningURL)
            URLOpenSucceeded(m_OpeningURLName);
        break;
    case DEMO_SIZE:
        if (!m_Shutdown && event.m_Flag != m_Minimized) {
            m_Minimized = event.m_Flag;
            if (m_Minimized) {
                Mute(true);
            } else {
                Unmute(true);
                manager->MarkAllDirty();
            }
        }
        RehupFocus();
        break;
    case DEMO_KEY_DOWN: manager->KeyDown(event.m_Value); break;
    case DEMO_KEY_UP: manager->KeyUp(event.m_Value); break;
    case DEMO_KEY_CHAR: manager->KeyChar(static_cast<char>(event.m_Value & 0xFF)); break;
    case DEMO_CLOSE: Shutdown(); break;
    case DEMO_MOUSE_ENTER:
        m_MouseIn = true;
        EnforceCursor();
        break;
    case DEMO_MOUSE_LEAVE:
        manager->MouseExit(m_LastDemoMouseX, m_LastDemoMouseY);
        m_MouseIn = false;
        EnforceCursor();
        break;
    case DEMO_LOADING_COMPLETE: m_DemoLoadingDone = true; break;
    case DEMO_MOUSE_WHEEL: manager->MouseWheel(event.m_Value); break;
    case DEMO_SCREEN_MODE:
        m_IsWindowed = event.m_Flag;
        m_SyncRefreshRate = event.m_Value;
        break;
    case DEMO_FILLER: break;
    default:
        // A result that the code asking for it should have taken: the replay
        // went another way than the recording.
        StopDemo("the game no longer follows the recording.");
        break;
    }
}

void AppBase::HandleReplayCharacter(char character)
{
    static constexpr int JumpBackMs[6] = { 120000, 90000, 60000, 30000, 10000, 5000 };
    switch (character) {
    case '+': m_UpdateMultiplier *= 1.5; break;
    case '-': m_UpdateMultiplier /= 1.5; break;
    case '=': m_UpdateMultiplier = 1.0; break;
    case '0': m_FastForwardToUpdateNum = m_DemoLength; break;
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': m_FastForwardToUpdateNum = m_DemoLength - JumpBackMs[character - '4'] / m_FrameTime; break;
    case 'M':
    case 'm': m_FastForwardToMarker = true; break;
    case 'N':
    case 'n':
        m_FastForwardToUpdateNum = m_UpdateCount + 1;
        m_FastForwardStep = true;
        break;
    case 'P':
    case 'p':
        m_Paused = !m_Paused;
        ClearUpdateBacklog(false);
        break;
    case 'S':
    case 's':
        if (GetMusicVolume() == 0) {
            SetMusicVolume(m_DemoMusicVolume);
        } else {
            m_DemoMusicVolume = GetMusicVolume();
            SetMusicVolume(0);
        }
        if (GetSfxVolume() == 0) {
            SetSfxVolume(m_DemoSfxVolume);
        } else {
            m_DemoSfxVolume = GetSfxVolume();
            SetSfxVolume(0);
        }
        break;
    case 'J':
    case 'j': OpenReplayDialog('J'); break;
    case 'L':
    case 'l': OpenReplayDialog('L'); break;
    default: break;
    }
}

void AppBase::DemoSyncBuffer(Buffer* buffer)
{
    if (m_RecordingDemoBuffer) {
        WriteDemoCommand(false, DEMO_SYNC_BUFFER);
        int32_t length = buffer->GetByteLength();
        m_DemoBuffer.WriteInt32(length);
        if (length > 0)
            m_DemoBuffer.WriteBytes(buffer->GetBytes(), length);
    } else if (m_PlayingDemoBuffer && !m_ClosedByUser) {
        DemoEvent event;
        if (!TakeDemoEvent(DEMO_SYNC_BUFFER, event))
            return;
        buffer->Clear();
        buffer->AssignBytes(
            reinterpret_cast<uint8_t const*>(event.m_Data.data()), static_cast<int32_t>(event.m_Data.size()));
        buffer->RewindRead();
    }
}

void AppBase::DemoSyncBool(bool* value)
{
    Buffer buffer;
    buffer.WriteBool(*value);
    DemoSyncBuffer(&buffer);
    buffer.RewindRead();
    *value = buffer.ReadBool();
}

void AppBase::DemoSyncString(std::string* text)
{
    Buffer buffer;
    buffer.WriteString(*text);
    DemoSyncBuffer(&buffer);
    buffer.RewindRead();
    *text = buffer.ReadString();
}

int AppBase::GetLastDemoNumber(int maxFiles, bool deleteOldest)
{
    // Numbered demos are looked for where they are written.
    std::string prefix = PlaceInAppDataFolder(m_DemoPrefix);
    std::string folder = GetFileDir(prefix, true);
    std::string base = GetFileName(prefix);
    std::vector<DirectoryEntry> entries;
    ListDirectory(folder.empty() ? std::string(".") : folder, entries);
    std::set<int> numbers;
    for (DirectoryEntry const& entry : entries) {
        int number = 0;
        if (!entry.m_IsDirectory && DemoNumber(entry.m_Name, base, number))
            numbers.insert(number);
    }
    if (numbers.empty())
        return 0;
    if (deleteOldest && static_cast<int>(numbers.size()) > maxFiles - 1)
        DeleteFile(prefix + FormatString("%d.dmo", *numbers.begin()));
    return *numbers.rbegin();
}

void AppBase::AddDemoMarker(std::string const& name)
{
    m_DemoMarkers.push_back(DemoMarker{ name, m_UpdateCount });
}

bool AppBase::IsReplayingHTTP()
{
    return m_PlayingDemoBuffer;
}

bool AppBase::TakeRecordedHTTPResult(int32_t transferId, int32_t& result, std::string& content)
{
    if (m_DemoBroken || !PrepareDemoCommand(false) || m_DemoNeedHeader || m_DemoShortForm
        || m_DemoCommand != DEMO_HTTP_RESULT)
        return false;
    // The result may belong to another transfer: then the cursor goes back and
    // the event waits for its owner.
    int32_t start = m_DemoBuffer.GetReadBit();
    DemoEvent event;
    event.m_Command = DEMO_HTTP_RESULT;
    if (!ReadDemoEventPayload(m_DemoBuffer, event)) {
        StopDemo("the recording is damaged.");
        return false;
    }
    if (static_cast<int32_t>(event.m_Id) != transferId) {
        m_DemoBuffer.SetReadBit(start);
        return false;
    }
    result = event.m_Value;
    content = event.m_Data;
    m_DemoNeedHeader = true;
    return true;
}

void AppBase::RecordHTTPResult(int32_t transferId, int32_t result, std::string const& content)
{
    if (!m_RecordingDemoBuffer)
        return;
    WriteDemoCommand(false, DEMO_HTTP_RESULT);
    m_DemoBuffer.WriteInt32(transferId);
    m_DemoBuffer.WriteByte(static_cast<uint8_t>(result & 0xFF));
    m_DemoBuffer.WriteString(result == 2 ? std::string() : content);
}

bool AppBase::ReadBufferFromFile(std::string const& path, Buffer* buffer, bool noDemoSync)
{
    if (m_PlayingDemoBuffer && !noDemoSync) {
        if (m_ClosedByUser)
            return false;
        DemoEvent event;
        if (!TakeDemoEvent(DEMO_FILE_READ, event) || !event.m_Flag)
            return false;
        buffer->Clear();
        buffer->AssignBytes(
            reinterpret_cast<uint8_t const*>(event.m_Data.data()), static_cast<int32_t>(event.m_Data.size()));
        return true;
    }

    bool record = m_RecordingDemoBuffer && !noDemoSync;
    std::string data;
    PakFileHandle* file = PakFileOpen(path.c_str(), "rb");
    bool found = file != nullptr;
    if (file) {
        PakFileSeek(file, 0, SEEK_END);
        int size = PakFileTell(file);
        PakFileSeek(file, 0, SEEK_SET);
        data.resize(static_cast<size_t>(std::max(size, 0)));
        found = PakFileRead(data.data(), 1, static_cast<int>(data.size()), file) == data.size();
        PakFileClose(file);
    }
    if (record) {
        WriteDemoCommand(false, DEMO_FILE_READ);
        m_DemoBuffer.WriteBits(found ? 1 : 0, 1);
        if (found) {
            m_DemoBuffer.WriteInt32(static_cast<int32_t>(data.size()));
            m_DemoBuffer.WriteBytes(reinterpret_cast<uint8_t const*>(data.data()), static_cast<int32_t>(data.size()));
        }
    }
    if (!found)
        return false;
    buffer->Clear();
    buffer->AssignBytes(reinterpret_cast<uint8_t const*>(data.data()), static_cast<int32_t>(data.size()));
    return true;
}

}
