// The thirteen cursors: own images drawn by the display as a software cursor
// that a thread of its own moves every 10 ms, or a system cursor, or one of the
// two built-in hands. While there is no software cursor the thread rests: all
// it does is move one.
#include "engine/app/AppBase.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "platform/Clock.h"
#include "platform/CrashHandler.h"
#include "platform/Cursor.h"
#include "platform/Thread.h"
#include "platform/Window.h"

#include <vector>

namespace Engine {

namespace {
    // Valid cursor numbers run from 0 to 12. SetCursorImage ignores others, and EnforceCursor
    // treats them as having no own image.
    constexpr int kCursorCount = 13;
    // The last cursor number. Its own image shows even while custom cursors are switched off, and
    // without one no pointer shape is chosen for it.
    constexpr int kHideUnlessOwn = 12;

    // The two hands, drawn from the top-left corner of their 32 x 32 cells:
    // 'X' black outline, '.' white fill, anything else transparent.
    char const* const kHand[] = {
        "",
        "",
        "",
        "",
        "          XX",
        "         X..X",
        "         X..X",
        "         X..X",
        "         X..XXX",
        "         X..X..XXX",
        "         X..X..X..XX",
        "      XX X..X..X..X.X",
        "     X..XX........X.X",
        "     X...X..........X",
        "      X.............X",
        "       X............X",
        "       X...........X",
        "        X..........X",
        "        X.........X",
        "         X........X",
        "         XXXXXXXXXX",
    };
    char const* const kDraggingHand[] = {
        "",
        "",
        "",
        "",
        "",
        "",
        "           XX XX XX",
        "          X..X..X..X",
        "          X..X..X..XXX",
        "          X..X..X..X..X",
        "       XX X..X..X..X..X",
        "      X..XX...........X",
        "      X...X...........X",
        "       X..............X",
        "        X.............X",
        "        X............X",
        "         X...........X",
        "         X..........X",
        "          XXXXXXXXXX",
    };

    // The row count comes from the array, so a hand may have fewer than 32 rows: those below its
    // last string keep the initial plane values and stay transparent, as does everything right of
    // a short string's end.
    template <size_t Rows>
    std::unique_ptr<plat::Cursor> MakeHand(char const* const (&rows)[Rows], int hotX, int hotY)
    {
        // An AND bit of 1 with an XOR bit of 0 leaves the screen as it is, so the planes start
        // fully transparent. Clearing the AND bit gives black, and setting the XOR bit as well
        // gives white.
        std::vector<uint8_t> andPlane(32 * 4, 0xFF);
        std::vector<uint8_t> xorPlane(32 * 4, 0x00);
        for (size_t y = 0; y < Rows; ++y) {
            for (int x = 0; rows[y][x] != '\0' && x < 32; ++x) {
                // The leftmost pixel is the highest bit of its byte. For x = 10 in row 4 the bit
                // is 0x80 >> 2 = 0x20, in byte 4 * 4 + 1 = 17.
                uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
                size_t at = y * 4 + static_cast<size_t>(x / 8);
                if (rows[y][x] == 'X' || rows[y][x] == '.')
                    andPlane[at] &= static_cast<uint8_t>(~bit);
                if (rows[y][x] == '.')
                    xorPlane[at] |= bit;
            }
        }
        return plat::Cursor::MakeFromMasks(andPlane.data(), xorPlane.data(), 32, 32, hotX, hotY);
    }

