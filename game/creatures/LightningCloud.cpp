/*
 * Runs a storm cloud that drifts in, darkens, strikes pieces of the grid with lightning and drifts
 * out brightening again. UpdateStates takes it from Approaching to Hunting, back and forth between
 * Hunting and Striking, and finally to Leaving; Hunt picks the target and Shoot removes the pieces
 * around it. One clock, m_LeftTimeCloud, drives the blend of the light and dark pictures:
 * s_DarkTime is fully light, 0 fully dark. The pictures are private copies made by SetImage, which
 * must succeed before the glow effect is built. Save and Load keep the running state, and pictures
 * and opacities are rebuilt from it.
 */
#include "game/creatures/LightningCloud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/app/AppBase.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/d3d/TextureData.h"
#include "engine/graphics/display/DDImage.h"
#include "game/core/app/Application.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/script/EventLua.h"
#include "game/play/Level.h"
#include "game/play/effects/ElementEffects.h"
#include "game/play/grid/GridContainer.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

// Shared by all clouds. At these zeros the shades switch without a fade, the approach ends at the
// first step, and the cloud leaves again because 0 strikes already meet the count.
float CLightningCloud::s_DarkTime = 0.0f;
int32_t CLightningCloud::s_ShotCount = 0;
int32_t CLightningCloud::s_StrikeSize = 0;
int32_t CLightningCloud::s_StrikeRings = 0;
float CLightningCloud::s_TimeBeginDark = 0.0f;
int32_t CLightningCloud::s_MinLengthLightning = 0;
int32_t CLightningCloud::s_Saturation = 0;
int32_t CLightningCloud::s_Luminosity = 0;

namespace {

    char const kElement[] = "lightning_cloud";
    // The order has to match the values in Save and Load one for one; a new column needs its place
    // in all three.
    char const* const kColumns[] = { "speed", "pos", "image", "dead", "score", "is_darking", "is_lightning",
        "left_time_cloud", "left_shoot_count", "left_time_begin_dark", "state", "target", "event_called" };
    char const* const kPropertyColumns[] = { "image", "miny", "maxy", "score" };
    char const kGroup[] = "lightning_cloud";
    char const kBolt[] = "IMAGE_LIGHTNING";
    // The strips in which a cloud looks for pieces reach this far down.
    constexpr int32_t kSearchHeight = 600;
    // The near strip: this many pixels ahead of the cloud's middle.
    constexpr int32_t kNearWidth = 100;
    // A saved position, speed or target beyond this cannot come from play.
    constexpr float kFarthest = 100000.0f;

    int32_t ConstantInt(char const* name)
    {
        int32_t value = 0;
        CConstants::Instance().GetInt(kGroup, name, value);
        return value;
    }

    // Written as "within the limit" so that NaN fails as well, since each comparison with it is
    // false.
    bool IsPlausible(Engine::Vector2 const& point)
    {
        return std::abs(point.m_X) <= kFarthest && std::abs(point.m_Y) <= kFarthest;
    }

    // A private copy of a picture, owned by the caller. On the 3D path it
    // becomes one texture of the next powers of two (up to the device's
    // largest), made once on the main thread when it is first drawn.
    std::shared_ptr<Engine::MemoryImage> CopyPicture(Engine::Image* picture)
    {
        std::shared_ptr<Engine::MemoryImage> copy(Engine::gAppBase->CopyImage(picture));
        copy->m_TextureFlags |= Engine::TEXTURE_MIN_SUBDIVIDE;
        copy->ScanAlphaAfterChange();
        return copy;
    }

    // After the pixels were edited: the draws see the new pixels and their
    // opacity (a copy starts out taken for opaque until it is scanned).
    void CommitPixels(Engine::MemoryImage& picture)
    {
        picture.MarkBitsChanged();
        picture.ScanAlphaAfterChange();
    }

}

