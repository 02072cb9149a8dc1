#pragma once

#include "engine/support/Ratio.h"
#include "engine/support/TRect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class ImageHost;

// What the display asks of the application when it is set up.
struct DisplayRequest {
    // The draw buffer: the game area.
    int m_Width = 640;
    int m_Height = 480;
    // Bits per pixel of the full-screen mode: 32, 16 (5-6-5) or 15 (5-5-5).
    int m_ColorDepth = 16;
    // A window widened to the aspect override when that is wider than the buffer.
    bool m_AspectModeEnabled = false;
    Ratio m_AspectRatio;
    // Widening grows the buffer instead of showing bars beside it.
    bool m_GrowBufferToAspect = false;
    // Run the 3D test, or switch 3D on by itself when the test recommends it.
    bool m_Test3D = false;
    bool m_AutoEnable3D = false;
    // Megabytes of video memory below which the 3D test fails, and the
    // recommended amount stored with its results.
    int m_MinVidMemory3D = 6;
    int m_RecommendedVidMemory3D = 14;
};

// Where the 3D test keeps its results between runs: named values of one
// settings key.
class D3DTestStore {
public:
    virtual ~D3DTestStore() = default;
    virtual bool ReadInteger(std::string const& name, uint32_t& value) = 0;
    virtual bool ReadString(std::string const& name, std::string& value) = 0;
    virtual bool ReadData(std::string const& name, std::vector<uint8_t>& value) = 0;
    virtual void WriteInteger(std::string const& name, uint32_t value) = 0;
    virtual void WriteString(std::string const& name, std::string const& value) = 0;
    virtual void WriteData(std::string const& name, std::vector<uint8_t> const& value) = 0;
};

// What the display asks of the application for each present.
struct PresentOptions {
    bool m_WaitForVSync = false;
    // The application times its frames itself: the present does not wait.
    bool m_SoftVSyncWait = false;
    bool m_UsePageFlip = true;
    // A message box is up over the full-screen display: present without flipping.
    bool m_PopupShown = false;
};

// The application as its display sees it.
class DisplayHost {
public:
    virtual ~DisplayHost() = default;

    virtual DisplayRequest GetDisplayRequest() = 0;
    virtual PresentOptions GetPresentOptions() = 0;
    // The refresh rate could not be told or lies outside 60 to 100 Hz.
    virtual void SetVSyncBroken() = 0;
    // The part of the screen the game area covers, as set-up starts.
    virtual void SetScreenBounds(Rect const& bounds) = 0;
    // The host the display's images attach to.
    virtual ImageHost* GetImageHost() = 0;

    // The 3D test's stored results; null when there is nowhere to keep them.
    virtual D3DTestStore* GetTestStore() { return nullptr; }
    // A recorded demo is being replayed: the 3D test takes its decision from it.
    virtual bool IsReplayingDemo() { return false; }
    // A demo is being recorded: the 3D test's decision goes into it.
    virtual bool IsRecordingDemo() { return false; }
    // Records a value from outside into the demo, or replaces it from the replay.
    virtual void SyncDemoString(std::string&) { }
    virtual void SyncDemoBool(bool&) { }
    // The 3D test ran anew (no stored results were taken).
    virtual void Done3DTesting() { }
    // A renderer call failed while running; the text is stored for the next start.
    virtual void ReportRendererError(std::string const&) { }
};

}
