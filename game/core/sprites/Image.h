#pragma once

#include <cstdint>
#include <string>

#include "engine/support/TRect.h"
#include "engine/support/Vector2.h"
#include "game/core/save/SaveObject.h"

struct lua_State;
class CLua;

namespace Engine {
class Graphics;
class Image;
}

namespace kelvo {

class CXmlDataReader;
class CXmlDataWriter;

// The game's sprite: an engine image (by resource id, or handed in) with a
// position, opacity, scale, explicit size, an animation clock for the image's cel
// animation, drawing flags, a row wave and a scripted swing with an extra angle.
// Owners hold sprites as plain members, advance them with the elapsed time and
// draw them with the frame's drawing context. Sprites do not own their images.
// Times are milliseconds, angles radians. Saved as the element "image".
class CImage : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 9999;
    static constexpr char const* kUnknownId = "UNKNOWN ID";

    // Drawing flags; scripts see them as constants of "image_class".
    enum Flags : int32_t {
        BACKWARD_ANIMATION = 1, // cel c of the animation is drawn as (columns - c - 1)
        MIRRORED = 2, // unrotated draws mirror the cel horizontally
        STOP_ANIMATION = 4, // cel 0 is drawn whatever the clock says
        BOX_IMAGE = 8, // unrotated draws stretch the cel as a nine-part box
        CENTER_POS = 16, // the position given is the centre of the drawn rectangle
        SMOOTH_ANIMATION = 32, // neighbouring frames are cross-faded
    };

    // The row wave of DrawOscillating.
    struct COscillation {
        bool m_On = false;
        float m_Period = 0.0f;
        float m_Phase = 0.0f;
        float m_Amplitude = 0.0f;
    };

    // The scripted swing: its clock and the values handed to the script function
    // "update_image_oscillation", which answers with the extra angle; the pivot is
    // the rotation centre relative to the drawn top-left corner.
    struct CDrawParams {
        bool m_Present = false;
        float m_Period = 0.0f;
        float m_Time = 0.0f;
        float m_Value1 = 0.0f;
        float m_Value2 = 0.0f;
        Engine::Vector2 m_Pivot;
    };

    // The resource manager's image for the id (none when it is unknown or not loaded).
    CImage(std::string const& id, int32_t x, int32_t y);
    // The same at (0, 0): the script constructor "image_class"(id).
    explicit CImage(std::string const& id);
    // The image given (may be null), with the id "UNKNOWN ID".
    CImage(Engine::Image* image, int32_t x, int32_t y);

    // Image by id or handle; the Reset forms also end a play-once animation and
    // set the clock to 0.
    void SetImageId(std::string const& id);
    void ResetImageId(std::string const& id);
    void SetImageHandle(Engine::Image* image);
    void ResetImageHandle(Engine::Image* image);

    void SetPos(int32_t x, int32_t y);
    // Recomputes the dimensions only when the scale changes.
    void SetScale(float scale);
    void SetFlags(int32_t flags) { m_Flags = flags; }
    void AddFlags(int32_t flags) { m_Flags |= flags; }
    void RemoveFlags(int32_t flags) { m_Flags &= ~flags; }
    // Held within 0..255.
    void SetAlpha(int32_t alpha);
    void SetSize(float width, float height);
    void SetTime(int32_t time) { m_Time = static_cast<float>(time); }
    void ResetTime() { m_Time = 0.0f; }
    // With a cel animation: the clock at a random point of the animation's cycle.
    void RandomizeTime();
    // Clears "stop_animation" and plays the animation once from its start; the
    // update that reaches its end sets "stop_animation" again.
    void PlayAnimationOnce();
    bool IsAnimatingOnce() const { return m_AnimatingOnce; }
    void SetDiffAngle(float angle) { m_DiffAngle = angle; }
    // Turns the row wave on; the phase is kept.
    void SetOscillation(float period, float amplitude);
    // Sets the scripted swing's values; its clock is kept.
    void SetDrawParams(float period, float value1, float value2, Engine::Vector2 const& pivot);
    // The text form "period value1 value2 pivot-x pivot-y" (whole-number period
    // and second value); an empty text changes nothing, a missing pivot is (0, 0).
    void SetDrawParamsFromString(std::string const& text);

