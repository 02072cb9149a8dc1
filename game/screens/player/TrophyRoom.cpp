/*
 * Shows the trophies and medals of the campaign with the current profile's progress, as a dialog
 * laid out for 1024 x 768. The constructor turns the campaign's records into trophies, medals and
 * pictures, and gives each newly won trophy a flying twin on the veil. UpdateF fades the room in
 * first and lets trophies and medals run only at full alpha; Draw and the hover tests follow the
 * same order. MouseMove chooses the description text, and FinishAppear turns new trophies into
 * held ones. ShowTrophyRoom opens the room over a running game and pauses the level meanwhile.
 */
#include "game/screens/player/TrophyRoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/AppBase.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/support/pak/PakInterface.h"
#include "game/campaign/Campaign.h"
#include "game/core/app/Application.h"
#include "game/core/data/Constants.h"
#include "game/core/data/Conversions.h"
#include "game/core/data/WindowDesc.h"
#include "game/core/text/LocalizedText.h"
#include "game/core/text/TextUtilities.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/WindowSupport.h"
#include "game/play/Level.h"
#include "game/play/cursor/Cursor.h"
#include "game/player/PlayerInfo.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "game/screens/GameState.h"
#include "game/screens/Play.h"
#include "particles/library/ParticleLua.h"

namespace kelvo {

namespace {

    constexpr int kKeyReturn = 13;
    constexpr int kKeyEscape = 27;
    constexpr int32_t kTextLayer = 99999;
    // The string-table entry shown above a trophy's text: its progress so far.
    char const kProgressTitle[] = "$371";

    float RoomFloat(char const* key)
    {
        return CConstants::Instance().GetFloatValue("trophy_room", key);
    }
    float TrophyFloat(char const* key)
    {
        return CConstants::Instance().GetFloatValue("trophy", key);
    }

    // The result stays 0 when GetInt writes nothing, and callers treat 0 as "not set", as
    // MakeBackButton does with the width.
    int32_t ConstantInt(char const* group, std::string const& key)
    {
        int32_t value = 0;
        CConstants::Instance().GetInt(group, key, value);
        return value;
    }

    std::string ConstantText(char const* group, std::string const& key)
    {
        std::string value;
        CConstants::Instance().GetString(group, key, value);
        return value;
    }

    Engine::Color ConstantColor(char const* group, char const* key)
    {
        return ParseColor(ConstantText(group, key));
    }

    // The room's script: the data names it with a trailing blank; a data
    // folder whose file has no blank (ours) gets the trimmed name.
    std::string TrophyScriptName()
    {
        std::string const named = "scripts/effects/trophy.lua ";
        // The file is opened merely to learn whether the name with the blank exists, and closed
        // again at once.
        if (PakFileHandle* file = PakFileOpen(named.c_str(), "rb")) {
            PakFileClose(file);
            return named;
        }
        return named.substr(0, named.find_last_not_of(' ') + 1);
    }

    // A text from the data that holds a number: formatted with it only when
    // its one conversion takes an integer, shown as it stands otherwise.
    std::string WithNumber(std::string const& format, int32_t number)
    {
        if (!FormatConversionsAre(format, "i"))
            return format;
        // Room for the longest int32_t, 11 characters with its sign, and the terminator. Should a
        // width in the format ask for more, snprintf cuts the text instead of running past the
        // buffer.
        std::vector<char> text(format.size() + 16);
        std::snprintf(text.data(), text.size(), format.c_str(), number);
        return text.data();
    }

    // The blanks around the line feed are needed: DrawDescription splits at blanks, and only a
    // line feed standing as a word of its own breaks the line.
    std::string Stacked(std::string const& top, std::string const& bottom)
    {
        return top + " \n " + bottom;
    }

    // A copy of the picture whose every pixel takes the saturation, keeping
    // its hue, lightness and alpha.
    std::shared_ptr<Engine::Image> CopyPicture(Engine::Image* image, bool desaturate)
    {
        Engine::AppBase* app = Engine::gAppBase;
        if (!app || !image)
            return nullptr;
        // The copy belongs to the caller, so changing its pixels leaves the shared picture
        // resource as it was.
        std::shared_ptr<Engine::DDImage> copy(app->CopyImage(image));
        if (!desaturate || !copy)
            return copy;
        int32_t const saturation = std::clamp(ConstantInt("trophy", "saturation"), 0, 255);
        auto* bits = reinterpret_cast<uint32_t*>(copy->GetBits());
        int const count = copy->GetWidth() * copy->GetHeight();
        if (!bits)
            return copy;
        app->ConvertRGBToHSL(bits, bits, count);
        // After the conversion the saturation sits in bits 8 to 15. With a saturation of 64
        // (0x40), 0xFF80C0A0 becomes 0xFF8040A0.
        for (int i = 0; i < count; ++i)
            bits[i] = (bits[i] & 0xFFFF00FFu) | (static_cast<uint32_t>(saturation) << 8);
        app->ConvertHSLToRGB(bits, bits, count);
        // The pixels were written directly through the pointer, so the image has to be told that
        // its bits differ now.
        copy->MarkBitsChanged();
        return copy;
    }

