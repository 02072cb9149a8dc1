/*
 * Runs a hint balloon from its construction to its removal. The constructors size the box and show
 * it; UpdateF then counts m_Time down through fade-in, voice and fade-out, and Draw turns the same
 * m_Time into the opacity. Clicks, mouse moves and the end of the fade-out merely set m_Closing:
 * the object is not deleted here, and UpdateF answers the flag by restoring music and game. The
 * destructor undoes what is left and calls the script function last. Hints share the static font,
 * label and movie factory as well as one music track for the voice.
 */
#include "game/core/windows/Hint.h"

#include <algorithm>
#include <sstream>

#include "engine/app/AppBase.h"
#include "engine/app/DialogBase.h"
#include "engine/controls/Checkbox.h"
#include "engine/graphics/Graphics.h"
#include "engine/sound/MusicInterface.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/app/Application.h"
#include "game/core/data/Constants.h"
#include "game/core/script/EventLua.h"
#include "game/core/windows/PlayerDataHost.h"
#include "game/core/windows/WindowSupport.h"

namespace kelvo {

// While this is null, hints keep the height they were given and draw neither text nor check box
// label.
Engine::Font* CHint::s_Font = nullptr;
Engine::Color CHint::s_Color(10, 79, 130, 255);
CLocalizedText CHint::s_ShowHintsText("show hints");
CHint::MovieFactory CHint::s_MovieFactory = nullptr;

namespace {
    constexpr int kVoiceTrack = 6;
    constexpr char const* kGroup = "hint_sound_effect";

    bool SoundOn()
    {
        int32_t value = 0;
        CConstants::Instance().GetInt("hint_effect", "sound_on", value);
        return value != 0;
    }

    float Constant(char const* name)
    {
        return CConstants::Instance().GetFloatValue(kGroup, name);
    }

    Engine::MusicInterface* Music()
    {
        return Engine::gAppBase ? Engine::gAppBase->m_MusicInterface.get() : nullptr;
    }

    // Judged by the number of tracks alone: they count from 0, so with track 6 as the last there
    // are 7. The voice is stopped, faded out or asked whether it plays only when this holds.
    bool VoiceTrackLoaded(Engine::MusicInterface* music)
    {
        return music && music->GetTrackCount() == kVoiceTrack + 1;
    }

    bool PauseDialogOpen()
    {
        return Engine::gAppBase && Engine::gAppBase->GetDialog(CHint::kPauseDialogId) != nullptr;
    }

