/*
 * Drives the crash window without a screen, pressing buttons by label and ticking it by hand, and
 * checks its pages, texts and buttons. The sending tests talk to a loopback server and compare
 * what it received with the report. Each test builds a session first and hands it to the window,
 * which the test then moves from page to page. The last test runs the separate report program on a
 * record file instead.
 */
#include "platform/CrashHandler.h"
#include "tests/engine/support/CrashRecordBytes.h"
#include "tests/engine/support/LoopbackServer.h"
#include "tests/support/UserFolders.h"
#include "tools/crash/CrashSession.h"
#include "tools/crash/CrashWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Folds the enabled state into the text, so one comparison checks order, wording and state: a
// disabled "Send Report" becomes "Send Report (disabled)".
std::vector<std::string> Labels(CrashWindow const& window)
{
    std::vector<std::string> labels;
    for (CrashWindow::Button const& button : window.GetButtons())
        labels.push_back(button.m_Label + (button.m_Enabled ? "" : " (disabled)"));
    return labels;
}

// Ticks the window as its timer would until it is done or leaves the page.
void RunWhile(CrashWindow& window, CrashWindow::Page page)
{
    // The cap of 500 rounds, at least 5 seconds of sleeping, keeps a stalled transfer from hanging
    // the run; the caller's next check then fails. Each round sleeps 10 ms but tells the window
    // 20, so window time is not wall time.
    for (int i = 0; i < 500 && !window.IsDone() && window.GetPage() == page; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        window.Tick(20);
    }
}

class CrashWindowTest : public UserFoldersTest {
protected:
    // An empty host stands for a report with nowhere to go. The error text is copied from the
    // session's text, so the two agree.
    CrashSession Session(std::string const& host, bool application = true)
    {
        CrashSession session;
        session.m_HasApplication = application;
        session.m_Text.m_Text = "Exception: Access Violation\r\n";
        session.m_Report.m_ProductName = "Floeward 2";
        session.m_Report.m_ProductVersion = "2.0";
        session.m_Report.m_ErrorTitle = "Exception at 000F:00000010";
        session.m_Report.m_ErrorText = session.m_Text.m_Text;
        session.m_Report.m_SubmitHost = host;
        return session;
    }
};

}

TEST_F(CrashWindowTest, WithoutAServerOnlyCloseNowIsOffered)
{
    CrashSession session = Session("");
    CrashWindow window(session);
    EXPECT_EQ(window.GetTitle(), "Fatal Error!");
    EXPECT_EQ(window.GetMessage(), "An unexpected error has occured!");
    ASSERT_EQ(Labels(window), std::vector<std::string>{ "Close Now" });
    // A lone button takes 384; the pair in the next test takes 188 each, which is 8 less in all.
    EXPECT_EQ(window.GetButtons()[0].m_Width, 384);
    window.Press("Close Now");
    EXPECT_TRUE(window.IsDone());
}

TEST_F(CrashWindowTest, WithAServerTheReportCanBeSentUnlessNoApplicationIsThere)
{
    CrashSession session = Session("reports.example");
    CrashWindow window(session);
    EXPECT_EQ(Labels(window), (std::vector<std::string>{ "Send Report", "Close Now" }));
    EXPECT_EQ(window.GetButtons()[0].m_Width, 188);
    EXPECT_EQ(window.GetButtons()[1].m_X, 212);
    window.Press("Send Report");
    EXPECT_EQ(window.GetPage(), CrashWindow::Page::Details);
    EXPECT_EQ(Labels(window), (std::vector<std::string>{ "Continue", "Abort" }));
    window.Close();
    EXPECT_TRUE(window.IsDone());

    CrashSession alone = Session("reports.example", false);
    CrashWindow disabled(alone);
    EXPECT_EQ(Labels(disabled), (std::vector<std::string>{ "Send Report (disabled)", "Close Now" }));
    // Pressing a disabled button must leave the page as it is.
    disabled.Press("Send Report");
    EXPECT_EQ(disabled.GetPage(), CrashWindow::Page::Crash);
}

TEST_F(CrashWindowTest, ContinueUploadsTheReportAndEnds)
{
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    CrashSession session = Session(server.Address());
    // The report claims a demo file while the path leads to none, so the upload has to cope with a
    // file it cannot open.
    session.m_Report.m_HasDemoFile = true;
    session.m_DemoFilePath = (Data() / "missing.dmo").string();
    CrashWindow window(session);
    window.Press("Send Report");
    window.Press("Continue");
    EXPECT_EQ(window.GetPage(), CrashWindow::Page::Progress);
    EXPECT_EQ(window.GetTitle(), "Submitting Report");
    EXPECT_EQ(window.GetMessage(), "Please Wait");
    RunWhile(window, CrashWindow::Page::Progress);
    EXPECT_TRUE(window.IsDone());
    // What arrived is what was sent, byte for byte: an empty description and,
    // for a demo file that cannot be read, an empty part.
    EXPECT_EQ(server.Request(), window.GetLastRequest());
    // The first two line breaks end the part's headers; the third follows at once, so the value
    // between them is empty.
    EXPECT_NE(window.GetLastRequest().find("name=\"usertext\"\r\n\r\n\r\n"), std::string::npos);
    EXPECT_NE(
        window.GetLastRequest().find("filename=\"marrowby.dmo\"\r\nContent-Type: application/octet-stream\r\n\r\n\r\n"),
        std::string::npos);
}