    // Left and top edges count as inside, right and bottom edges do not: a picture at 100 with
    // width 50 covers 100 to 149.
    bool LiesIn(Engine::Vector2 const& pos, Engine::Vector2 const& size, int32_t x, int32_t y)
    {
        float const px = static_cast<float>(x);
        float const py = static_cast<float>(y);
        return px >= pos.m_X && px < pos.m_X + size.m_X && py >= pos.m_Y && py < pos.m_Y + size.m_Y;
    }

}

// The trophies.

CTrophyRoom::CTrophy::CTrophy(CTrophyRoom* room, int32_t index, Engine::Image* image, Engine::Image* grayImage,
    Engine::Vector2 const& pos, float scale, bool held, int32_t roomAlpha, std::string const& description,
    std::string const& stateText, bool isNew)
    : m_Picture(CopyPicture(image, !held && !isNew))
    , m_Held(held ? 1 : 0)
    , m_PictureImage(m_Picture.get(), 0, 0)
    , m_OverlayImage(grayImage, 0, 0)
    , m_FocusImage("IMAGE_TROPHY_FOCUS", 0, 0)
    , m_GlowImage("IMAGE_TROPHY_AWARD_GLOW", 0, 0)
    , m_Index(index)
    , m_Pos(pos)
    , m_Scale(scale)
    , m_Description(description)
    , m_StateText(stateText)
    , m_Room(room)
    , m_New(isNew)
    , m_FadeTime(TrophyFloat("time_alpha"))
{
    // The picture copy is gray-toned only for a trophy neither held nor new. A new one keeps its
    // colours from the start, because FinishAppear makes it held without building the picture
    // again.
    m_PictureImage.SetScale(scale);
    m_OverlayImage.SetScale(scale);
    m_FocusImage.AddFlags(CImage::CENTER_POS);
    m_GlowImage.AddFlags(CImage::CENTER_POS);
    // The alpha a trophy not yet held fades up to; held ones are drawn at 255 whatever this says.
    m_TargetAlpha = std::clamp(static_cast<int32_t>(TrophyFloat("alpha")), 0, 255);
    m_Alpha = std::min(roomAlpha, m_TargetAlpha);
    // No fade time (or one below 0, which cannot be run) shows the trophy at once.
    if (m_FadeTime <= 0.0f)
        m_Alpha = m_TargetAlpha;
}

// Runs once the room itself is fully visible, so the trophy's fade follows the room's.
void CTrophyRoom::CTrophy::Update(float dt)
{
    // dt is scaled by 10 to match the unit of the twins' timers and of the pulse periods.
    m_AnimationTime += dt * 10.0f;
    if (m_FadeTime > 0.0f && m_Alpha != m_TargetAlpha) {
        m_FadeElapsed += dt;
        // The alpha follows the share of the fade time passed: with a time of 50 and a target of
        // 180, it is 90 after 25. The minimum stops it at the target, which ends the fade.
        m_Alpha = std::min(
            static_cast<int32_t>(m_FadeElapsed / m_FadeTime * static_cast<float>(m_TargetAlpha)), m_TargetAlpha);
    }
    m_FocusImage.SetScale(PulseScale("back", m_AnimationTime));
    m_GlowImage.SetScale(PulseScale("front", m_AnimationTime));
}

// The last trophy a profile can hold gets special treatment in drawing, hovering and sound. With 8
// trophies it is index 7; in a longer campaign than kMaxTrophies it is the last one within that
// limit. The index is the one in the campaign's list, so trophies skipped for want of a picture do
// not shift it.
bool CTrophyRoom::IsLastTrophy(int32_t index)
{
    return static_cast<size_t>(index) + 1 == std::min(CCampaign::m_Trophies.size(), kMaxTrophies);
}

// A new trophy is not held until FinishAppear, so neither focus nor glow shows here while its twin
// is still flying. The focus gives way under the mouse, the glow stays.
void CTrophyRoom::CTrophy::DrawFocus(Engine::Graphics& g)
{
    if (m_New && m_Held && !m_Hovered)
        DrawPulseImage(g, m_FocusImage, "back", m_AnimationTime, m_Pos, m_PictureImage.m_Dimensions);
}

void CTrophyRoom::CTrophy::DrawGlow(Engine::Graphics& g)
{
    if (m_New && m_Held)
        DrawPulseImage(g, m_GlowImage, "front", m_AnimationTime, m_Pos, m_PictureImage.m_Dimensions);
}

void CTrophyRoom::CTrophy::Draw(Engine::Graphics& g)
{
    // The room must have set a colour with full alpha before this call, otherwise nothing is
    // drawn.
    if (g.GetColor().m_Alpha != 255)
        return;
    // The last trophy stays completely hidden until it is held: neither its picture nor the gray
    // overlay is drawn.
    bool const last = IsLast();
    int32_t alpha = m_Alpha;
    if (m_Held || last)
        alpha = 255;
    else if (m_HoveredNotHeld)
        alpha = static_cast<int32_t>(TrophyFloat("over_alpha"));
    int32_t const x = static_cast<int32_t>(m_Pos.m_X);
    int32_t const y = static_cast<int32_t>(m_Pos.m_Y);
    if (!last || m_Held) {
        m_PictureImage.SetAlpha(alpha);
        m_PictureImage.Draw(g, x, y);
    }
    if (m_Held || last)
        return;
    // The gray overlay fades in with the trophy; a trophy that fades to
    // nothing has no overlay.
    int32_t const gray = ConstantInt("trophy", m_Hovered || m_HoveredNotHeld ? "over_gray_alpha" : "alpha_gray");
    // The overlay's alpha takes the same share of its own limit as the trophy has reached: alpha
    // 90 of 180 with a gray limit of 100 gives 50. The test avoids a division by 0.
    m_OverlayImage.SetAlpha(m_TargetAlpha > 0 ? static_cast<int32_t>(static_cast<float>(m_Alpha)
                                / static_cast<float>(m_TargetAlpha) * static_cast<float>(gray))
                                              : 0);
    m_OverlayImage.Draw(g, x, y);
}

bool CTrophyRoom::CTrophy::IsOver(int32_t x, int32_t y) const
{
    // The last trophy does not react to the mouse before it is held, so its description stays a
    // secret too. Others react once their fade has ended.
    bool const mayHover = !IsLast() || m_Held;
    return mayHover && m_Alpha == m_TargetAlpha && LiesIn(m_Pos, m_PictureImage.m_Dimensions, x, y);
}

std::string CTrophyRoom::CTrophy::MakeDescription() const
{
    // The constants number the trophies from 1: index 0 looks up "1" for the number the condition
    // text mentions.
    std::string const key = std::to_string(m_Index + 1);
    std::string text
        = WithNumber(CLocalizedText(m_Description).GetResolved(), ConstantInt("conditions_get_trophy", key));
    // A trophy not yet held also gets its progress line, with the profile's statistic or 0 without
    // a profile. Together with the heading added below, the text then has three parts: heading,
    // condition, progress.
    if (!m_Held && !m_StateText.empty()) {
        CProfile const* profile = CProfileManager::Instance().m_CurrentProfile;
        text = Stacked(text, WithNumber(m_StateText, profile ? profile->GetTrophyStatistic(m_Index) : 0));
    }
    if (!IsLast())
        text = Stacked(CLocalizedText(kProgressTitle).GetResolved(), text);
    return text;
}

void CTrophyRoom::CTrophy::SetHover(bool over)
{
    // Compared before the flags change, so the sound plays when the mouse enters and not again on
    // each move within the picture.
    if (!m_Hovered && over && m_Held)
        PlaySoundResource(IsLast() ? "SOUND_MOUSE_ON_CROWN" : "SOUND_MOUSE_ON_TROPHY");
    m_Hovered = over && m_Held;
    m_HoveredNotHeld = over && !m_Held;
}

// The medals.

CTrophyRoom::CMedal::CMedal(CTrophyRoom* room, int32_t index, std::string const& imageId, Engine::Vector2 const& pos,
    float scale, int32_t count, int32_t roomAlpha, std::string const& text)
    : m_Image(imageId, 0, 0)
    , m_FocusImage("IMAGE_TROPHY_FOCUS", 0, 0)
    , m_Count(count)
    , m_Index(index)
    , m_Pos(pos)
    , m_Scale(scale)
    , m_FocusScale(TrophyFloat("scale_focus_medal"))
    , m_Text(text)
    , m_Room(room)
    , m_Alpha(roomAlpha)
    , m_FadeTime(TrophyFloat("time_alpha"))
{
    // The medal starts with the room's alpha, so in a room that fades in from 0 it runs a fade of
    // its own afterwards.
    m_Image.SetScale(scale);
    m_FocusImage.AddFlags(CImage::CENTER_POS);
    m_FocusImage.SetScale(m_FocusScale);
}

void CTrophyRoom::CMedal::Update(float dt)
{
    m_Time += dt * 10.0f;
    if (m_Alpha != 255) {
        m_FadeElapsed += dt;
        // A fade time of 0 shows the medal at once.
        m_Alpha = m_FadeTime > 0.0f ? static_cast<int32_t>(m_FadeElapsed / m_FadeTime * 255.0f) : 255;
        // The computed alpha can pass 255 when a step overshoots the fade time; this sets it to
        // exactly 255, the value that ends the fade and that IsOver waits for.
        if (m_FadeElapsed >= m_FadeTime) {
            m_Alpha = 255;
            m_FadeElapsed = 0.0f;
        }
    }
    float const period = TrophyFloat("time_focus_scale");
    // The focus swings once per period around its base scale: base 1.0 and delta 0.1 move it
    // between 0.9 and 1.1. With a period below 1 it rests near the base.
    m_FocusScale = TrophyFloat("scale_focus_medal")
        + TrophyFloat("focus_scale_delta") * std::sin(PulsePhase(m_Time, period) * 6.28f);
    m_FocusImage.SetScale(m_FocusScale);
}

void CTrophyRoom::CMedal::DrawFirstPass(Engine::Graphics& g)
{
    if (!m_Hovered)
        return;
    // The rotation time is given in units of dt, while m_Time runs ten times as fast, hence the
    // factor. The focus makes one full turn in that time.
    float const turn = TrophyFloat("time_focus_rotate") * 10.0f;
    float const angle = PulsePhase(m_Time, turn) * -6.28f;
    Engine::Vector2 const size = m_Image.m_Dimensions;
    g.PushState();
    if (ConstantInt("trophy", "focus_additive_mode") != 0)
        g.SetDrawMode(Engine::DRAWMODE_ADDITIVE);
    m_FocusImage.DrawTransformed(g, static_cast<int32_t>(m_Pos.m_X + size.m_X * 0.5f),
        static_cast<int32_t>(m_Pos.m_Y + size.m_Y * 0.5f), angle, -1, -1);
    g.PopState();
}

// Draws the medal with its count; both use m_Alpha, so they fade in together. Without "FONT_TEXT"
// the count is left out.
void CTrophyRoom::CMedal::DrawSecondPass(Engine::Graphics& g)
{
    g.PushState();
    g.SetTintImages(true);
    g.SetColor(Engine::Color(255, 255, 255, m_Alpha));
    m_Image.Draw(g, static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y));
    if (Engine::Font* font = FindFontResource("FONT_TEXT")) {
        std::string const count = std::to_string(m_Count);
        Engine::Color color = ConstantColor("trophy", "text_medal_color");
        color.m_Alpha = m_Alpha;
        g.SetColor(color);
        g.SetFont(font);
        // Centres the number on the picture: at x = 100 with a width of 64, a text 20 wide starts
        // at 100 + 32 - 10 = 122.
        float const x
            = m_Pos.m_X + m_Image.m_Dimensions.m_X * 0.5f - static_cast<float>(font->StringWidth(count)) * 0.5f;
        g.DrawString(
            count, static_cast<int32_t>(x), static_cast<int32_t>(m_Pos.m_Y + TrophyFloat("medals_count_offset_y")));
    }
    g.PopState();
}