    // The animation's frame for the clock: -1 without image, 0 without animation.
    int32_t GetFrame() const;
    // The number of frames: 0 without image or animation.
    int32_t GetFrameCount() const;
    // The alpha byte (in bits 24..31) of the pixel at column x, row y, rows taken
    // as wide as the dimensions; 0 outside the pixels.
    int32_t GetPixelAlpha(int32_t x, int32_t y) const;

    // Advances the clock, the play-once animation, the row wave and the swing,
    // which calls "update_image_oscillation" in m_ScriptState.
    void Update(float elapsed);

    // Drawing (ImageDraw.cpp). Every operation draws nothing without an image.
    // The main draw: swing, cel by the clock and flags, cross-fade, alpha, size,
    // scale, centring, box and mirroring.
    void Draw(Engine::Graphics& g, int32_t x, int32_t y);
    void DrawAtPos(Engine::Graphics& g);
    // One cel, or one rectangle of the image, unrotated.
    void DrawCel(Engine::Graphics& g, int32_t x, int32_t y, int32_t cel);
    void DrawRegion(Engine::Graphics& g, int32_t x, int32_t y, Engine::Rect const& source);
    void DrawPart(Engine::Graphics& g, int32_t x, int32_t y, Engine::Rect const& source);
    // Rotated about (centerX, centerY) relative to (x, y); -1, -1 is the default
    // centre. Scaled sprites are drawn through a transform about the rectangle's centre.
    void DrawRegionRotated(Engine::Graphics& g, int32_t x, int32_t y, double angle, Engine::Rect const& source,
        int32_t centerX, int32_t centerY);
    // The current cel rotated and scaled; angle 0 is the main draw.
    void DrawTransformed(Engine::Graphics& g, int32_t x, int32_t y, float angle, int32_t centerX, int32_t centerY);
    // The main draw's cels and cross-fade, each cel rotated.
    void DrawFrameBlended(Engine::Graphics& g, int32_t x, int32_t y, float angle, int32_t centerX, int32_t centerY);
    // The whole image at the own position as a row wave: the top row swings with
    // the full amplitude, the bottom row stays.
    void DrawOscillating(Engine::Graphics& g);

    // Saving: one "image" row of position, clock, flags, dimensions, scale, size
    // and id. Load keeps the current image when the id is unknown.
    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);
    // Enters the type into the save framework (without a creator: owners load
    // sprites in place). Called once at start-up.
    static void RegisterSaveType();

    // Registers "image_class" into a script state (ImageBindings.cpp).
    static void RegisterLua(lua_State* state);

    Engine::Image* m_Image = nullptr;
    Engine::Vector2 m_Pos;
    int32_t m_Alpha = 255;
    float m_Time = 0.0f;
    int32_t m_Flags = 0;
    // The drawn frame size: cel size times scale, rounded down; 1 x 1 without image.
    Engine::Vector2 m_Dimensions{ 1.0f, 1.0f };
    float m_Scale = 1.0f;
    bool m_AnimatingOnce = false;
    // The explicit drawn size, used only when both components are non-zero.
    Engine::Vector2 m_Size;
    std::string m_Id;
    COscillation m_Oscillation;
    CDrawParams m_DrawParams;
    float m_DiffAngle = 0.0f;
    // Receives "update_image_oscillation"; not owned, set by the owner.
    CLua* m_ScriptState = nullptr;

private:
    void UpdateDimensions();
    // The cel the clock and the flags choose.
    int32_t GetCelToDraw() const;
    // The main draw from the cel on: the cel, with the neighbouring frames
    // cross-faded around it; drawCel draws one cel.
    template <typename DrawOneCel>
    void DrawBlended(Engine::Graphics& g, DrawOneCel const& drawCel);
};

// Draws the whole image with its top-left at position as a row wave: row r is
// moved sideways by sin(6.283 phase / period + 6.283 r / H) x (1 - r / H) x
// amplitude, so the top row swings fully and the bottom row stays. The period
// must not be 0.
void DrawRowWave(Engine::Graphics& g, Engine::Image* image, Engine::Vector2 const& position, float phase, float period,
    float amplitude);

// Passes a sprite to a script as an "image_class" reference (ImageBindings.cpp).
void PushScriptObject(lua_State* state, CImage* image);

// The image of a resource id from the application's resource manager; null when
// the id is unknown or not loaded, or before the resource manager exists.
Engine::Image* FindImageResource(std::string const& id);

}
