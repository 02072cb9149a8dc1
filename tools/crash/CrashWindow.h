#pragma once

#include "engine/support/HTTPTransfer.h"
#include "tools/crash/CrashSession.h"

#include <cstdint>
#include <string>
#include <vector>

// The crash window's pages and what their buttons do, apart from drawing: the
// crash page with the text, the details page that asks the user for a
// description, the progress page while the report is sent, and the page that
// offers to retry a failed send. Positions are pixels of the 400 x 300 window.
class CrashWindow {
public:
    enum class Page { Crash, Details, Progress, Failed };

    struct Button {
        std::string m_Label;
        int m_X = 0;
        int m_Y = 0;
        int m_Width = 0;
        int m_Height = 0;
        bool m_Enabled = true;
    };

    static constexpr int Width = 400;
    static constexpr int Height = 300;
    static constexpr size_t MaxUserText = 8191;

    explicit CrashWindow(CrashSession const& session);

    Page GetPage() const { return m_Page; }
    std::string GetTitle() const;
    // The page's own text: the heading of the crash and details pages, the
    // message of the failed page, the "Please Wait" line of the progress page.
    std::string GetMessage() const;
    std::vector<Button> const& GetButtons() const { return m_Buttons; }
    std::string const& GetCrashText() const { return m_Session.m_Text.m_Text; }
    std::string const& GetUserText() const { return m_UserText; }
    // The window's loop ends.
    bool IsDone() const { return m_Done; }

    // A press of the button with that label; disabled or absent buttons do nothing.
    void Press(std::string const& label);
    // The window's close box.
    void Close();
    // Typing into the description on the details page (backspace deletes).
    void TypeCharacter(char character);
    // Time passing: the result of the send is looked at every 20 ms, the
    // progress line gains a dot every second.
    void Tick(uint32_t milliseconds);

    Engine::HTTPTransfer& GetTransfer() { return m_Transfer; }
    std::string const& GetLastRequest() const { return m_LastRequest; }

private:
    void ShowPage(Page page);
    void Submit();
    void PollTransfer();

    CrashSession const& m_Session;
    Page m_Page = Page::Crash;
    std::vector<Button> m_Buttons;
    std::string m_UserText;
    bool m_Done = false;
    uint32_t m_PollTime = 0;
    uint32_t m_DotTime = 0;
    int m_Dots = 0;
    Engine::HTTPTransfer m_Transfer;
    std::string m_LastRequest;
};