bool CTrophyRoom::CMedal::IsOver(int32_t x, int32_t y) const
{
    // The position is cut to whole pixels just as in drawing, so the area that reacts matches the
    // picture on the screen.
    Engine::Vector2 const pos(std::trunc(m_Pos.m_X), std::trunc(m_Pos.m_Y));
    return m_Alpha == 255 && LiesIn(pos, m_Image.m_Dimensions, x, y);
}

void CTrophyRoom::CMedal::SetHover(bool over)
{
    if (!m_Hovered && over)
        PlaySoundResource("SOUND_MOUSE_ON_TROPHY");
    m_Hovered = over;
}

// The room.

CTrophyRoom::CTrophyRoom(CGameState* owner, int32_t alpha)
    : Engine::Dialog(nullptr, nullptr, kDialogId, true, "", "", "", 0)
    , m_Owner(owner)
    , m_FrameImage("IMAGE_GUI_FRAME", 0, 0)
    , m_Alpha(std::clamp(alpha, 0, 255))
    , m_DescriptionText(CLocalizedText(), Engine::Vector2(), Engine::Color(0, 0, 0, 255), nullptr, nullptr, kTextLayer)
    , m_TitleText(CLocalizedText(), Engine::Vector2(), Engine::Color(0, 0, 0, 255), nullptr, nullptr, kTextLayer)
    , m_Snow("scripts/main_snow.lua", "IMAGE_EFFECTS_TROPHY_SPARKS")
    , m_Script(TrophyScriptName(), "", CLua::FileAccess::Denied)
{
    m_Snow.Resize(0, 0, 1, 1);
    m_Snow.m_MouseVisible = false;
    // The particle library has to be registered before the script runs, so that the script can
    // already use it while loading.
    gk::graphics::RegisterLua(m_Script.GetState());
    m_Script.Run();
    if (m_Owner)
        m_Owner->OnActivation(true);

    // Each picture goes into the list drawn behind the trophies or the one drawn in front of them,
    // keeping the campaign's order within each.
    for (CCampaign::TrophyRoomImageT const& record : CCampaign::m_TrophyRoomImages) {
        CImage image(record.m_Image, static_cast<int32_t>(record.m_Pos.m_X), static_cast<int32_t>(record.m_Pos.m_Y));
        image.SetOscillation(record.m_Waver.m_X, record.m_Waver.m_Y);
        (record.m_Front ? m_FrontImages : m_BackImages).push_back(image);
    }

    // Without a fade time UpdateF never changes m_Alpha, so it must be full here. This has to
    // happen before the trophies, medals and back button are made, since they take the room's
    // alpha over.
    m_FadeTime = RoomFloat("time_alpha");
    if (m_FadeTime <= 0.0f)
        m_Alpha = 255;

    // The time one twin needs for its whole show; each further twin is delayed by this much.
    float const presentation
        = TrophyFloat("time_move_to_center") + TrophyFloat("time_wait") + TrophyFloat("time_move_to_place");
    // The room's fade and the trophies' fade run one after the other, so the veil takes their sum.
    // The factor 10 converts units of dt into the steps that the veil counts in.
    m_Shadow = std::make_unique<CShadow>(this, (TrophyFloat("time_alpha") + RoomFloat("time_alpha")) * 10.0f);

    CProfile* profile = CProfileManager::Instance().m_CurrentProfile;
    // The new flags are copied before ClearNewTrophies wipes them further down.
    uint32_t const newFlags = profile ? static_cast<uint32_t>(profile->m_NewTrophyFlags) : 0u;
    uint32_t const heldFlags = profile ? static_cast<uint32_t>(profile->m_TrophyFlags) : 0u;
    if (CCampaign::m_Trophies.size() > kMaxTrophies)
        std::printf("The campaign has %zu trophies, but a profile holds only %zu; the others are not shown\n",
            CCampaign::m_Trophies.size(), kMaxTrophies);
    size_t const trophies = std::min(CCampaign::m_Trophies.size(), kMaxTrophies);
    int32_t appearing = 0;
    // The list is filled with at most this many trophies, so it is not reallocated while it grows.
    m_Trophies.reserve(trophies);
    for (size_t i = 0; i < trophies; ++i) {
        CCampaign::TrophyT const& record = CCampaign::m_Trophies[i];
        Engine::Image* image = FindImageResource(record.m_Image);
        if (!image) {
            std::printf("Trophy %zu has no picture \"%s\"; it is not shown\n", i + 1, record.m_Image.c_str());
            continue;
        }
        // One bit per trophy in campaign order: the third, i = 2, tests the value 4. The flags are
        // 32 bits wide, so kMaxTrophies must not exceed 32.
        uint32_t const bit = 1u << i;
        bool const isNew = (newFlags & bit) != 0;
        // New takes precedence over held: a trophy flagged as both waits for its twin, and
        // FinishAppear sets it to held.
        bool const held = (heldFlags & bit) != 0 && !isNew;
        std::string const stateText
            = CLocalizedText(ConstantText("current_state_trophy_text", std::to_string(i + 1))).GetResolved();
        int32_t const index = static_cast<int32_t>(i);
        if (isNew) {
            // The flight starts 200 pixels from the screen centre, turned by an eighth of a
            // circle, so about 141 pixels away both across and up or down.
            Engine::Vector2 start(200.0f, 0.0f);
            RotateVector(start, -0.785375f);
            start = Engine::Vector2(512.0f + start.m_X, 384.0f + start.m_Y);
            // With a show of 3000 per trophy, the first twin gets delay 0, the second 3000 and the
            // third 6000. The counter moves on only for new trophies that have a picture, so no
            // gaps arise.
            m_Shadow->AddApearTrophy(
                std::make_shared<CApearTrophy>(index, this, static_cast<float>(appearing++) * presentation,
                    record.m_Image, record.m_Pos, start, record.m_Scale, TrophyFloat("scale_apear"), &m_Script));
        }
        m_Trophies.emplace_back(this, index, image, record.m_GrayImage.get(), record.m_Pos, record.m_Scale, held,
            m_Alpha, record.m_Text, stateText, isNew);
    }
    // Each presentation is shown once: the next visit finds no new flags, even if this one is cut
    // short.
    if (profile)
        profile->ClearNewTrophies();

    for (size_t j = 0; j < CCampaign::m_Medals.size(); ++j) {
        CCampaign::MedalT const& record = CCampaign::m_Medals[j];
        if (!FindImageResource(record.m_Image)) {
            std::printf("Medal %zu has no picture \"%s\"; it is not shown\n", j + 1, record.m_Image.c_str());
            continue;
        }
        // The position in the campaign's list also serves as the medal kind for CountMedals, so
        // that list has to follow the kinds 0 fish, 1 star, 2 sun.
        int32_t const index = static_cast<int32_t>(j);
        m_Medals.emplace_back(this, index, record.m_Image, record.m_Pos, record.m_Scale,
            profile ? profile->CountMedals(index) : 0, m_Alpha, record.m_Text);
    }

    Resize(0, 0, 1024, 768);
    MakeBackButton(CLocalizedText(ConstantText("trophy_room", "ok_text")).GetResolved());

    Engine::TRect<int32_t> clip;
    FromText(ConstantText("trophy_room", "text_rect"), clip);
    m_DescriptionText.SetClipRect(clip);
    m_DescriptionText.SetFont(FindFontResource(ConstantText("trophy_room", "text_font")));
    m_DescriptionText.SetColor(ConstantColor("trophy_room", "text_color"));

    m_TitleText.SetText(ConstantText("trophy_room", "text_title"));
    Engine::Font* titleFont = FindFontResource(ConstantText("trophy_room", "text_title_font"));
    m_TitleText.SetFont(titleFont);
    // The title is centred on x = 512; without a font its width counts as 0 and it would begin
    // right there.
    int32_t const titleWidth = titleFont ? titleFont->StringWidth(m_TitleText.GetText()) : 0;
    m_TitleText.SetPos(Engine::Vector2(static_cast<float>(512 - titleWidth / 2), 50.0f));
    m_TitleText.SetColor(ConstantColor("trophy_room", "text_title_color"));

    PlaySoundResource("SOUND_TROPHY_ROOM_APEAR");
    AddWidget(&m_Snow);
    // Without twins the veil is never added, which is why later code asks HasWidget before
    // removing it.
    if (!m_Shadow->m_Trophies.empty()) {
        m_Shadow->Resize(0, 0, Engine::gAppBase ? Engine::gAppBase->m_Width : 1024,
            Engine::gAppBase ? Engine::gAppBase->m_Height : 768);
        AddWidget(m_Shadow.get());
    }
}