// Needs HasPictures to have passed for the id, as the dark picture is used without a check for
// null.
CLightningCloudEffect::CLightningCloudEffect(std::string const& imageId)
{
    CConstants::Instance().GetFloat(kGroup, "flash_period", m_Period);
    Engine::Image* mask = FindImageResource(imageId + "_MASK");
    m_Image = CopyPicture(FindImageResource(imageId + "_DARK"));
    // The colours inverted, the opacity from the mask's lowest byte; the
    // pictures are of one size (HasPictures).
    uint32_t* bits = m_Image->GetBits();
    auto* maskImage = dynamic_cast<Engine::MemoryImage*>(mask);
    uint32_t const* maskBits = maskImage ? maskImage->GetBits() : nullptr;
    size_t const count = static_cast<size_t>(m_Image->GetWidth()) * static_cast<size_t>(m_Image->GetHeight());
    for (size_t i = 0; i < count; ++i) {
        uint32_t const m = maskBits ? maskBits[i] : 0u;
        // A pixel 0xFF102030 under a mask value ending in 0x80 becomes 0x80EFDFCF. The picture's
        // own opacity is discarded.
        bits[i] = (~bits[i] & 0x00FFFFFFu) | (m & 0xFFu) << 24;
    }
    CommitPixels(*m_Image);
}

// The time restarts at 0 and drops what ran over. A period of 0 or less holds it at 0, and
// GetAlpha then returns the maximum.
void CLightningCloudEffect::Update(float dt)
{
    m_Time += dt;
    if (m_Time >= m_Period)
        m_Time = 0.0f;
}

int32_t CLightningCloudEffect::GetAlpha(int32_t min, int32_t max) const
{
    if (m_Period <= 0.0f)
        return max;
    // The single-precision constants of the pulse, not exact multiples of pi.
    float const phase = m_Time / m_Period;
    // The first half climbs from min to midway. The second starts at about 85 percent of the range
    // (angle 7.07), peaks at 0.6 of the period and falls to min at its end, where the wrap to 0
    // goes on from min.
    float const a = m_Time < 0.5f * m_Period ? phase * 3.1415f - 1.57075f : phase * 7.85375f + 3.1415f;
    float const s = std::sin(a);
    return static_cast<int32_t>((s + 1.0f) * 0.5f * static_cast<float>(max - min) + static_cast<float>(min));
}

void CLightningCloudEffect::Draw(Engine::Graphics& g, Engine::Vector2 const& pos)
{
    int32_t const alpha = std::clamp(GetAlpha(ConstantInt("flash_min_alpha"), ConstantInt("flash_max_alpha")), 0, 255);
    // A tint of opacity 0 would draw the glow whole.
    if (alpha == 0)
        return;
    g.PushState();
    g.SetTintImages(true);
    g.SetColor(Engine::Color(255, 255, 255, alpha));
    g.SetDrawMode(ConstantInt("flash_additive_mode") != 0 ? Engine::DRAWMODE_ADDITIVE : Engine::DRAWMODE_NORMAL);
    g.DrawImage(m_Image.get(), static_cast<int32_t>(pos.m_X), static_cast<int32_t>(pos.m_Y));
    g.PopState();
}

// The cloud starts fully light with its clock at s_DarkTime. If the pictures do not fit, it is
// made dead and without an effect, so m_Effect has to be tested before use.
CLightningCloud::CLightningCloud(std::string const& imageId, Engine::Vector2 const& pos, Engine::Vector2 const& speed,
    int32_t score, CGridContainer* gridContainer)
    : m_Speed(speed)
    , m_Pos(pos)
    , m_Score(score)
    , m_GridContainer(gridContainer)
{
    m_LeftTimeCloud = s_DarkTime;
    if (!SetImage(imageId)) {
        m_Dead = true;
        return;
    }
    m_Effect = std::make_shared<CLightningCloudEffect>(imageId);
    // A cloud moving right starts one width further left, so that its right edge and not its left
    // lies at the given place: x 0 and width 200 give -200.
    if (m_Speed.m_X > 0.0f)
        m_Pos.m_X -= static_cast<float>(m_Picture->GetWidth());
    UpdateAlphas();
}

