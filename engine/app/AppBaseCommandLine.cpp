// The command line, and the guard that keeps a second instance from running.
#include "engine/app/AppBase.h"

#include "engine/support/PathHelpers.h"
#include "engine/support/StringHelpers.h"
#include "platform/Clock.h"
#include "platform/ShellCommandLine.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"

#include <csignal>
#include <cstdlib>

namespace Engine {

namespace {
    constexpr int DefaultNumberedDemos = 5;
    // How often the socket a second copy of the game knocks on is asked.
    constexpr uint32_t NotificationPollMs = 50;
}

// A name with a drive letter, or a backslash as its third character, or (on
// Linux) a leading slash stays as it is; others are placed in the
// application-data folder.
std::string AppBase::PlaceInAppDataFolder(std::string const& fileName)
{
    bool drive = fileName.size() >= 2 && fileName[1] == ':';
    bool rooted = (fileName.size() >= 3 && fileName[2] == '\\') || (!fileName.empty() && fileName[0] == '/');
    return drive || rooted ? fileName : GetAppDataFolder() + fileName;
}

bool AppBase::ArgumentsOf(std::string const& line, std::string& arguments)
{
    arguments.clear();
    size_t rest = 0;
    if (!line.empty() && line[0] == '"') {
        size_t close = line.find('"', 1);
        // A quoted program path without its closing quote: nothing is read.
        if (close == std::string::npos)
            return false;
        rest = close + 1;
    } else {
        rest = std::min(line.find(' '), line.size());
    }
    if (rest < line.size() && line[rest] == ' ')
        arguments = line.substr(rest + 1);
    return true;
}

void AppBase::ReadCommandLine()
{
    std::string arguments;
    if (ArgumentsOf(plat::GetCommandLine(), arguments) && !arguments.empty())
        ParseCommandLine(arguments);
    m_CommandLineParsed = true;
}

void AppBase::ParseCommandLine(std::string const& text)
{
    std::string name;
    std::string value;
    bool inQuotes = false;
    bool inValue = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool endOfParameter = false;
        if (c == '"') {
            inQuotes = !inQuotes;
            endOfParameter = !inQuotes;
        } else if (c == ' ' && !inQuotes) {
            endOfParameter = true;
        } else if (c == '=') {
            inValue = true;
        } else {
            (inValue ? value : name) += c;
        }
        if (endOfParameter || i + 1 == text.size()) {
            if (!name.empty())
                HandleCmdLineParam(name, value);
            name.clear();
            value.clear();
            inValue = false;
        }
    }
}

void AppBase::HandleCmdLineParam(std::string const& name, std::string const& value)
{
    if (name == "-play") {
        m_PlayingDemoBuffer = true;
        m_RecordingDemoBuffer = false;
    } else if (name == "-record") {
        m_RecordingDemoBuffer = true;
        m_PlayingDemoBuffer = false;
    } else if (name == "-recnum") {
        int keep = std::atoi(value.c_str());
        if (keep < 1)
            keep = DefaultNumberedDemos;
        int number = GetLastDemoNumber(keep, true) + 1;
        m_DemoFileName = PlaceInAppDataFolder(m_DemoPrefix + FormatString("%d.dmo", number));
        m_RecordingDemoBuffer = true;
        m_PlayingDemoBuffer = false;
    } else if (name == "-playnum") {
        int back = std::max(std::atoi(value.c_str()) - 1, 0);
        int number = GetLastDemoNumber(back, false) - back;
        m_DemoFileName = PlaceInAppDataFolder(m_DemoPrefix + FormatString("%d.dmo", number));
        m_PlayingDemoBuffer = true;
        m_RecordingDemoBuffer = false;
    } else if (name == "-demofile") {
        m_DemoFileName = PlaceInAppDataFolder(value);
    } else if (name == "-screensaver") {
        m_IsScreenSaver = true;
    } else if (name == "-changedir") {
        m_ChangeDir = value;
    } else if (name == "-crash") {
        // Reaches the crash handler the way a real fault would.
        std::raise(SIGSEGV);
    } else {
        Popup(GetString("INVALID_COMMANDLINE_PARAM", "Invalid command line parameter: ") + name);
        DoExit(1);
    }
}

void AppBase::HandleNotifyMessage(uint32_t wParam, uint32_t lParam)
{
    if (wParam != 0 || !m_HWnd)
        return;
    if (m_HWnd->IsMinimized())
        m_HWnd->Restore();
    m_HWnd->Raise();
}

void AppBase::HandleAlreadyRunning()
{
    if (!m_SingleInstance)
        return;
    if (m_InstanceMutex)
        m_InstanceMutex->NotifyFirstInstance(m_NotifyMessageName);
    DoExit(0);
}

void AppBase::PollNotifications()
{
    // A second copy knocks rarely and need not be answered within a frame:
    // asking every pass of the loop would cost a system call each time.
    uint32_t now = plat::GetTickCount();
    if (m_LastNotificationPoll != 0 && now - m_LastNotificationPoll < NotificationPollMs)
        return;
    m_LastNotificationPoll = now;
    std::string message;
    while (m_InstanceMutex && m_InstanceMutex->ReceiveNotification(message)) {
        if (message == m_NotifyMessageName)
            HandleNotifyMessage(0, 0);
    }
}

}