CTrophyRoom::~CTrophyRoom()
{
    // The button, the snow and the veil belong to members of the room, so they must leave the
    // widget list before those members are destroyed. The veil may be gone already, since
    // FinishAppear takes it out.
    if (m_BackButton)
        RemoveWidget(m_BackButton.get());
    RemoveWidget(&m_Snow);
    if (m_Shadow && HasWidget(m_Shadow.get()))
        RemoveWidget(m_Shadow.get());
}

void CTrophyRoom::MakeBackButton(std::string const& label)
{
    m_BackButton = MakeStandardButton(kBackButtonId, this, label);
    int32_t const width = ConstantInt("trophy_room", "ok_width");
    // A width of 0 or less in the constants keeps the button's standard width; the height is
    // always the standard one.
    m_BackButton->Resize(ConstantInt("trophy_room", "ok_x"), ConstantInt("trophy_room", "ok_y"),
        width > 0 ? width : m_BackButton->m_Width, m_BackButton->m_Height);
    // While the room fades in the button stays hidden; UpdateF shows it once the alpha reaches
    // 255.
    m_BackButton->SetVisible(m_Alpha == 255);
    AddWidget(m_BackButton.get());
}

void CTrophyRoom::UpdateF(float dt)
{
    Engine::Dialog::UpdateF(dt);
    if (m_FadeTime > 0.0f && m_Alpha != 255) {
        m_FadeElapsed += dt;
        // With a fade time of 50, an elapsed 20 gives alpha 102. The texts carry their own
        // colours, so the alpha is copied into both.
        m_Alpha = std::min(static_cast<int32_t>(m_FadeElapsed / m_FadeTime * 255.0f), 255);
        Engine::Color description = m_DescriptionText.GetColor();
        Engine::Color title = m_TitleText.GetColor();
        description.m_Alpha = m_Alpha;
        title.m_Alpha = m_Alpha;
        m_DescriptionText.SetColor(description);
        m_TitleText.SetColor(title);
    }
    if (m_BackButton && !m_BackButton->m_Visible && m_Alpha == 255)
        m_BackButton->SetVisible(true);
    for (CImage& image : m_BackImages)
        image.Update(dt * 10.0f);
    for (CImage& image : m_FrontImages)
        image.Update(dt * 10.0f);
    m_Rays.Update(dt * 10.0f);
    m_Waves.Update(dt * 10.0f);
    // Trophies and medals stand still until the room is opaque, so their own fades begin there and
    // not during the room's.
    if (m_Alpha == 255) {
        for (CTrophy& trophy : m_Trophies)
            trophy.Update(dt);
        for (CMedal& medal : m_Medals)
            medal.Update(dt);
    }
    MarkDirty();
}