bool CLightningCloud::HasPictures(std::string const& imageId)
{
    Engine::Image* picture = FindImageResource(imageId);
    Engine::Image* dark = FindImageResource(imageId + "_DARK");
    Engine::Image* mask = FindImageResource(imageId + "_MASK");
    bool const complete = picture && dark && mask;
    // Equal sizes matter because the effect walks the dark picture and the mask with one index.
    // The mask must also be a MemoryImage, as its pixels are read directly.
    if (complete && picture->GetWidth() == dark->GetWidth() && picture->GetWidth() == mask->GetWidth()
        && picture->GetHeight() == dark->GetHeight() && picture->GetHeight() == mask->GetHeight()
        && dynamic_cast<Engine::MemoryImage*>(mask))
        return true;
    // The set remembers ids across calls, so each one is reported only once however often a cloud
    // of it is asked for.
    static std::set<std::string> reported;
    if (reported.insert(imageId).second) {
        std::printf("Lightning cloud \"%s\": %s; no cloud of it is made\n", imageId.c_str(),
            complete ? "its picture, _DARK and _MASK differ in size" : "a picture of it, _DARK or _MASK is missing");
    }
    return false;
}

bool CLightningCloud::SetImage(std::string const& imageId)
{
    if (!HasPictures(imageId))
        return false;
    Engine::Image* source = FindImageResource(imageId);
    // Two copies are needed: one stays plain while the other is recoloured below, and the shared
    // resource is left untouched. The image handles get bare pointers, so m_Picture and
    // m_DarkPicture have to live as long as they are drawn.
    m_Picture = CopyPicture(source);
    m_DarkPicture = CopyPicture(source);
    m_Image.SetImageHandle(m_Picture.get());
    // Save writes this id, and Load uses it to build the pictures again.
    m_Image.m_Id = imageId;
    m_DarkImage.SetImageHandle(m_DarkPicture.get());

    // The dark picture: saturation and lightness shifted, the plain picture's
    // opacity kept. A run of pixels of one colour shares its conversion: the
    // clouds are drawn in rows of one colour under a changing opacity.
    Engine::AppBase& app = *Engine::gAppBase;
    uint32_t const* plain = m_Picture->GetBits();
    uint32_t* dark = m_DarkPicture->GetBits();
    int const count = m_Picture->GetWidth() * m_Picture->GetHeight();
    for (int i = 0; i < count;) {
        uint32_t const colour = plain[i] & 0x00FFFFFFu;
        int end = i + 1;
        while (end < count && (plain[end] & 0x00FFFFFFu) == colour)
            ++end;
        uint32_t hsl = 0;
        app.ConvertRGBToHSL(&plain[i], &hsl, 1);
        // The packed value holds hue in the low byte, then saturation, then lightness. The shifts
        // are clamped, so saturation 40 shifted by -60 becomes 0 and does not spill into a
        // neighbouring byte.
        int32_t const saturation = std::clamp(static_cast<int32_t>(hsl >> 8 & 0xFFu) + s_Saturation, 0, 255);
        int32_t const lightness = std::clamp(static_cast<int32_t>(hsl >> 16 & 0xFFu) + s_Luminosity, 0, 255);
        uint32_t shifted = 0xFF000000u | static_cast<uint32_t>(lightness) << 16 | static_cast<uint32_t>(saturation) << 8
            | (hsl & 0xFFu);
        app.ConvertHSLToRGB(&shifted, &shifted, 1);
        // The run was matched on colour alone, so the opacity has to come from each pixel itself.
        for (; i < end; ++i)
            dark[i] = (shifted & 0x00FFFFFFu) | (plain[i] & 0xFF000000u);
    }
    CommitPixels(*m_DarkPicture);

    m_LightningImage.SetImageId(kBolt);
    // A stopped bolt means that no strike is under way; UpdateStates starts it when it finds the
    // flag in Striking.
    m_LightningImage.AddFlags(CImage::STOP_ANIMATION);
    return true;
}