    // The cast yields null without an application or with one of another type, and then nothing is
    // paused.
    void PauseGame(bool pause)
    {
        if (auto* application = dynamic_cast<CApplication*>(Engine::gAppBase))
            application->PauseCurrentState(pause);
    }
}

// The pointer back to the hint does not own it; the hint holds the shadow in m_Shadow.
CHint::CShadow::CShadow(CHint* hint)
    : m_Hint(hint)
{
    if (Engine::gAppBase)
        Resize(0, 0, Engine::gAppBase->m_Width, Engine::gAppBase->m_Height);
}

void CHint::CShadow::Update()
{
    Engine::Widget::Update();
    // Starting from 700 and losing 10 per update, the guard lasts 70 updates. It runs apart from
    // the hint's own m_ClickGuard.
    m_Timer = std::max(0, m_Timer - 10);
}

void CHint::CShadow::Draw(Engine::Graphics* g)
{
    g->SetColor(Engine::Color(0, 0, 0, 64));
    g->FillRect(0, 0, m_Width, m_Height);
}

void CHint::CShadow::MouseDown(int x, int y, int button, int clickCount)
{
    if ((clickCount == 1 || clickCount == 2) && m_Timer <= 0)
        m_Hint->RequestClose();
}

CHint::CHint(int32_t anchorX, int32_t anchorY, int32_t width, int32_t height, std::string const& text, bool pause,
    bool checkbox, float displayTime, float voiceTime, bool closeOnMove)
    : CWidgetController("hint")
    , m_Text(text)
    , m_IsPause(pause)
    , m_Time(displayTime)
    , m_DisplayTime(displayTime)
    , m_VoiceTime(voiceTime)
    , m_CloseOnMove(closeOnMove)
    , m_Anchor(static_cast<float>(anchorX), static_cast<float>(anchorY))
{
    int boxHeight = height;
    if (s_Font) {
        // Half a line is kept free on each side. With a font height of 20 and a width of 300 the
        // text wraps at 280; if it is then 60 high, the box becomes 80, or the given height if
        // that is larger.
        int const pad = s_Font->GetHeight() / 2;
        Engine::Graphics measure;
        measure.SetFont(s_Font);
        int const textHeight
            = measure.GetWrappedTextHeight(width - 2 * pad, m_Text.GetResolved(), s_Font->GetLineSpacing()) + 2 * pad;
        boxHeight = std::max(textHeight, height);
    }
    // Creates the shadow, so it must run before Show, which places the shadow together with the
    // hint.
    Announce();
    SetBoxSize(width, boxHeight);
    if (checkbox && AddCheckbox(m_Checkbox, "checkbox")) {
        bool showHints = false;
        // The box starts from the player's stored setting, and the destructor writes its final
        // state back.
        if (PlayerDataHost* host = PlayerDataHost::Get(); host && host->GetShowHints(showHints))
            m_Checkbox->SetChecked(showHints, false);
    }
    Show();
}

CHint::CHint(int32_t anchorX, int32_t anchorY, std::string const& movie, bool pause, float displayTime, float voiceTime)
    : CWidgetController("hint")
    , m_IsPause(pause)
    , m_Time(displayTime)
    , m_DisplayTime(displayTime)
    , m_VoiceTime(voiceTime)
    , m_Pinned(voiceTime == 0.0f)
    , m_Arrow("IMAGE_GUI_HINTS_FLASH_ARROW")
    , m_Anchor(static_cast<float>(anchorX), static_cast<float>(anchorY))
    , m_Movie(movie)
{
    // The arrow image is already set in the initialiser list, because sizing the box in
    // CreateMovie needs the arrow's height.
    Announce();
    CreateMovie();
    Show();
}

// Starting in STATE_VOICE while pinned skips the fade-in and keeps UpdateF from counting, so the
// hint stands at full strength. Setting the state directly also avoids SetVoiceState, and Announce
// is left out, so no sound is made.
CHint::CHint(std::string const& stateText)
    : CWidgetController("hint")
    , m_Pinned(true)
    , m_VoiceState(STATE_VOICE)
    , m_Arrow("IMAGE_GUI_HINTS_FLASH_ARROW")
{
    std::istringstream stream(stateText);
    int closing = 0;
    // The order matches GetStateText. "512 300 0 -20 0 intro movie" gives anchor (512, 300),
    // offset (0, -20), not closing, and the movie "intro movie"; std::ws drops the blank before
    // the name.
    stream >> m_Anchor.m_X >> m_Anchor.m_Y >> m_Offset.m_X >> m_Offset.m_Y >> closing >> std::ws;
    // The movie is the rest of the text, so a name with blanks comes back whole.
    std::getline(stream, m_Movie);
    m_Closing = closing != 0;
    CreateMovie();
    Show();
}

void CHint::Announce()
{
    if (m_IsPause) {
        PlaySoundResource("SOUND_PAUSE_HINT_CREATED");
        PauseGame(true);
        m_Shadow = std::make_shared<CShadow>(this);
        // Until UpdateF has counted this down, presses on the hint itself are ignored. Hints that
        // do not pause start with 0 and react at once.
        m_ClickGuard = 700.0f;
    } else {
        PlaySoundResource("SOUND_HINT_CREATED");
    }
}

void CHint::SetBoxSize(int32_t width, int32_t boxHeight)
{
    // The widget is higher than its box by the part of the arrow that sticks out. Layout later
    // reads the box size from m_Back, so this must have run before it.
    Resize(m_X, m_Y, width, Overlap() + boxHeight);
    m_Back.SetSize(static_cast<float>(width), static_cast<float>(boxHeight));
    m_Back.AddFlags(CImage::BOX_IMAGE);
}

void CHint::CreateMovie()
{
    Engine::Vector2 const margin(static_cast<float>(kMovieMargin), static_cast<float>(kMovieMargin));
    if (s_MovieFactory)
        m_Flash = s_MovieFactory(m_Movie, margin);
    // Without a movie widget the size counts as 0 and a box of 34 by 34, the margins alone,
    // remains.
    int32_t const width = m_Flash ? m_Flash->m_Width : 0;
    int32_t const height = m_Flash ? m_Flash->m_Height : 0;
    SetBoxSize(width + 2 * kMovieMargin, height + 2 * kMovieMargin);
}

void CHint::Show()
{
    Layout();
    if (!Engine::gAppBase)
        return;
    Engine::WidgetManager* manager = Engine::gAppBase->m_WidgetManager.get();
    manager->AddWidget(this);
    // Two steps give the order from back to front: shadow, hint, pause dialog. The shadow is
    // placed relative to the hint, so the hint has to be moved first.
    if (Engine::Widget* pauseDialog = Engine::gAppBase->GetDialog(kPauseDialogId)) {
        manager->PutBehind(this, pauseDialog);
        if (m_Shadow)
            manager->PutBehind(m_Shadow.get(), this);
    }
}

CHint::~CHint()
{
    if (m_Checkbox) {
        bool showHints = false;
        // Without a profile the flag is left alone.
        if (PlayerDataHost* host = PlayerDataHost::Get(); host && host->GetShowHints(showHints))
            host->SetShowHints(m_Checkbox->m_Checked);
    }
    // Done while the shadow is still alive, because RemovedFromManager takes it off the manager
    // too.
    if (m_WidgetManager)
        m_WidgetManager->RemoveWidget(this);
    // Has no effect if UpdateF already ended the pause when the hint closed.
    EndPause();
    // Covers a hint removed in the middle of its voice, which would otherwise leave the level
    // music lowered.
    if (m_VoiceState == STATE_VOICE && SoundOn())
        RestoreMusic();
    if (!m_AfterDead.empty())
        CEventLua::Instance().CallFunction(m_AfterDead, { 0 });
}

// Arrow and box share 9 pixels. An arrow 40 high sticks out by 31, so a box of 100 makes a widget
// of 131.
int32_t CHint::Overlap() const
{
    return static_cast<int32_t>(m_Arrow.m_Dimensions.m_Y - 9.0f);
}

void CHint::SetAnchor(int32_t x, int32_t y)
{
    Engine::Vector2 const anchor(static_cast<float>(x), static_cast<float>(y));
    // Setting the same anchor again costs no new layout. The layout itself waits for the next
    // Draw.
    if (!(anchor == m_Anchor))
        m_NeedsLayout = true;
    m_Anchor = anchor;
}

void CHint::SetOffset(int32_t x, int32_t y)
{
    m_Offset = Engine::Vector2(static_cast<float>(x), static_cast<float>(y));
    m_NeedsLayout = true;
}

void CHint::AddImage(std::string const& imageId, int32_t x, int32_t y)
{
    m_HintImages.emplace_back(imageId, x, y);
}

void CHint::GetStateText(std::string& text) const
{
    text.clear();
    // Kept by the movie's name, not its widget: without a player the state
    // still saves unchanged.
    if (!m_Pinned || m_Movie.empty())
        return;
    std::ostringstream stream;
    stream << m_Anchor.m_X << ' ' << m_Anchor.m_Y << ' ' << m_Offset.m_X << ' ' << m_Offset.m_Y << ' '
           << (m_Closing ? 1 : 0) << ' ' << m_Movie;
    text = stream.str();
}

void CHint::Layout()
{
    int32_t const overlap = Overlap();
    float const boxWidth = BoxWidth();
    float const boxHeight = BoxHeight();
    // Tries the place above the anchor first. With overlap 31 and a box of 100, anchor 300 gives
    // top 169 and the arrow ends at 300; anchor 100 gives -31, so the hint goes below.
    int32_t const top = static_cast<int32_t>(m_Anchor.m_Y - overlap - boxHeight + m_Offset.m_Y);
    int32_t y = 0;
    int32_t movieY = 0;
    if (top >= 0) {
        y = top;
        m_Insets = Engine::Insets(0, 0, 0, overlap);
        m_Arrow.SetImageId(m_Flash ? "IMAGE_GUI_HINTS_FLASH_ARROW" : "IMAGE_GUI_HINTS_ARROW");
        // The image is chosen first because the position depends on its dimensions.
        m_Arrow.m_Pos.m_Y = static_cast<float>(static_cast<int32_t>(overlap + boxHeight - m_Arrow.m_Dimensions.m_Y));
        m_Back.m_Pos.m_Y = 0.0f;
        movieY = kMovieMargin;
    } else {
        // The offset is subtracted here but added above, so -10 moves the hint 10 pixels away from
        // the anchor on either side.
        y = static_cast<int32_t>(m_Anchor.m_Y - m_Offset.m_Y);
        m_Insets = Engine::Insets(0, overlap, 0, 0);
        m_Arrow.SetImageId(m_Flash ? "IMAGE_GUI_HINTS_FLASH_ARROWUP" : "IMAGE_GUI_HINTS_ARROWUP");
        m_Arrow.m_Pos.m_Y = 0.0f;
        m_Back.m_Pos.m_Y = static_cast<float>(overlap);
        movieY = kMovieMargin + overlap;
    }
    if (m_Flash)
        m_Flash->Move(kMovieMargin, movieY);
    int32_t x = 0;
    // Prefers to extend to the right. With a width of 300, anchor 700 ends at 995 and fits, so x
    // is 695 and the arrow starts at 700. Anchor 900 would end at 1195, so x becomes 605 and the
    // arrow's right edge lies at 900.
    if (static_cast<int32_t>(m_Anchor.m_X + boxWidth + m_Offset.m_X - 5.0f) < kScreenWidth) {
        m_Arrow.AddFlags(CImage::MIRRORED);
        m_Arrow.m_Pos.m_X = 5.0f;
        x = static_cast<int32_t>(m_Anchor.m_X - 5.0f + m_Offset.m_X);
    } else {
        m_Arrow.RemoveFlags(CImage::MIRRORED);
        m_Arrow.m_Pos.m_X = static_cast<float>(static_cast<int32_t>(boxWidth - m_Arrow.m_Dimensions.m_X - 5.0f));
        x = static_cast<int32_t>(5.0f + m_Anchor.m_X - boxWidth - m_Offset.m_X);
    }
    Resize(x, y, m_Width, m_Height);
    if (m_Checkbox) {
        // The check box is a widget of the manager, so its place is in screen coordinates and must
        // follow each move of the hint. At 24 by 24 in a box 100 high it sits 12 from the left and
        // 68 from the top, leaving 8 below.
        int const checkboxX = x + static_cast<int>(m_Back.m_Pos.m_X) + m_Checkbox->m_Width / 2;
        int const checkboxY
            = y + static_cast<int>(m_Back.m_Pos.m_Y) + static_cast<int>(boxHeight) - (4 * m_Checkbox->m_Height) / 3;
        m_Checkbox->Resize(checkboxX, checkboxY, m_Checkbox->m_Width, m_Checkbox->m_Height);
    }
}

void CHint::AddedToManager(Engine::WidgetManager* manager)
{
    Engine::Widget::AddedToManager(manager);
    AddWidgetsTo(manager);
    if (m_Shadow) {
        manager->AddWidget(m_Shadow.get());
        manager->PutBehind(m_Shadow.get(), this);
    }
    Layout();
}

void CHint::RemovedFromManager(Engine::WidgetManager* manager)
{
    Engine::Widget::RemovedFromManager(manager);
    RemoveWidgetsFrom(manager);
    if (m_Shadow)
        manager->RemoveWidget(m_Shadow.get());
}

void CHint::RestoreMusic()
{
    if (PlayerDataHost* host = PlayerDataHost::Get())
        host->SetLevelMusicVolume(Constant("music_fade_in_speed"));
    Engine::MusicInterface* music = Music();
    // A hint without a sound id leaves the voice track alone, as a voice loaded there is not its
    // own.
    if (!m_SoundId.empty() && VoiceTrackLoaded(music))
        music->FadeOut(kVoiceTrack, true, Constant("voice_fade_out_speed"));
}

void CHint::EndPause()
{
    if (!m_IsPause)
        return;
    PauseGame(false);
    // Clearing the flag makes the game resume once, though UpdateF calls this at each update while
    // closing and the destructor calls it again.
    m_IsPause = false;
}

void CHint::SetVoiceState(int32_t state)
{
    // Repeating the current state must neither restart its time nor reload the voice.
    if (state == m_VoiceState)
        return;
    m_VoiceState = state;
    if (state != STATE_VOICE) {
        m_Time = m_DisplayTime;
        return;
    }
    // Set before the sound checks, so a hint without sound still stays for its voice time.
    m_Time = m_VoiceTime;
    Engine::MusicInterface* music = Music();
    if (!music || !SoundOn() || m_SoundId.empty())
        return;
    // A voice left over from an earlier hint has to be unloaded before the track is loaded anew.
    if (VoiceTrackLoaded(music)) {
        music->StopMusic(kVoiceTrack);
        music->UnloadMusic(kVoiceTrack);
    }
    std::string file;
    CConstants::Instance().GetString(kGroup, "path", file);
    std::string name;
    CConstants::Instance().GetString(kGroup, m_SoundId, name);
    music->LoadMusic(kVoiceTrack, file + "\\" + name + ".ogg");
    PlayerDataHost* host = PlayerDataHost::Get();
    int const channel = host ? host->GetLevelMusicChannel() : -1;
    // Without a level the voice is measured against full volume.
    double const cap = channel < 0 ? 1.0 : music->GetTrackVolumeCap(channel);
    // The voice follows the level music's cap: a voice_volume of 0.8 under a cap of 0.5 gives 0.4.
    double const level = Constant("voice_volume") * cap;
    music->SetSongMaxVolume(kVoiceTrack, level);
    music->PlayMusic(kVoiceTrack, 0, true);
    music->SetSongVolume(kVoiceTrack, level);
}

void CHint::UpdateF(float fraction)
{
    MarkDirty();
    // While the pause dialog is open the hint stands still: no countdown, no fading, and a
    // requested close waits.
    if (PauseDialogOpen())
        return;
    bool const soundOn = SoundOn();
    float const elapsed = 10.0f * fraction;
    bool lowering = false;
    // Keeps lowering the level music through fade-in and voice. The result tells whether it is
    // still sinking, which holds the voice back below.
    if (soundOn && m_VoiceState != STATE_FADE_OUT && !m_SoundId.empty()) {
        if (PlayerDataHost* host = PlayerDataHost::Get())
            lowering = host->FadeLevelMusic(Constant("music_fade_out_speed"), Constant("music_volume"));
    }
    // A pinned hint counts down only to finish its fade-in and then stays in STATE_VOICE.
    if (!m_Pinned || m_VoiceState == STATE_FADE_IN) {
        m_ClickGuard = std::max(0.0f, m_ClickGuard - elapsed);
        m_Time -= elapsed;
        // One state ends per update, and SetVoiceState loads the time of the next. With display
        // time 500, voice time 3000 and full steps of 10, a silent hint takes 50 updates to
        // appear, 300 to stay and 50 to vanish.
        if (m_Time <= 0.0f) {
            m_Time = 0.0f;
            Engine::MusicInterface* music = Music();
            if (m_VoiceState == STATE_FADE_IN) {
                if (!lowering)
                    SetVoiceState(STATE_VOICE);
            } else if (m_VoiceState == STATE_VOICE) {
                // The voice time is a minimum: a recording that is still playing delays the
                // fade-out until it ends.
                bool const speaking = VoiceTrackLoaded(music) && music->IsPlaying(kVoiceTrack) && soundOn;
                if (!speaking)
                    SetVoiceState(STATE_FADE_OUT);
            } else {
                m_Closing = true;
            }
        }
    }
    for (CImage& image : m_HintImages)
        image.Update(elapsed);
    m_Arrow.Update(elapsed);
    if (m_Flash)
        m_Flash->UpdateF(fraction);
    if (m_Closing) {
        if (soundOn)
            RestoreMusic();
        EndPause();
    }
}

void CHint::Draw(Engine::Graphics* g)
{
    if (m_NeedsLayout) {
        m_NeedsLayout = false;
        // The graphics are already shifted to the hint's old position. That shift is taken back
        // with the old coordinates and applied again with the new ones Layout has set.
        g->Translate(-m_X, -m_Y);
        Layout();
        g->Translate(m_X, m_Y);
    }
    // A hint that has faded out may still exist until it is released; it draws nothing meanwhile.
    if (m_VoiceState == STATE_FADE_OUT && m_Time <= 0.0f)
        return;
    int alpha = 255;
    if (m_VoiceState != STATE_VOICE) {
        // A hint without display time shows at once at full strength.
        int const remaining
            = m_DisplayTime > 0.0f ? std::clamp(static_cast<int>(m_Time / m_DisplayTime * 255.0f), 0, 255) : 0;
        // With display time 500 and 125 left, remaining is 63: a hint fading in has alpha 192, one
        // fading out 63.
        alpha = m_VoiceState == STATE_FADE_IN ? 255 - remaining : (m_DisplayTime > 0.0f ? remaining : 255);
    }
    g->SetTintImages(true);
    g->SetColor(Engine::Color(255, 255, 255, alpha));
    m_Back.DrawAtPos(*g);
    m_Arrow.DrawAtPos(*g);
    for (CImage& image : m_HintImages)
        image.DrawAtPos(*g);
    DrawImages(*g);
    g->SetTintImages(false);
    if (m_Flash) {
        // The saved state confines the shift to the movie; the text after it is placed in the
        // hint's own space again.
        g->PushState();
        g->Translate(m_Flash->m_X, m_Flash->m_Y);
        m_Flash->Draw(g);
        g->PopState();
    }
    if (!s_Font)
        return;
    // The same padding as in the constructor, so the text wraps at the width it was measured with.
    int const pad = s_Font->GetHeight() / 2;
    g->SetFont(s_Font);
    g->SetColor(Engine::Color(0, 0, 0, alpha));
    g->DrawWrappedText(Engine::Rect(static_cast<int>(m_Back.m_Pos.m_X) + pad, static_cast<int>(m_Back.m_Pos.m_Y) + pad,
                           m_Width - 2 * pad, m_Height),
        m_Text.GetResolved(), s_Font->GetLineSpacing(), -1);
    // The check box has screen coordinates, so the hint's position is subtracted to place the
    // label 5 pixels to its right.
    if (m_Checkbox)
        g->DrawString(s_ShowHintsText.GetResolved(), m_Checkbox->m_X + m_Checkbox->m_Width + 5 - m_X,
            m_Checkbox->m_Y + m_Checkbox->m_Height - 5 - m_Y);
}

void CHint::MouseMove(int x, int y)
{
    // A pause hint is not closed by moving the mouse, and a pinned one reacts to neither moves nor
    // presses on itself.
    if (!m_IsPause && m_CloseOnMove && !m_Pinned)
        RequestClose();
}

void CHint::MouseDrag(int x, int y)
{
    MouseMove(x, y);
}

void CHint::MouseDown(int x, int y, int button, int clickCount)
{
    if ((clickCount == 1 || clickCount == 2) && m_ClickGuard <= 0.0f && !m_Pinned)
        RequestClose();
}

}