// Paints from back to front: background pictures, frame, rays and waves, texts, trophies and
// medals, front pictures. Trophies and medals are absent until the room has faded in.
void CTrophyRoom::Draw(Engine::Graphics* graphics)
{
    Engine::Graphics& g = *graphics;
    g.PushState();
    g.SetTintImages(true);
    g.SetColor(Engine::Color(255, 255, 255, m_Alpha));
    for (CImage& image : m_BackImages)
        image.DrawAtPos(g);
    Engine::TRect<int32_t> frame;
    FromText(ConstantText("trophy_room", "back_button"), frame);
    if (m_FrameImage.m_Image)
        g.DrawImageBoxWhole(Engine::Rect(frame.m_X, frame.m_Y, frame.m_Width, frame.m_Height), m_FrameImage.m_Image);
    m_Rays.Draw(g);
    m_Waves.Draw(g);
    m_TitleText.Draw(&g);
    DrawDescription(g);
    // The trophies check the alpha of the current colour before they draw, so it is set afresh
    // after the texts.
    g.SetColor(Engine::Color(255, 255, 255, m_Alpha));
    if (m_Alpha == 255) {
        // Each pass goes through the whole list before the next begins, so no focus can cover a
        // neighbouring trophy and no glow is hidden behind one.
        for (CTrophy& trophy : m_Trophies)
            trophy.DrawFocus(g);
        for (CMedal& medal : m_Medals)
            medal.DrawFirstPass(g);
        for (CTrophy& trophy : m_Trophies)
            trophy.Draw(g);
        for (CTrophy& trophy : m_Trophies)
            trophy.DrawGlow(g);
        for (CMedal& medal : m_Medals)
            medal.DrawSecondPass(g);
    }
    g.SetColor(Engine::Color(255, 255, 255, m_Alpha));
    for (CImage& image : m_FrontImages)
        image.DrawAtPos(g);
    // The front pictures now lie over the medals, so medals and counts are drawn once more on top
    // of them.
    if (m_Alpha == 255) {
        for (CMedal& medal : m_Medals)
            medal.DrawSecondPass(g);
    }
    g.PopState();
}