void CLightningCloud::UpdateAlphas()
{
    if (s_DarkTime <= 0.0f) {
        // Without a darkening time the shades switch at once: dark from the
        // end of the darkening until the cloud leaves.
        bool const dark = (m_State == Hunting || m_State == Striking) && !m_IsDarking;
        m_Image.SetAlpha(dark ? 0 : 255);
        m_DarkImage.SetAlpha(dark ? 255 : 0);
        return;
    }
    // Each picture takes half of the time to fade, so one of them is at full opacity throughout.
    // With s_DarkTime 1000, 750 left gives light 255 and dark 127, 500 gives both 255, and 250
    // gives light 127 and dark 255.
    float const f = 255.0f / (0.5f * s_DarkTime);
    m_Image.SetAlpha(static_cast<int32_t>(std::clamp(m_LeftTimeCloud * f, 0.0f, 255.0f)));
    m_DarkImage.SetAlpha(static_cast<int32_t>(std::clamp((s_DarkTime - m_LeftTimeCloud) * f, 0.0f, 255.0f)));
}

// Speeds are in pixels a second. Once dead, a cloud stays dead; it dies past the edge it is
// heading for, and a horizontal speed of 0 counts as heading left.
void CLightningCloud::Move(float dt)
{
    m_Pos.m_X += m_Speed.m_X * dt / 1000.0f;
    m_Pos.m_Y += m_Speed.m_Y * dt / 1000.0f;
    if (m_Speed.m_X > 0.0f)
        m_Dead = m_Dead || m_Pos.m_X > kRightEdge;
    else
        m_Dead = m_Dead || m_Pos.m_X < -m_Image.m_Dimensions.m_X;
}

void CLightningCloud::BeginDarkening()
{
    m_IsDarking = true;
    m_IsLightning = false;
    CApplication::Instance().PlaySound("SOUND_CLOUD_TRANSFORM");
}

// The clock is not reset, so a cloud stopped halfway through its darkening brightens from that
// shade without a jump.
void CLightningCloud::StartLeaving()
{
    m_State = Leaving;
    m_IsDarking = false;
    m_IsLightning = true;
}

void CLightningCloud::RaiseDarkening()
{
    // Set before the call, so that a script that destroys the cloud from inside the event does not
    // raise it a second time. The flag is saved too, and a loaded cloud does not repeat the event.
    m_EventCalled = true;
    CEventLua::Instance().CallFunction("on_cloud_darkening", { this });
}

// A cloud destroyed before it was half dark has not raised its event yet, so it does so here; the
// script gets it once either way.
void CLightningCloud::Destroy()
{
    StartLeaving();
    CApplication::Instance().PlaySound("SOUND_CLOUD_DESTROY");
    if (!m_EventCalled)
        RaiseDarkening();
}

// A won or ending level sends the cloud away. While paused only a leaving cloud moves on, but the
// strike effects keep running, so pieces already hit finish their animation.
void CLightningCloud::Update(float dt, bool paused)
{
    CLevel const* level = CPlayerInfo::Instance().GetLevel();
    if (level && (level->m_State == CLevel::WIN || level->m_State == CLevel::ENDING) && m_State != Leaving)
        StartLeaving();
    if (!paused || m_State == Leaving)
        UpdateStates(dt);
    level_effects::UpdateAll(m_StrikeEffects, dt);
}

