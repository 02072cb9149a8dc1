/*
 * Runs the crash window as a small state machine over its pages, without any drawing. ShowPage
 * enters a page and rebuilds the button list, and Press accepts just the labels in that list.
 * Submit builds the request, starts the transfer and moves to the progress page; from there Tick
 * polls the transfer until it ends the window or leads to the failed page. The caller has to keep
 * calling Tick, since nothing else notices the end of a send.
 */
#include "tools/crash/CrashWindow.h"

#include <random>

namespace {

constexpr uint32_t PollInterval = 20;
constexpr uint32_t DotInterval = 1000;

// n buttons side by side across the crash page.
int CrashButtonWidth(int count)
{
    // One button gets (48 * 8) / 1 = 384 pixels, two get (47 * 8) / 2 = 188 each. The count must
    // not be 0.
    return ((49 - count) * 8) / count;
}

}

// The session is kept by reference and must outlive this object.
CrashWindow::CrashWindow(CrashSession const& session)
    : m_Session(session)
{
    ShowPage(Page::Crash);
}

std::string CrashWindow::GetTitle() const
{
    switch (m_Page) {
    case Page::Crash: return "Fatal Error!";
    case Page::Details: return "Error Details";
    case Page::Progress: return "Submitting Report";
    case Page::Failed: return "Connection Failed";
    }
    return std::string();
}

std::string CrashWindow::GetMessage() const
{
    switch (m_Page) {
    case Page::Crash: return "An unexpected error has occured!";
    case Page::Details: return "Please help out by providing as much information as you can about this crash.";
    case Page::Progress: {
        std::string line = "Please Wait";
        // The line shows 0 to 9 dots and starts again without any at the tenth.
        for (int i = 0; i < m_Dots % 10; ++i)
            line += " .";
        return line;
    }
    case Page::Failed: return "Failed to connect to server.";
    }
    return std::string();
}

void CrashWindow::ShowPage(Page page)
{
    m_Page = page;
    m_Buttons.clear();
    bool application = m_Session.m_HasApplication;
    switch (page) {
    case Page::Crash:
        if (m_Session.m_AllowSubmit && !m_Session.m_Report.m_SubmitHost.empty()) {
            int width = CrashButtonWidth(2);
            m_Buttons.push_back(Button{ "Send Report", 8, 268, width, 24, application });
            m_Buttons.push_back(Button{ "Close Now", 212, 268, width, 24, true });
        } else {
            m_Buttons.push_back(Button{ "Close Now", 8, 268, CrashButtonWidth(1), 24, true });
        }
        break;
    case Page::Details:
        m_Buttons.push_back(Button{ "Continue", 8, 268, 188, 24, application });
        m_Buttons.push_back(Button{ "Abort", 204, 268, 188, 24, true });
        break;
    case Page::Progress:
        // A retry enters this page again, so the counters start from zero each time.
        m_Dots = 0;
        m_DotTime = 0;
        m_PollTime = 0;
        m_Buttons.push_back(Button{ "Abort", 72, 36, 96, 22, true });
        break;
    case Page::Failed:
        m_Buttons.push_back(Button{ "Retry", 8, 268, 188, 24, true });
        m_Buttons.push_back(Button{ "Cancel", 204, 268, 188, 24, true });
        break;
    }
}

// The label may be a reference into m_Buttons, which ShowPage clears. It must therefore not be
// read after a call that changes the page.
void CrashWindow::Press(std::string const& label)
{
    bool found = false;
    for (Button const& button : m_Buttons)
        if (button.m_Label == label && button.m_Enabled)
            found = true;
    if (!found)
        return;
    switch (m_Page) {
    case Page::Crash:
        if (label == "Send Report")
            ShowPage(Page::Details);
        else
            m_Done = true;
        break;
    case Page::Details:
        if (label == "Continue")
            Submit();
        else
            m_Done = true;
        break;
    // The window stays open here: PollTransfer sees the Aborted code on a later tick and sets
    // m_Done.
    case Page::Progress: m_Transfer.Abort(); break;
    case Page::Failed:
        if (label == "Retry")
            Submit();
        else
            m_Done = true;
        break;
    }
}

void CrashWindow::Close()
{
    if (m_Page == Page::Progress)
        m_Transfer.Abort();
    else
        m_Done = true;
}

void CrashWindow::TypeCharacter(char character)
{
    if (m_Page != Page::Details)
        return;
    // The unsigned cast keeps characters above 127 from counting as negative and being dropped as
    // control keys. Return arrives as '\r' and is stored as '\n'; a '\n' that arrives itself is
    // ignored.
    if (character == '\b') {
        if (!m_UserText.empty())
            m_UserText.pop_back();
    } else if (static_cast<unsigned char>(character) < ' ' && character != '\r' && character != '\t') {
        // Escape and the other control keys type nothing.
    } else if (m_UserText.size() < MaxUserText) {
        m_UserText += character == '\r' ? '\n' : character;
    }
}

void CrashWindow::Tick(uint32_t milliseconds)
{
    if (m_Page != Page::Progress)
        return;
    m_PollTime += milliseconds;
    m_DotTime += milliseconds;
    // The remainder is kept: 2500 ms adds two dots and leaves 500 ms towards the next.
    while (m_DotTime >= DotInterval) {
        m_DotTime -= DotInterval;
        ++m_Dots;
    }
    if (m_PollTime >= PollInterval) {
        m_PollTime = 0;
        PollTransfer();
    }
}

void CrashWindow::PollTransfer()
{
    int32_t code = m_Transfer.GetResultCode();
    if (code == Engine::HTTPTransfer::InProgress || code == Engine::HTTPTransfer::Idle)
        return;
    // An abort ends the window just as a finished send does; any other code that gets here counts
    // as a failure and offers the retry.
    if (code == Engine::HTTPTransfer::Finished || code == Engine::HTTPTransfer::Aborted) {
        m_Done = true;
        return;
    }
    m_Transfer.Reset();
    ShowPage(Page::Failed);
}

void CrashWindow::Submit()
{
    // Works on a copy, so the session's report stays unchanged and a retry builds the request
    // afresh, reading the demo file again.
    Engine::CrashReport report = m_Session.m_Report;
    report.m_UserText = m_UserText;
    if (report.m_HasDemoFile && !ReadWholeFile(m_Session.m_DemoFilePath, report.m_DemoFile))
        report.m_DemoFile.clear();
    std::random_device device;
    std::mt19937_64 random(device());
    // The boundary is chosen once the user's text and the demo file are in the report, because a
    // boundary must not occur in the content it separates.
    std::string boundary = Engine::ChooseCrashReportBoundary(report, [&random] { return random(); });
    m_LastRequest = Engine::BuildCrashReportRequest(report, boundary);
    // The request is complete; the URL only names the host (and port).
    m_Transfer.SendRequest(report.m_SubmitHost, m_LastRequest);
    ShowPage(Page::Progress);
}