// Sets the description word by word inside the clip rectangle, with FitWordsToWidth giving the
// offset at which the line beginning at a given word starts. An empty text or a missing font draws
// nothing.
void CTrophyRoom::DrawDescription(Engine::Graphics& g)
{
    std::string const text = m_DescriptionText.GetText();
    Engine::Font* font = m_DescriptionText.GetFont();
    if (text.empty() || !font)
        return;
    // Words split at blanks only: a line feed between blanks is a word of
    // its own that breaks the line.
    std::vector<std::string> words;
    // Runs of blanks count as one separator, so no empty words arise: "a  b" gives "a" and "b".
    size_t start = text.find_first_not_of(' ');
    while (start != std::string::npos) {
        size_t const end = text.find(' ', start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(' ', end);
    }
    Engine::TRect<int32_t> const clip = m_DescriptionText.GetClipRect();
    g.PushState();
    g.SetFont(font);
    g.SetColor(m_DescriptionText.GetColor());
    int32_t x = clip.m_X + FitWordsToWidth(*font, words, 0, clip.m_Width);
    int32_t y = clip.m_Y;
    // A word wider than the line is drawn on a line of its own, overflowing it.
    int32_t lineStart = x;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "\n") {
            y += font->GetLineSpacing();
            // The next line starts with the word after the line feed, hence i + 1; on a wrap
            // below, the current word itself moves down, hence i.
            x = clip.m_X + FitWordsToWidth(*font, words, i + 1, clip.m_Width);
            lineStart = x;
            continue;
        }
        // The width includes the blank that follows the word, so x ends where the next word
        // begins.
        int32_t const width = font->StringWidth(words[i] + " ");
        // With a clip at 100 and 300 wide, a word at x = 350 still fits when it measures 50, since
        // 299 is below 300, and wraps at 51. The first word of a line never wraps, otherwise a
        // word that is too wide would move down to no effect.
        if (x != lineStart && x + width - clip.m_X - 1 >= clip.m_Width) {
            y += font->GetLineSpacing();
            x = clip.m_X + FitWordsToWidth(*font, words, i, clip.m_Width);
            lineStart = x;
        }
        g.DrawString(words[i], x, y);
        x += width;
    }
    g.PopState();
}