// The state blocks run one after another, not as alternatives, so a change can take effect in the
// same step: a target reached in Hunt starts its bolt at once. The way back from Striking to
// Hunting shows only at the next step, because that block lies above.
void CLightningCloud::UpdateStates(float dt)
{
    if (m_IsDarking) {
        m_LeftTimeCloud -= dt;
        // Without a darkening time the cloud is dark at once, and the event
        // comes with that.
        if (!m_EventCalled && (m_LeftTimeCloud < 0.5f * s_DarkTime || m_LeftTimeCloud <= 0.0f))
            RaiseDarkening();
        // The exact 0 matters: Hunting compares the clock with 0 to know that the cloud is fully
        // dark.
        if (m_LeftTimeCloud <= 0.0f) {
            m_LeftTimeCloud = 0.0f;
            m_IsDarking = false;
        }
        UpdateAlphas();
    }
    if (m_IsLightning) {
        m_LeftTimeCloud += dt;
        if (m_LeftTimeCloud >= s_DarkTime) {
            m_LeftTimeCloud = s_DarkTime;
            m_IsLightning = false;
        }
        UpdateAlphas();
    }
    if (m_State == Approaching) {
        Move(dt);
        if (m_Dead)
            return;
        // The fraction of each step is dropped.
        m_LeftTimeBeginDark = static_cast<int32_t>(static_cast<float>(m_LeftTimeBeginDark) + dt);
        // The counter runs upwards from its start value. With steps of 16.7 ms it gains 16 each
        // time, so a threshold of 1000 is met after 63 steps, about 1052 ms.
        if (static_cast<float>(m_LeftTimeBeginDark) >= s_TimeBeginDark) {
            m_State = Hunting;
            BeginDarkening();
        }
    }
    if (m_State == Hunting) {
        if (m_Effect)
            m_Effect->Update(dt);
        Move(dt);
        if (m_Dead)
            return;
        // Fully dark, and done darkening (without a darkening time a cloud
        // is at 0 from the start).
        if (m_LeftTimeCloud == 0.0f && !m_IsDarking)
            Hunt();
        // m_LeftShootCount counts the strikes begun, not those left. The test sits in Hunting, so
        // a bolt already playing is finished first.
        if (m_LeftShootCount >= s_ShotCount)
            StartLeaving();
    }
    if (m_State == Striking) {
        // The flag is set only before the bolt starts, so the strike is counted once and not at
        // each step.
        if (m_LightningImage.m_Flags & CImage::STOP_ANIMATION) {
            ++m_LeftShootCount;
            m_LightningImage.PlayAnimationOnce();
        }
        m_LightningImage.Update(dt);
        // A bolt without animation would never end: its strike ends at once.
        bool const boltPlays = m_LightningImage.m_Image && m_LightningImage.m_Image->m_Animation;
        if ((m_LightningImage.m_Flags & CImage::STOP_ANIMATION) || !boltPlays) {
            m_LightningImage.AddFlags(CImage::STOP_ANIMATION);
            m_State = Hunting;
        }
    }
    if (m_State == Leaving)
        Move(dt);
}

// Aims in two stages. Without a target it picks a random piece up to 100 pixels ahead; with one it
// waits until its middle is over it and strikes. Pieces only in the far strip make it drift on,
// and an empty far strip makes it leave.
void CLightningCloud::Hunt()
{
    if (!m_GridContainer || !m_DarkImage.m_Image)
        return;
    int32_t const cx = static_cast<int32_t>(static_cast<float>(m_DarkImage.m_Image->GetWidth() / 2) + m_Pos.m_X);
    // Strips begin this far below the cloud's top, so pieces higher up are not aimed at and bolts
    // keep a minimum length.
    int32_t const by = static_cast<int32_t>(m_Pos.m_Y + static_cast<float>(s_MinLengthLightning));
    Engine::Rect near;
    Engine::Rect far;
    bool reached = false;
    if (m_Speed.m_X > 0.0f) {
        near = Engine::Rect(cx, by, kNearWidth, kSearchHeight);
        far = Engine::Rect(cx, by, static_cast<int32_t>(kRightEdge), kSearchHeight);
        reached = m_Target.m_X <= static_cast<float>(cx);
    } else {
        // The strip is cut at the left border: with the middle at 60 it runs from 0 and is 60
        // wide, not 100.
        int32_t const nx = std::max(cx - kNearWidth, 0);
        near = Engine::Rect(nx, by, cx - nx, kSearchHeight);
        far = Engine::Rect(0, by, cx, kSearchHeight);
        reached = m_Target.m_X >= static_cast<float>(cx);
    }
    // An x of 0 stands for no target.
    if (m_Target.m_X != 0.0f) {
        if (!reached)
            return;
        if (m_GridContainer->GetElementAt(static_cast<int32_t>(m_Target.m_X), static_cast<int32_t>(m_Target.m_Y))) {
            m_State = Striking;
            // Puts the glow at the bright start of its second half. The effect is updated only in
            // Hunting, so it holds that brightness while the bolt plays.
            if (m_Effect)
                m_Effect->m_Time = 0.5f * m_Effect->m_Period;
            // The pieces go at the start of the bolt. m_Target stays set, because Draw still needs
            // it to place the bolt.
            Shoot();
            return;
        }
        // The piece aimed at has gone.
        m_Target = Engine::Vector2();
    }
    auto const pieces = [this](Engine::Rect const& r) {
        return m_GridContainer->GetElementsInRect(r.m_X, r.m_Y, r.m_Width, r.m_Height);
    };
    std::vector<CGrid::CoveredCell> const ahead = pieces(near);
    if (!ahead.empty()) {
        CGrid::CoveredCell const& chosen = ahead[static_cast<size_t>(Rand()) % ahead.size()];
        m_Target = Engine::Vector2(chosen.cx, chosen.cy);
    } else if (pieces(far).empty()) {
        // Nothing left ahead: the cloud gives up.
        StartLeaving();
    }
}