TEST_F(CrashWindowTest, AFailedSendOffersRetryWhichSendsTheWholeReportAgain)
{
    std::string address;
    {
        // The server lives only for this block. Its address stays well formed, but nothing listens
        // there once it is destroyed, so the connection fails.
        LoopbackServer gone("");
        address = gone.Address();
    }
    CrashSession session = Session(address);
    CrashWindow window(session);
    window.Press("Send Report");
    // The backspace takes the last "e" off "it froze", "ze" makes it "it frozze", and the escape
    // character adds nothing.
    for (char c : std::string("it froze\bze\x1b"))
        window.TypeCharacter(c);
    EXPECT_EQ(window.GetUserText(), "it frozze");
    window.Press("Continue");
    RunWhile(window, CrashWindow::Page::Progress);
    ASSERT_EQ(window.GetPage(), CrashWindow::Page::Failed);
    EXPECT_EQ(window.GetTitle(), "Connection Failed");
    EXPECT_EQ(window.GetMessage(), "Failed to connect to server.");
    EXPECT_EQ(window.GetTransfer().GetResultCode(), HTTPTransfer::Idle);
    EXPECT_EQ(Labels(window), (std::vector<std::string>{ "Retry", "Cancel" }));

    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\n");
    // The host is changed in the session after the window was made, so this passes only if Retry
    // reads the session again rather than an address kept from the first try.
    session.m_Report.m_SubmitHost = server.Address();
    window.Press("Retry");
    RunWhile(window, CrashWindow::Page::Progress);
    EXPECT_TRUE(window.IsDone());
    // The typed description has to survive the failure page and go out with the second send.
    EXPECT_NE(server.Request().find("\r\n\r\nit frozze\r\n"), std::string::npos);
}

TEST_F(CrashWindowTest, AbortEndsASendThatGetsNoAnswerAndDotsCountTheSeconds)
{
    LoopbackServer silent("", nullptr, false);
    CrashSession session = Session(silent.Address());
    CrashWindow window(session);
    window.Press("Send Report");
    window.Press("Continue");
    for (int second = 1; second <= 10; ++second) {
        // Time is handed to the window directly, so ten seconds pass without waiting.
        window.Tick(1000);
        std::string dots;
        // The dots start over every ten seconds: nine at second 9, none at second 10.
        for (int i = 0; i < second % 10; ++i)
            dots += " .";
        EXPECT_EQ(window.GetMessage(), "Please Wait" + dots);
    }
    window.Press("Abort");
    // The window may need further ticks after Abort before it is done.
    RunWhile(window, CrashWindow::Page::Progress);
    EXPECT_TRUE(window.IsDone());
}

TEST_F(CrashWindowTest, TheReportProgramWritesCrashTextFromARecordHeadless)
{
    // A record as the handler writes it: a raised signal with an application.
    std::string bytes = CrashRecordBytes()
                            .Int32(plat::CRASH_SIGNAL, 11)
                            .Field(plat::CRASH_FOLDER, Data().string())
                            .Field(CRASH_PRODUCT_NAME, "Floeward 2")
                            .Field(CRASH_SHOW_WINDOW, std::string(1, '\1'))
                            .Bytes();
    std::string record = (Data() / "crash.rec").string();
    // The temporary stream is closed at the end of this statement, so the whole record is on disk
    // before the program starts.
    std::ofstream(record, std::ios::binary) << bytes;

    std::string command = std::string(REPORT_PROGRAM_PATH) + " " + record + " 2>/dev/null";
    // A result of 0 means that the shell ran the program and it exited with status 0.
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string text = ReadFile(Data() / "crash.txt");
    // 46 is the length of the expected prefix, its last space included; what follows it is not
    // compared. The record's signal 11 has to come out as an access violation.
    EXPECT_EQ(text.compare(0, 46, "Exception: Access Violation (code 0xc0000005) "), 0) << text;
    EXPECT_NE(text.find("SDL Ver: "), std::string::npos);
    // The program has to remove the record once it has used it.
    EXPECT_FALSE(std::filesystem::exists(record));
}