// Escape and Return take the same way out as the button, click sound included, and do so even
// while the button is still hidden by the fade.
void CTrophyRoom::KeyDown(int key)
{
    if ((key == kKeyEscape || key == kKeyReturn) && m_BackButton)
        ButtonRelease(kBackButtonId);
}

void CTrophyRoom::MouseMove(int x, int y)
{
    // The text is cleared first, so it vanishes when the mouse is over nothing. Where pictures
    // overlap the last match wins, and a medal wins over a trophy.
    m_DescriptionText.SetText("");
    for (CTrophy& trophy : m_Trophies) {
        bool const over = trophy.IsOver(x, y);
        if (over)
            m_DescriptionText.SetText(trophy.MakeDescription());
        // Called for the others as well, so that a picture the mouse has left loses its hover
        // state.
        trophy.SetHover(over);
    }
    for (CMedal& medal : m_Medals) {
        bool const over = medal.IsOver(x, y);
        if (over)
            m_DescriptionText.SetText(medal.m_Text);
        medal.SetHover(over);
    }
}

void CTrophyRoom::ButtonRelease(int id)
{
    PlaySoundResource("SOUND_BUTTON_CLICK");
    if (id != kBackButtonId || !m_BackButton)
        return;
    // Opened by a game state, the room is a dialog to be ended and its owner is told. Otherwise
    // the application closes it as a widget with the slow effect.
    if (m_Owner) {
        m_Result = 0;
        if (Engine::gAppBase)
            Engine::gAppBase->KillDialog(this);
        // m_Owner is read after KillDialog, so the room has to outlive that call.
        m_Owner->OnActivation(false);
        return;
    }
    if (auto* application = dynamic_cast<CApplication*>(Engine::gAppBase)) {
        application->StartSlowEffect();
        application->RequestCloseWidget(this);
    }
}

