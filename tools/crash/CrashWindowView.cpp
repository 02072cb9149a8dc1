/*
 * Puts the CrashWindow model on the screen and feeds it input. Open creates the window, the
 * presenter and the fonts, and must succeed before Run, whose loop passes messages and elapsed
 * time to the model and then redraws the whole window. Draw reads page, texts and buttons from the
 * model each time, so a page change needs no notice to the view. The view's own state is the
 * scroll position and the cached wrapped lines.
 */
#include "tools/crash/CrashWindowView.h"

#include "engine/fonts/SysFont.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "platform/Clock.h"
#include "platform/Presenter.h"
#include "platform/Surface.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstring>
#include <thread>

using namespace Engine;

namespace {

Color const Face(212, 208, 200);
Color const Shadow(128, 128, 128);
Color const Ink(0, 0, 0);
Color const Paper(255, 255, 255);

// The text box of the crash and details pages.
constexpr int BoxX = 8;
// The box ends at 92 + 168 = 260, 8 pixels above the button row at 268.
constexpr int BoxY = 92;
constexpr int BoxWidth = 384;
constexpr int BoxHeight = 168;

std::vector<std::string> Lines(std::string const& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The comparison includes the end of the text, so "a\n" gives "a" and an empty line, and an
    // empty text gives one empty line. The description's cursor relies on this to move to a new
    // line after Return.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// The lines as the box shows them: each cut into pieces that fit its width.
std::vector<std::string> Wrapped(std::vector<std::string> const& lines, Font* font, int width)
{
    std::vector<std::string> wrapped;
    for (std::string line : lines) {
        // Cuts by width alone, not at spaces. With characters 7 pixels wide and a width of 376, a
        // line of 120 becomes pieces of 53, 53 and 14. Each piece takes at least one character, so
        // the loop ends even when a single character is wider than the box.
        while (line.size() > 1 && font->StringWidth(line) > width) {
            size_t fits = 1;
            while (fits < line.size() && font->StringWidth(line.substr(0, fits + 1)) <= width)
                ++fits;
            wrapped.push_back(line.substr(0, fits));
            line.erase(0, fits);
        }
        wrapped.push_back(line);
    }
    return wrapped;
}

void DrawText(Graphics& g, Font* font, std::string const& text, int x, int y, Color const& color)
{
    g.SetFont(font);
    g.SetColor(color);
    // Callers give the top of the text; the ascent moves it down to the baseline.
    g.DrawString(text, x, y + font->GetAscent());
}

}

CrashWindowView::CrashWindowView(CrashWindow& model)
    : m_Model(model)
{
}

CrashWindowView::~CrashWindowView()
{
    // The presenter was opened on the window, so it goes first. The destructor has to be defined
    // in this file, where the types that the header merely declares are complete.
    m_Presenter.reset();
    m_Window.reset();
}

bool CrashWindowView::Open()
{
    if (!plat::HasDisplay())
        return false;
    m_Window = std::make_unique<plat::Window>();
    if (!m_Window->Create(
            "Fatal Error!", 64, 64, CrashWindow::Width, CrashWindow::Height, plat::WindowMode::Windowed, false))
        return false;
    m_Presenter = std::make_unique<plat::Presenter>();
    if (m_Presenter->OpenWindowed(*m_Window, CrashWindow::Width, CrashWindow::Height) != DD_OK)
        return false;
    // Draw uses these fonts unchecked, which is why Run may follow only a successful Open.
    m_Font = std::make_unique<SysFont>("DejaVu Sans", 8, false, false, false);
    m_BoldFont = std::make_unique<SysFont>("DejaVu Sans", 9, true, false, false);
    m_FixedFont = std::make_unique<SysFont>("DejaVu Sans Mono", 8, false, false, false);
    m_Window->Show();
    m_Window->Raise();
    return true;
}

void CrashWindowView::Run()
{
    uint32_t last = plat::GetTickCount();
    while (!m_Model.IsDone()) {
        plat::Message message;
        // Empties the queue before each redraw, so a burst of input costs one frame.
        while (plat::PeekMessage(message)) {
            switch (message.m_Message) {
            case plat::WM_CLOSE: m_Model.Close(); break;
            case plat::WM_LBUTTONDOWN:
                // The position is packed as x in the low 16 bits and y in the high 16. The signed
                // casts keep a coordinate left of or above the window negative: 0xFFFF becomes -1.
                HandleClick(
                    static_cast<int16_t>(message.m_LParam & 0xFFFF), static_cast<int16_t>(message.m_LParam >> 16));
                break;
            case plat::WM_CHAR: m_Model.TypeCharacter(static_cast<char>(message.m_WParam)); break;
            case plat::WM_MOUSEWHEEL:
                // A wheel value of 120 moves three lines towards the start, -120 three lines
                // towards the end.
                m_ScrollLine = std::max(0, m_ScrollLine - static_cast<int16_t>(message.m_WParam >> 16) / 40);
                break;
            case plat::WM_KEYDOWN: Scroll(message.m_WParam); break;
            default: break;
            }
        }
        uint32_t now = plat::GetTickCount();
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFB to 5 it
        // gives 10.
        m_Model.Tick(now - last);
        last = now;
        Draw();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void CrashWindowView::Scroll(uint32_t key)
{
    // Any other key gives a step of 0 and leaves the position as it is.
    int step = key == plat::VK_UP ? -1
        : key == plat::VK_DOWN    ? 1
        : key == plat::VK_PRIOR   ? -10
        : key == plat::VK_NEXT    ? 10
                                  : 0;
    m_ScrollLine = std::max(0, m_ScrollLine + step);
}

void CrashWindowView::HandleClick(int x, int y)
{
    for (CrashWindow::Button const& button : m_Model.GetButtons()) {
        // The right and lower edges are exclusive: a button at 8 with a width of 188 takes x from
        // 8 to 195.
        if (x >= button.m_X && x < button.m_X + button.m_Width && y >= button.m_Y && y < button.m_Y + button.m_Height) {
            m_Model.Press(button.m_Label);
            // Leaving at once is required, not just quicker: Press may change the page and so
            // rebuild the very list this loop walks.
            return;
        }
    }
}

void CrashWindowView::Draw()
{
    MemoryImage image;
    image.Create(CrashWindow::Width, CrashWindow::Height);
    Graphics g(&image);
    g.SetColor(Face);
    g.FillRect(0, 0, CrashWindow::Width, CrashWindow::Height);

    CrashWindow::Page page = m_Model.GetPage();
    if (page == CrashWindow::Page::Progress) {
        DrawText(g, m_BoldFont.get(), m_Model.GetMessage(), 24, 10, Ink);
    } else {
        DrawText(g, m_BoldFont.get(), m_Model.GetTitle(), 8, 8, Ink);
        DrawText(g, m_BoldFont.get(), m_Model.GetMessage(), 8, 8 + m_BoldFont->GetHeight() + 6, Ink);
    }
    if (page == CrashWindow::Page::Crash || page == CrashWindow::Page::Details) {
        g.SetColor(Paper);
        g.FillRect(BoxX, BoxY, BoxWidth, BoxHeight);
        g.SetColor(Shadow);
        g.DrawRect(BoxX, BoxY, BoxWidth - 1, BoxHeight - 1);
        Font* font = page == CrashWindow::Page::Crash ? m_FixedFont.get() : m_Font.get();
        // Wrapping measures the text piece by piece: it is done again only when the text changes.
        std::string shown = page == CrashWindow::Page::Crash ? m_Model.GetCrashText() : m_Model.GetUserText() + "_";
        // The font is compared too, because the crash and details pages wrap with different fonts
        // and the same text would break elsewhere.
        if (shown != m_WrappedText || font != m_WrappedFont) {
            m_WrappedText = shown;
            m_WrappedFont = font;
            m_WrappedLines = Wrapped(Lines(shown), font, BoxWidth - 8);
        }
        std::vector<std::string> const& lines = m_WrappedLines;
        int lineHeight = font->GetHeight();
        int visible = (BoxHeight - 4) / lineHeight;
        // The crash page follows the scroll position, but no further than a full last view: with
        // 40 lines and 12 visible, the first line is at most 28. The details page ignores
        // scrolling and stays at the end, where the typing cursor is.
        int first = page == CrashWindow::Page::Crash
            ? std::min(m_ScrollLine, std::max(0, static_cast<int>(lines.size()) - visible))
            : std::max(0, static_cast<int>(lines.size()) - visible);
        // The clip is set on a copy, so the buttons drawn later through g are not cut to the text
        // box.
        Graphics inside(g);
        inside.ClipRect(BoxX + 2, BoxY + 2, BoxWidth - 4, BoxHeight - 4);
        for (int i = 0; i < visible && first + i < static_cast<int>(lines.size()); ++i)
            DrawText(inside, font, lines[static_cast<size_t>(first + i)], BoxX + 3, BoxY + 2 + i * lineHeight, Ink);
    }
    for (CrashWindow::Button const& button : m_Model.GetButtons()) {
        g.SetColor(Face);
        g.FillRect(button.m_X, button.m_Y, button.m_Width, button.m_Height);
        g.SetColor(Ink);
        g.DrawRect(button.m_X, button.m_Y, button.m_Width - 1, button.m_Height - 1);
        int width = m_BoldFont->StringWidth(button.m_Label);
        // Centres the label: 40 pixels of text in a button of 188 start 74 pixels from its left
        // edge.
        DrawText(g, m_BoldFont.get(), button.m_Label, button.m_X + (button.m_Width - width) / 2,
            button.m_Y + (button.m_Height - m_BoldFont->GetHeight()) / 2, button.m_Enabled ? Ink : Shadow);
    }

    // Into a surface of the screen's layout, then onto the screen.
    std::shared_ptr<plat::Surface> const& primary = m_Presenter->GetPrimary();
    std::shared_ptr<plat::Surface> frame;
    // The copy below moves 32-bit pixels unchanged, so with any other screen layout the frame is
    // not shown.
    if (!primary || plat::Surface::Create(CrashWindow::Width, CrashWindow::Height, primary->GetLayout(), frame) != DD_OK
        || primary->GetLayout() != plat::PixelLayout::XRGB8888)
        return;
    plat::LockedSurface locked;
    if (frame->Lock(locked) != DD_OK)
        return;
    uint32_t const* bits = image.GetBits();
    // Copies row by row, because the surface's pitch may be larger than the 1600 bytes of an image
    // row.
    for (int y = 0; y < CrashWindow::Height; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.m_Pixels) + static_cast<size_t>(y) * locked.m_Pitch,
            bits + static_cast<size_t>(y) * CrashWindow::Width, CrashWindow::Width * 4);
    // The lock has to end before the blit reads from this surface.
    frame->Unlock();
    primary->Blt(nullptr, frame.get(), nullptr, 0);
}
