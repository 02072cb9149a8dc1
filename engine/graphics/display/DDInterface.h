#pragma once

#include "engine/graphics/display/DisplayHost.h"
#include "engine/graphics/display/NativeDisplay.h"
#include "engine/support/CriticalSection.h"
#include "engine/support/Ratio.h"
#include "engine/support/TRect.h"
#include "platform/ResultCodes.h"
#include "platform/Surface.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace plat {
class Presenter;
class Surface;
class Window;
}

namespace Engine {

class D3DInterface;
class D3DTester;
class DDImage;
class Image;
class MemoryImage;

// The display of the engine: the screen of one window, windowed or full
// screen, the draw buffer every frame is composed in (the screen image), the
// present of each finished frame, the software mouse cursor, the pixel format
// and additive saturation tables for the software blitters, and the set of all
// display images. Its critical section m_Lock serialises everything that
// touches surfaces: set-up, present, surface creation, the cursor and the
// image set.
class DDInterface : public NativeDisplay {
public:
    // Results of Init.
    enum : int {
        RESULT_OK = 0,
        RESULT_FAIL = 1,
        RESULT_DD_CREATE_FAIL = 2,
        RESULT_SURFACE_FAIL = 3,
        RESULT_EXCLUSIVE_FAIL = 4,
        RESULT_DISPCHANGE_FAIL = 5,
        RESULT_INVALID_COLORDEPTH = 6,
        RESULT_3D_INIT_FAIL = 7,
    };

    // Creates nothing of the screen yet; Init does.
    explicit DDInterface(DisplayHost* application);
    DDInterface(DDInterface const&) = delete;
    DDInterface& operator=(DDInterface const&) = delete;
    ~DDInterface() override;

    // Sets the display up for the window, windowed or full screen, at the
    // application's size; every change of window or mode runs it again. On a
    // failure m_ErrorString tells the failing step.
    int Init(plat::Window* window, bool windowed);
    // Presents the draw buffer (the part given, or all of it); false when the
    // display is not set up or the present failed.
    bool Redraw(Rect const* rect = nullptr);
    // The window must be shown whole again (an expose): the next present
    // does not go by the frame's changes.
    void ForgetShownFrame();
    DDImage* GetScreenImage() { return m_ScreenImage.get(); }
    // Draws the frames into the secondary surface instead of the draw surface.
    void SetDrawInVideoMemory(bool drawInVideoMemory);
    // A surface in the display's pixel format; DDERR_NOTINITIALIZED before Init.
    ResultCode CreateSurface(int width, int height, bool videoMemory, std::shared_ptr<plat::Surface>& out);
    void AddDDImage(DDImage* image);
    void RemoveDDImage(DDImage* image);
    // False for a result that is no failure; otherwise the error text becomes
    // "<operation>: <result name>" and the result is true.
    bool GotDXError(ResultCode result, char const* operation);
    static std::string ResultCodeName(int result);
    void Cleanup();
    // Runs the 3D test once, when the application asks for it (or for 3D to
    // be switched on by itself), and sets m_Is3D from its outcome; false when
    // no test ran. A display that draws in software whatever the test finds,
    // on a machine that keeps the test's results, leaves the test for later
    // (the test loads the OpenGL driver): RunDeferred3DTest runs it then.
    bool Test3D();
    // Runs a test that Test3D left for later; true when one ran.
    bool RunDeferred3DTest();
    // Drops the image's texture data (any thread).
    void RemoveImageTexture(MemoryImage* image);
    // The draw surface's pixels from the 3D render target.
    bool ReadBack3D(plat::Surface& surface);

    // The software cursor. Positions are in client coordinates; the image is
    // borrowed, null for none. True when the image changed.
    bool SetCursorImage(Image* image);
    // Any thread: stores the position and moves the cursor on the screen
    // between frames (a present under way draws it itself).
    void SetCursorPos(int x, int y);
    void DrawCursorTo(plat::Surface* surface);
    void MoveCursorTo(plat::Surface* surface, int x, int y);
    void RestoreOldCursorArea(plat::Surface* surface);