// Called by the veil when its show ends or is clicked away. New trophies become held, which
// switches on their full alpha, focus, glow and hover reaction.
void CTrophyRoom::FinishAppear(ApearTrophies const& trophies)
{
    for (CTrophy& trophy : m_Trophies) {
        if (!trophy.m_New)
            continue;
        trophy.m_Held = 1;
        // The twin's timer becomes the trophy's animation time, so both pulses continue from where
        // the twin left off.
        for (auto const& twin : trophies) {
            if (twin->m_Index == trophy.m_Index)
                trophy.m_AnimationTime = twin->m_Timer;
        }
    }
    // The veil is taken off the screen but not destroyed: this runs inside one of its own methods,
    // and the list passed in belongs to it, so m_Shadow must not be reset here.
    if (m_Shadow && HasWidget(m_Shadow.get()))
        RemoveWidget(m_Shadow.get());
}

void ShowTrophyRoom(CPlay* play)
{
    CPlayerInfo& player = CPlayerInfo::Instance();
    if (!play)
        return;
    // The cursor is set free before the room opens over the game.
    if (CCursor* cursor = player.GetCursor())
        cursor->SetState(CCursor::FREE);
    // The level stands still while the room is open over it.
    if (player.m_Level)
        player.m_Level->m_IsActive = false;
    // The room starts at alpha 0 and so fades in over the game. The lines below count on ShowModal
    // returning only after the room has closed.
    play->ShowModal(new CTrophyRoom(play, 0), CTrophyRoom::kDialogId);
    // The level is looked up again instead of being remembered from before the dialog, so a level
    // that is no longer there is not touched.
    if (player.m_Level)
        player.m_Level->m_IsActive = true;
    play->OnActivation(false);
}

}