void CLightningCloud::Shoot()
{
    CGrid::Cell* cell
        = m_GridContainer->GetCellAt(static_cast<int32_t>(m_Target.m_X), static_cast<int32_t>(m_Target.m_Y), true);
    // A target outside every grid's figure has no cells around it to strike.
    if (!cell)
        return;
    int32_t sum = 0;
    // Each cell is looked up anew, so a piece removed through one of its cells is not found and
    // counted again through another.
    for (CGrid::Cell* around : m_GridContainer->FindFitPositions(*cell, s_StrikeRings, true)) {
        Engine::Vector2 const point = CGrid::GetCellPoint(*around);
        if (CElement* element
            = m_GridContainer->GetElementAt(static_cast<int32_t>(point.m_X), static_cast<int32_t>(point.m_Y))) {
            sum += element->get_size();
            // The effect is made from the piece and has to come before its removal.
            m_StrikeEffects.push_back(std::make_shared<level_effects::CSpreadEffect>(
                *element, 4000, Engine::Vector2(-1.0f, -1.0f), 1.0f, -1));
            m_GridContainer->RemoveElement(element);
        }
        // Tested after the piece has been taken, so the sum may overshoot: with s_StrikeSize 5,
        // pieces of size 3, 1 and 2 all go, for a sum of 6.
        if (sum >= s_StrikeSize)
            break;
    }
    if (sum != 0)
        CApplication::Instance().PlaySound("SOUND_CLOUD_SHOT");
}

void CLightningCloud::Draw(Engine::Graphics& g)
{
    g.PushState();
    if (m_State == Striking) {
        // The bolt reaches from a quarter of the cloud above its bottom down
        // to the target, cut from the bottom of its frame.
        float const width = m_LightningImage.m_Dimensions.m_X;
        float const height = m_LightningImage.m_Dimensions.m_Y;
        int32_t const x = static_cast<int32_t>(m_Target.m_X - 0.5f * width);
        // A cloud at y 50 and 120 high gives 50 + 90 = 140. For a target at 400 the bolt is 260
        // long, and from a frame 600 high the part from 340 down is drawn.
        int32_t const top = static_cast<int32_t>(m_Pos.m_Y + m_DarkImage.m_Dimensions.m_Y * 3.0f * 0.25f);
        float const length = m_Target.m_Y - static_cast<float>(top);
        // A target level with or above the bolt's start leaves nothing to draw.
        if (length > 0.0f) {
            float const frame = static_cast<float>(m_LightningImage.GetFrame());
            m_LightningImage.DrawPart(g, x, top,
                Engine::Rect(static_cast<int32_t>(frame * width), static_cast<int32_t>(height - length),
                    static_cast<int32_t>(width), static_cast<int32_t>(length)));
        }
    }
    int32_t const x = static_cast<int32_t>(m_Pos.m_X);
    int32_t const y = static_cast<int32_t>(m_Pos.m_Y);
    // The shade that is fading in lies on top: dark while darkening, light while brightening. The
    // one below is still opaque then, so the background does not show through the blend.
    CImage& under = m_IsLightning ? m_DarkImage : m_Image;
    CImage& over = m_IsLightning ? m_Image : m_DarkImage;
    // A tint of opacity 0 would draw a picture whole: a faded-out one is left out.
    for (CImage* picture : { &under, &over }) {
        if (picture->m_Alpha > 0)
            picture->Draw(g, x, y);
    }
    if ((m_State == Hunting || m_State == Striking) && m_Effect)
        m_Effect->Draw(g, m_Pos);
    level_effects::DrawAll(m_StrikeEffects, g);
    g.PopState();
}