    DisplayHost* m_Application = nullptr;
    std::unique_ptr<D3DInterface> m_D3DInterface;
    std::unique_ptr<D3DTester> m_D3DTester;
    bool m_Is3D = false;
    // The 3D test waits until its answer is asked for.
    bool m_3DTestDeferred = false;
    // The 3D test ran anew (it took no stored results); the application
    // clears it once it has acted on it.
    bool m_3DTestedAnew = false;
    // A 3D frame could not be begun during this run.
    bool m_3DFrameFailed = false;
    CriticalSection m_Lock;
    // Read by the cursor thread.
    std::atomic<bool> m_InRedraw{ false };
    // Stands in for the DirectDraw object: the window's screen.
    std::unique_ptr<plat::Presenter> m_Presenter;
    std::shared_ptr<plat::Surface> m_PrimarySurface;
    std::shared_ptr<plat::Surface> m_SecondarySurface;
    std::shared_ptr<plat::Surface> m_DrawSurface;
    int m_Width = 0;
    int m_Height = 0;
    Ratio m_AspectRatio;
    int m_DesktopWidth = 0;
    int m_DesktopHeight = 0;
    Ratio m_DesktopAspectRatio;
    bool m_IsWidescreen = false;
    int m_DisplayWidth = 0;
    int m_DisplayHeight = 0;
    Ratio m_DisplayAspectRatio;
    Rect m_PresentationRect;
    int m_FullscreenBits = 0;
    uint32_t m_RefreshRate = 60;
    // Read by the cursor thread.
    std::atomic<uint32_t> m_MillisecondsPerFrame{ 16 };
    std::unique_ptr<uint32_t[]> m_RedAddTable;
    std::unique_ptr<uint32_t[]> m_GreenAddTable;
    std::unique_ptr<uint32_t[]> m_BlueAddTable;
    bool m_Initialized = false;
    plat::Window* m_HWnd = nullptr;
    bool m_IsWindowed = true;
    std::unique_ptr<DDImage> m_ScreenImage;
    std::set<DDImage*> m_DDImageSet;
    bool m_DrawInVideoMemory = false;
    int m_CursorAreaWidth = 64;
    int m_CursorAreaHeight = 64;
    // Written by the cursor thread, read under m_Lock.
    std::atomic<int> m_CursorX{ 0 };
    std::atomic<int> m_CursorY{ 0 };
    // Read by the cursor thread without the lock.
    std::atomic<int> m_CursorDrawnX{ 0 };
    std::atomic<int> m_CursorDrawnY{ 0 };
    // Where the client area lay on the desktop at the last present, for the
    // cursor thread, which must not ask the window itself.
    std::atomic<int> m_ClientOriginX{ 0 };
    std::atomic<int> m_ClientOriginY{ 0 };
    Image* m_CursorImage = nullptr;
    // Whether the primary surface holds the frame last presented, for the
    // cursor to be moved on it.
    bool m_PrimaryHoldsFrame = false;
    bool m_HasOldCursorArea = false;
    std::shared_ptr<plat::Surface> m_OldCursorArea;
    std::shared_ptr<plat::Surface> m_NewCursorArea;
    std::unique_ptr<DDImage> m_OldCursorAreaImage;
    std::unique_ptr<DDImage> m_NewCursorAreaImage;
    std::string m_ErrorString;
    // What the frames changed since the last present, kept between presents.
    std::vector<Rect> m_FrameChanges;
    std::vector<plat::SurfaceRect> m_ChangedEdges;

private:
    // Runs the 3D test now and sets m_Is3D from its outcome.
    void RunTest(DisplayRequest const& request);
    int InitWindowed();
    int InitFullScreen();
    // The window is made for GL exactly while the 3D path is on.
    bool MatchWindowTo3D();
    bool Redraw3D(bool waitForVSync);
    ResultCode MakeCursorAreas();
    void MakeAddTables();
    // The area under the cursor at (x, y) cut to bounds, as the rectangle
    // within the save area and the rectangle on the screen surface.
    bool CursorArea(int x, int y, Rect const& bounds, Rect& areaRect, Rect& surfaceRect) const;
    // Blits the area under the cursor at (x, y) of surface into the save area;
    // a blit refused once is tried again cut to the primary surface.
    bool SaveCursorArea(plat::Surface* surface, int x, int y, plat::Surface* area);
    // Draws the cursor image into an area image with its centre at the
    // area's centre moved by (dx, dy).
    void DrawCursorIntoArea(DDImage* areaImage, int dx, int dy);
};

}