    // The system shape of a cursor number without an own image; false for
    // the built-in hands (1, 2) and the hidden cursors (11, 12).
    bool SystemShapeOf(int number, plat::SystemCursor& shape)
    {
        // On false, shape is left unwritten, so the caller must test the result before using it.
        // Number 0 and numbers out of range end in the default arrow.
        switch (number) {
        case 1:
        case 2:
        case 11:
        case kHideUnlessOwn: return false;
        case 3: shape = plat::SystemCursor::IBeam; break;
        case 4: shape = plat::SystemCursor::No; break;
        case 5: shape = plat::SystemCursor::SizeAll; break;
        case 6: shape = plat::SystemCursor::SizeNESW; break;
        case 7: shape = plat::SystemCursor::SizeNS; break;
        case 8: shape = plat::SystemCursor::SizeNWSE; break;
        case 9: shape = plat::SystemCursor::SizeWE; break;
        case 10: shape = plat::SystemCursor::Wait; break;
        default: shape = plat::SystemCursor::Arrow; break;
        }
        return true;
    }
}

void AppBase::MakeBuiltInCursors()
{
    // The hot spot (11, 4) lies on the outline at the tip of the raised finger; that of the
    // dragging hand, (15, 10), lies inside the closed hand.
    m_HandCursor = MakeHand(kHand, 11, 4);
    m_DraggingCursor = MakeHand(kDraggingHand, 15, 10);
}

void AppBase::SetCursorImage(int cursorNum, Image* image)
{
    if (cursorNum < 0 || cursorNum >= kCursorCount)
        return;
    // Only the pointer is stored, and the image it replaces is not deleted here. EnforceCursor
    // then applies the change at once, in case this number is the current one.
    m_CursorImages[static_cast<size_t>(cursorNum)] = image;
    EnforceCursor();
}

void AppBase::EnableCustomCursors(bool enabled)
{
    m_CustomCursorsEnabled = enabled;
    EnforceCursor();
}

// Keeps one system cursor built from the last image, so repeated calls with the same pointer do
// not build it again. An image that is no MemoryImage leaves the cursor empty, and null is passed
// on. The hot spot is the centre: (16, 16) for a 32 x 32 image.
void AppBase::ShowColorCursor(Image* image)
{
    if (image != m_ColorCursorImage || !m_ColorCursor) {
        m_ColorCursor.reset();
        m_ColorCursorImage = image;
        if (auto* pixels = dynamic_cast<MemoryImage*>(image))
            m_ColorCursor = plat::Cursor::MakeFromPixels(pixels->GetBits(), image->GetWidth(), image->GetHeight(),
                image->GetWidth() / 2, image->GetHeight() / 2);
    }
    plat::ShowSystemCursor(m_ColorCursor.get());
}

// Chooses what the pointer looks like from the current state, and is called again whenever part of
// that state changes. An own image comes first, then the override cursor, the built-in hands, the
// system shapes and finally no cursor. Each path tells both the display and the cursor thread
// whether a software cursor is set. Before the display exists it does nothing.
void AppBase::EnforceCursor()
{
    if (!m_DDInterface)
        return;
    // System cursors are made on first use and kept, one per shape.
    auto systemCursor = [this](plat::SystemCursor shape) {
        auto& cursor = m_SystemCursors[static_cast<size_t>(shape)];
        if (!cursor)
            cursor = plat::Cursor::MakeSystem(shape);
        return cursor.get();
    };
    // The display is told to let go of the image before the thread is put to rest. A true result
    // from the display means the picture has to be drawn again.
    auto dropSoftwareCursor = [this]() {
        if (m_DDInterface->SetCursorImage(nullptr))
            m_ForceRedraw = true;
        NoteSoftwareCursor(false);
    };

    // After a crash, or with the mouse outside the window, the plain arrow wins over everything
    // else, even an own image during a replay.
    if (m_SEHOccurred || !m_MouseIn) {
        plat::ShowSystemCursor(systemCursor(plat::SystemCursor::Arrow));
        dropSoftwareCursor();
        m_SysCursorShown = true;
        return;
    }
    // The number is range-checked here because it indexes the array directly.
    Image* own
        = m_CursorNum >= 0 && m_CursorNum < kCursorCount ? m_CursorImages[static_cast<size_t>(m_CursorNum)] : nullptr;
    if (own && (m_PlayingDemoBuffer || m_CustomCursorsEnabled || m_CursorNum == kHideUnlessOwn)) {
        if (m_DDInterface->SetCursorImage(own))
            m_ForceRedraw = true;
        NoteSoftwareCursor(true);
        if (!m_PlayingDemoBuffer && m_DDInterface->m_Is3D) {
            // The cursor thread has no GL: the system draws the own cursor.
            ShowColorCursor(own);
        } else if (!m_PlayingDemoBuffer) {
            plat::ShowSystemCursor(nullptr);
        } else {
            // The recorded cursor is drawn by the display; the real mouse
            // shows that it has no say over the game area.
            int x = 0, y = 0;
            bool over = m_HWnd && m_HWnd->GetCursorPosition(x, y) && x >= 0 && y >= 0 && x < m_Width && y < m_Height;
            plat::ShowSystemCursor(systemCursor(over ? plat::SystemCursor::No : plat::SystemCursor::Arrow));
        }
        m_SysCursorShown = false;
        return;
    }
    // Without a usable own image the override cursor wins. Otherwise number 3, for example, gets
    // the I-beam, while 11 gets null.
    plat::SystemCursor shape;
    if (m_OverrideCursor)
        plat::ShowSystemCursor(m_OverrideCursor);
    else if (m_CursorNum == 1 && m_HandCursor)
        plat::ShowSystemCursor(m_HandCursor.get());
    else if (m_CursorNum == 2 && m_DraggingCursor)
        plat::ShowSystemCursor(m_DraggingCursor.get());
    else if (SystemShapeOf(m_CursorNum, shape))
        plat::ShowSystemCursor(systemCursor(shape));
    else
        plat::ShowSystemCursor(nullptr);
    dropSoftwareCursor();
    m_SysCursorShown = true;
}

void AppBase::StartCursorThread()
{
    if (m_CursorThreadRunning || !m_DDInterface)
        return;
    // Set before the thread starts, so that a second call returns early instead of assigning over
    // a std::thread that is still running.
    m_CursorThreadRunning = true;
    m_CursorThread = std::thread([this]() {
        plat::PrepareThreadForCrashes();
        CursorThreadProc();
    });
}

void AppBase::CursorThreadProc()
{
    plat::ScopedHighPriority priority;
    // The reference is held for the whole loop, so the display must outlive this thread.
    DDInterface& display = *m_DDInterface;
    int movedX = 0, movedY = 0;
    while (!m_Shutdown) {
        plat::Sleep(10);
        if (!AwaitSoftwareCursor())
            break;
        int x = 0, y = 0;
        if (m_PlayingDemoBuffer) {
            x = m_LastDemoMouseX;
            y = m_LastDemoMouseY;
        } else {
            if (!plat::GetGlobalCursorPosition(x, y))
                continue;
            // The system reports desktop coordinates. Taking off the client origin makes them
            // relative to the window, and ClientToPicture turns them into picture coordinates, the
            // space the replayed positions already use.
            x -= display.m_ClientOriginX;
            y -= display.m_ClientOriginY;
            m_HWnd->ClientToPicture(x, y);
        }
        // Until a first frame is drawn the display has no drawn position to compare with, so the
        // thread uses the last one it set itself.
        bool drawn = m_DrawCount > 0;
        int lastX = drawn ? display.m_CursorDrawnX.load() : movedX;
        int lastY = drawn ? display.m_CursorDrawnY.load() : movedY;
        if (x == lastX && y == lastY)
            continue;
        // A tick still in the future counts as long past.
        uint32_t sincePresent = plat::GetTickCount() - m_NextDrawTick;
        // With 16 ms per frame the cursor is moved directly once more than 21 ms have passed since
        // the tick. Sooner than that only the coordinates are stored.
        if (sincePresent > display.m_MillisecondsPerFrame + 5) {
            display.SetCursorPos(x, y);
            movedX = x;
            movedY = y;
        } else {
            display.m_CursorX = x;
            display.m_CursorY = y;
        }
    }
    m_CursorThreadRunning = false;
}

// The flag changes under the lock that AwaitSoftwareCursor holds while testing it, so a wake-up
// cannot slip in between its test and its wait.
void AppBase::NoteSoftwareCursor(bool set)
{
    std::lock_guard<std::mutex> lock(m_CursorRestLock);
    m_SoftwareCursorSet = set;
    m_CursorRest.notify_all();
}

// Changes no state itself: m_Shutdown must be set before the call, or the thread finds its
// condition still false and goes back to rest.
void AppBase::WakeCursorThread()
{
    std::lock_guard<std::mutex> lock(m_CursorRestLock);
    m_CursorRest.notify_all();
}

// Returns at once while a software cursor is set, otherwise blocks. Shutdown wins over a set
// cursor: the result is then false and the thread's loop ends.
bool AppBase::AwaitSoftwareCursor()
{
    std::unique_lock<std::mutex> lock(m_CursorRestLock);
    // A thread woken on this host costs more than its whole pass: with no
    // cursor to move there is no reason to wake it every 10 ms.
    m_CursorRest.wait(lock, [this]() { return m_SoftwareCursorSet || m_Shutdown; });
    return !m_Shutdown;
}

}