// Only a hunting or striking cloud can be hit. The whole rectangle counts, transparent corners
// included.
bool CLightningCloud::HitTest(int32_t x, int32_t y) const
{
    if (m_Dead || m_State == Approaching || m_State == Leaving)
        return false;
    Engine::Rect const area(static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y),
        static_cast<int32_t>(m_Image.m_Dimensions.m_X), static_cast<int32_t>(m_Image.m_Dimensions.m_Y));
    return area.Contains(x, y);
}

Engine::Vector2 CLightningCloud::GetCenterPos() const
{
    return Engine::Vector2(m_Pos.m_X + m_Image.m_Dimensions.m_X * 0.5f, m_Pos.m_Y + m_Image.m_Dimensions.m_Y * 0.5f);
}

int32_t CLightningCloud::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    // Strike effects, the bolt's frame and the glow's phase are not written; they start afresh
    // after loading.
    return save::g_Writer->WriteRow(kElement, m_Speed, m_Pos, m_Image.m_Id, m_Dead, m_Score, m_IsDarking, m_IsLightning,
        m_LeftTimeCloud, m_LeftShootCount, m_LeftTimeBeginDark, m_State, m_Target, m_EventCalled);
}

void CLightningCloud::Load(int32_t row)
{
    std::string imageId;
    if (save::g_Reader && save::g_Reader->IsLoaded() && row >= 0 && row < save::g_Reader->GetRowCount(kElement)) {
        save::g_Reader->GetRow(kElement, row, m_Speed, m_Pos, imageId, m_Dead, m_Score, m_IsDarking, m_IsLightning,
            m_LeftTimeCloud, m_LeftShootCount, m_LeftTimeBeginDark, m_State, m_Target, m_EventCalled);
    }
    // The comparison relies on Approaching being the first and Leaving the last state. A number
    // outside them would match no block in UpdateStates, and the cloud would hang in place.
    if (m_State < Approaching || m_State > Leaving)
        StartLeaving();
    // A clock that is NaN would fail each comparison in UpdateStates, so the darkening would never
    // end.
    if (!IsPlausible(m_Speed) || !IsPlausible(m_Pos) || !IsPlausible(m_Target) || !std::isfinite(m_LeftTimeCloud)) {
        std::printf("Saved lightning cloud %d lies outside the play area; it is left out\n", row);
        m_Dead = true;
        return;
    }
    if (!SetImage(imageId)) {
        m_Dead = true;
        return;
    }
    // Opacities are not saved, so they are worked out again from the loaded clock and state, once
    // SetImage has supplied the pictures.
    UpdateAlphas();
    m_Effect = std::make_shared<CLightningCloudEffect>(imageId);
}

void CLightningCloud::DeclareWriterSchema(CXmlDataWriter& writer)
{
    save::DeclareColumns(writer, kElement, kColumns);
}

void CLightningCloud::DeclareReaderSchema(CXmlDataReader& reader)
{
    save::DeclareColumns(reader, kElement, kColumns);
}

void CLightningCloud::RegisterSaveType()
{
    save::RegisterType(kTypeId, nullptr, &DeclareReaderSchema, &DeclareWriterSchema);
}

// Uses the same element name as the saved rows but another set of columns, so changing one list
// does not change the other.
void CLightningCloud::DeclareProperties(CXmlDataReader& reader)
{
    save::DeclareColumns(reader, kElement, kPropertyColumns);
}

}
