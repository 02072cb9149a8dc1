/*
 * Builds a message dialog from a named description and can tell its text as a story, with voices
 * and words that appear one after another. The constructor makes the buttons, lays them out,
 * assigns Enter and Escape and fits the height to the text; Resize lays the buttons out again each
 * time. ReadStorySoundEffect and ReadStoryTextEffect fill the lists that Update plays on the voice
 * track and Draw reveals by the update count. Mouse and keys both end in ButtonRelease, which
 * stores the button's id as the result.
 */
#include "game/core/windows/StandardDialog.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/sound/MusicInterface.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/data/Conversions.h"
#include "game/core/data/WindowDesc.h"
#include "game/core/sprites/Image.h"
#include "game/core/text/LocalizedText.h"
#include "game/core/text/StringTable.h"
#include "game/core/text/TextUtilities.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/PlayerDataHost.h"
#include "game/core/windows/WindowSupport.h"

namespace kelvo {

namespace {
    constexpr int kSideInset = 25;
    // The room between the text and the buttons and between two buttons, so
    // that the last line never runs into a button and no two buttons touch.
    constexpr int kButtonGap = 12;
    // Centre of a 1024 by 768 area; dialogs are placed around it whatever size the application
    // reports.
    constexpr int kScreenCenterX = 512;
    constexpr int kScreenCenterY = 384;
    constexpr int kKeyEnter = 13;
    constexpr int kKeyEscape = 27;

    int32_t ConstantInt(char const* group, char const* name)
    {
        int32_t value = 0;
        CConstants::Instance().GetInt(group, name, value);
        return value;
    }

    float ConstantFloat(char const* group, char const* name)
    {
        return CConstants::Instance().GetFloatValue(group, name);
    }

    std::string ConstantText(char const* group, char const* name)
    {
        std::string value;
        CConstants::Instance().GetString(group, name, value);
        return value;
    }

    // A label written as a list of string numbers shows one of those strings,
    // chosen anew each time; any other label shows as it is.
    std::string ChooseText(CLocalizedText const& label)
    {
        std::vector<int32_t> numbers;
        if (ParseIntList(label.GetResolved() + " ", numbers) == 0)
            return label.GetResolved();
        // The unsigned cast keeps the index in range for a negative random number too. With the
        // numbers 12 and 15, a Rand of 7 gives 7 % 2 = 1 and so string 15.
        int32_t const chosen = numbers[static_cast<size_t>(Rand()) % numbers.size()];
        return CLocalizedText(CStringTable::Instance().GetString(chosen)).GetResolved();
    }

    // The pieces of the text between runs of blanks.
    std::vector<std::string> SplitAtBlanks(std::string const& text)
    {
        std::vector<std::string> pieces;
        std::istringstream stream(text);
        std::string piece;
        while (stream >> piece)
            pieces.push_back(piece);
        return pieces;
    }

    // Looks at the last character alone, so a closing quote or bracket after the full stop hides
    // the end of the sentence.
    bool EndsSentence(std::string const& word)
    {
        return !word.empty() && (word.back() == '.' || word.back() == '!' || word.back() == '?');
    }

    Engine::MusicInterface* Music()
    {
        return Engine::gAppBase ? Engine::gAppBase->m_MusicInterface.get() : nullptr;
    }

    // The volume cap of the level's music track; 1 without a level.
    double LevelVolumeCap(Engine::MusicInterface& music)
    {
        PlayerDataHost* host = PlayerDataHost::Get();
        int const channel = host ? host->GetLevelMusicChannel() : -1;
        return channel < 0 ? 1.0 : music.GetTrackVolumeCap(channel);
    }

    void FadeLevelMusicDown()
    {
        if (PlayerDataHost* host = PlayerDataHost::Get())
            host->FadeLevelMusic(ConstantFloat("story_sound_effect", "music_fade_out_speed"),
                ConstantFloat("story_sound_effect", "music_volume"));
    }

    void FadeLevelMusicBack()
    {
        if (PlayerDataHost* host = PlayerDataHost::Get())
            host->SetLevelMusicVolume(ConstantFloat("story_sound_effect", "music_fade_in_speed"));
    }
}

CStandardDialog::CStandardDialog(std::string const& name, bool closeOnButton)
    : Engine::Dialog(FindImageResource("IMAGE_GUI_FRAME"), nullptr, kDialogId, true, "", "", "", 0)
    , m_CloseOnButton(closeOnButton)
{
    PlaySoundResource("SOUND_WINDOW_OPEN");
    CDialogDesc const* desc = FindDialogDesc(CWindowDescList::Instance(), name);
    // An unknown name still yields a working dialog, which names the missing description and has a
    // single button with an id of its own.
    if (!desc) {
        SetupStandard(300, 200);
        m_DialogHeader = "Dialog error!";
        m_DialogLines = ("Dialog \"" + name + "\" not found").substr(0, 1023);
        m_CenterButton = MakeButton(BUTTON_ERROR_OK, "OK");
        LayoutButtons();
        FitToContent();
        return;
    }

    // Has to come before the buttons, because MakeButton takes their width from m_Width and the
    // insets set here.
    SetupStandard(static_cast<int>(desc->m_Width), static_cast<int>(desc->m_Height));
    m_DialogHeader = ChooseText(desc->m_Title);
    m_DialogLines = ChooseText(desc->m_Text);
    if (!desc->m_Center.Equals(""))
        m_CenterButton = MakeButton(BUTTON_CENTER, desc->m_Center.GetResolved());
    // A right label counts only beside a left one. The halved widths are provisional;
    // SetButtonBalance below replaces them.
    if (!desc->m_Left.Equals("")) {
        m_LeftButton = MakeButton(BUTTON_LEFT, desc->m_Left.GetResolved());
        m_LeftButton->m_Width /= 2;
        if (!desc->m_Right.Equals("")) {
            m_RightButton = MakeButton(BUTTON_RIGHT, desc->m_Right.GetResolved());
            m_RightButton->m_Width /= 2;
        }
    }
    LayoutButtons();

    ChooseDefaultButtons();
    // Overrides the default key button. A name other than these three keeps the default, while
    // naming a button that was not made leaves the key without effect.
    auto named = [this](std::string const& which, CMyDialogButton*& key) {
        if (which == "left")
            key = m_LeftButton.get();
        else if (which == "right")
            key = m_RightButton.get();
        else if (which == "center")
            key = m_CenterButton.get();
    };
    named(desc->m_OnEnter, m_EnterButton);
    named(desc->m_OnEscape, m_EscapeButton);

    auto blink = [](CMyDialogButton* button, bool on) {
        if (button)
            button->m_BlinkFlags = on ? (button->m_BlinkFlags | CMyDialogButton::BLINK_ON)
                                      : (button->m_BlinkFlags & ~CMyDialogButton::BLINK_ON);
    };
    blink(m_LeftButton.get(), desc->m_LeftBlink);
    blink(m_RightButton.get(), desc->m_RightBlink);
    blink(m_CenterButton.get(), desc->m_CenterBlink);

    // Needs the left button already placed, since the right one is set off from it, and runs
    // before FitToContent, whose Resize lays the rows out with the new widths.
    SetButtonBalance(desc->m_LeftRightBalance);
    FitToContent();
}

CStandardDialog::~CStandardDialog()
{
    PlaySoundResource("SOUND_WINDOW_CLOSE");
    // The dialog was given plain pointers to the buttons, so they must be taken out before the
    // owning members destroy them.
    for (auto* button : { &m_LeftButton, &m_RightButton, &m_CenterButton }) {
        if (*button)
            RemoveWidget(button->get());
    }
}

void CStandardDialog::SetupStandard(int width, int height)
{
    if (Engine::gAppBase)
        m_WidgetManager = Engine::gAppBase->m_WidgetManager.get();
    // Set before Resize, which runs LayoutButtons and reads the bottom inset.
    m_ContentInsets = Engine::Insets(kSideInset, 35, kSideInset, 25);
    Resize(kScreenCenterX - width / 2, kScreenCenterY - height / 2, width, height);
    if (Engine::Font* font = FindFontResource(ConstantText("standard_dialog", "title_font")))
        SetHeaderFont(font);
    if (Engine::Font* font = FindFontResource(ConstantText("standard_dialog", "lines_font")))
        SetLinesFont(font);
    SetColor(0, Engine::Color(255, 255, 255, 255));
    // The body reads light on the frame's deep blue.
    SetColor(1, Engine::Color(225, 240, 250, 255));
}

std::unique_ptr<CMyDialogButton> CStandardDialog::MakeButton(int id, std::string const& label)
{
    auto button = MakeStandardButton(id, this, label);
    button->Resize(0, 0, m_Width - m_ContentInsets.m_Right - m_ContentInsets.m_Left, button->m_Height);
    AddWidget(button.get());
    return button;
}

// Stacks from the bottom up: the centre button has the lowest row, left and right share the one
// above. With a height of 200, an inset of 25 and a centre button 40 high, that button starts at
// 135 and the upper row ends at 123. Missing buttons take no room.
void CStandardDialog::LayoutButtons()
{
    int bottom = m_Height - m_ContentInsets.m_Bottom;
    if (m_CenterButton) {
        bottom -= m_CenterButton->m_Height;
        m_CenterButton->Resize(kSideInset, bottom, m_CenterButton->m_Width, m_CenterButton->m_Height);
        bottom -= kButtonGap;
    }
    if (m_LeftButton) {
        m_LeftButton->Resize(
            kSideInset, bottom - m_LeftButton->m_Height, m_LeftButton->m_Width, m_LeftButton->m_Height);
        if (m_RightButton)
            m_RightButton->Resize(kSideInset + m_LeftButton->m_Width + kButtonGap, m_LeftButton->m_Y,
                m_RightButton->m_Width, m_RightButton->m_Height);
    }
}

void CStandardDialog::Resize(int x, int y, int width, int height)
{
    Engine::Dialog::Resize(x, y, width, height);
    LayoutButtons();
}

void CStandardDialog::FitToContent()
{
    // The width stays and the height follows the text. Left and right share a row, so only the
    // left one is counted; two rows of buttons 40 high add 2 * (12 + 40) = 104.
    int height = GetPreferredHeight(m_Width);
    if (m_CenterButton)
        height += kButtonGap + m_CenterButton->m_Height;
    if (m_LeftButton)
        height += kButtonGap + m_LeftButton->m_Height;
    Resize(kScreenCenterX - m_Width / 2, kScreenCenterY - height / 2, m_Width, height);
}

// Enter takes the left button of a pair, or the centre one when there is no left; a left button
// without a right one gets no Enter. Escape prefers centre, then right, then left. Left and centre
// together thus leave Enter idle and give Escape the centre button.
void CStandardDialog::ChooseDefaultButtons()
{
    CMyDialogButton* left = m_LeftButton.get();
    CMyDialogButton* right = m_RightButton.get();
    CMyDialogButton* center = m_CenterButton.get();
    m_EnterButton = left && right ? left : left ? nullptr : center;
    m_EscapeButton = center ? center : right ? right : left;
}

// The factor is the left button's share of the row and should lie between 0 and 1, so that neither
// width turns negative. At a width of 300 the row has 300 - 50 - 12 = 238 pixels; 0.5 gives each
// button 119 and starts the right one at 25 + 119 + 12 = 156. A lone left button is scaled as
// well.
void CStandardDialog::SetButtonBalance(float factor)
{
    if (!m_LeftButton)
        return;
    int const contentWidth
        = m_Width - m_ContentInsets.m_Right - m_ContentInsets.m_Left - (m_RightButton ? kButtonGap : 0);
    m_LeftButton->m_Width = static_cast<int>(contentWidth * factor);
    if (m_RightButton)
        m_RightButton->Resize(m_LeftButton->m_X + m_LeftButton->m_Width + kButtonGap, m_LeftButton->m_Y,
            contentWidth - m_LeftButton->m_Width, m_RightButton->m_Height);
}

void CStandardDialog::SetMessageText(std::string const& text)
{
    m_DialogLines = text;
    FitToContent();
}

void CStandardDialog::ButtonRelease(int id)
{
    PlaySoundResource("SOUND_BUTTON_CLICK");
    bool const known = (m_LeftButton && m_LeftButton->m_Id == id) || (m_RightButton && m_RightButton->m_Id == id)
        || (m_CenterButton && m_CenterButton->m_Id == id);
    // An id that belongs to none of the buttons makes the click sound but leaves the result and
    // the dialog alone.
    if (!known)
        return;
    m_Result = id;
    // Without m_CloseOnButton the dialog stays open and the press shows only in m_Result.
    if (m_CloseOnButton && Engine::gAppBase)
        Engine::gAppBase->KillDialogPtr(this);
}

void CStandardDialog::KeyDown(int keyCode)
{
    if (keyCode == kKeyEnter && m_EnterButton)
        ButtonRelease(m_EnterButton->m_Id);
    else if (keyCode == kKeyEscape && m_EscapeButton)
        ButtonRelease(m_EscapeButton->m_Id);
}

// Names must be parted by exactly one blank, as each further blank adds an entry without a name.
// For "a b" the list gets a.ogg and b.ogg under the path; at the last name the search finds no
// blank and substr runs to the end.
void CStandardDialog::ReadStorySoundEffect(std::string const& voiceNames)
{
    std::string const path = ConstantText("story_sound_effect", "path");
    size_t start = 0;
    while (true) {
        size_t const blank = voiceNames.find(' ', start);
        m_Voices.push_back(path + "\\" + voiceNames.substr(start, blank - start) + ".ogg");
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
}

// Plans the update at which each word appears. Call it once, after the text is set and before the
// first Draw, which empties m_DialogLines; start times and speeds are appended, not replaced.
void CStandardDialog::ReadStoryTextEffect(std::string const& speeds)
{
    for (std::string const& speed : SplitAtBlanks(speeds))
        m_TextSpeeds.push_back(std::atoi(speed.c_str()));
    m_Words = SplitAtBlanks(m_DialogLines);
    m_WordAlpha.assign(m_Words.size(), 0);
    int32_t const pause = ConstantInt("story_text_effect", "pause_time");
    float time = 0.0f;
    size_t sentence = 0;
    for (std::string const& word : m_Words) {
        m_WordStart.push_back(static_cast<int32_t>(time));
        // The pause falls after a sentence's last word, and the next speed applies from there.
        // With speeds "50 30" and a pause of 100, "Go now. Run on" starts its words at 0, 15, 150
        // and 185. When the speeds run out, further sentences keep the last one and get no pause.
        if (EndsSentence(word) && sentence + 1 < m_TextSpeeds.size()) {
            time += static_cast<float>(pause);
            ++sentence;
        }
        // Without any speed the words come at the slowest pace.
        int32_t speed = 0;
        if (sentence < m_TextSpeeds.size()) {
            m_TextSpeeds[sentence] = std::clamp(m_TextSpeeds[sentence], 0, 50);
            speed = m_TextSpeeds[sentence];
        }
        // Speeds of 0 to 50 become gaps of 65 down to 15 updates, so the clamp above also keeps
        // the gap positive.
        time += static_cast<float>(65 - speed);
    }
}

// Expects a music interface and a valid index; UpdateStoryVoice checks both before calling.
void CStandardDialog::StartVoice(size_t index)
{
    Engine::MusicInterface* music = Music();
    FadeLevelMusicDown();
    music->LoadMusic(kVoiceTrack, m_Voices[index]);
    // The voice follows the level's own cap: a voice volume of 0.8 under a cap of 0.5 plays at
    // 0.4.
    double const volume = ConstantFloat("story_sound_effect", "voice_volume") * LevelVolumeCap(*music);
    music->SetSongVolume(kVoiceTrack, volume);
    music->SetSongMaxVolume(kVoiceTrack, volume);
    music->PlayMusic(kVoiceTrack, 0, true);
    // Holds the number of voices started, so 0 means none yet and any other value is also the
    // index of the next one.
    m_VoiceIndex = static_cast<int32_t>(index) + 1;
    m_VoiceStartTick = static_cast<float>(m_UpdateCount);
}

void CStandardDialog::Update()
{
    Engine::Dialog::Update();
    UpdateStoryVoice();
}

void CStandardDialog::UpdateStoryVoice()
{
    Engine::MusicInterface* music = Music();
    if (!music || ConstantInt("story_effect", "sound_on") == 0 || m_Voices.empty())
        return;
    int32_t const voiceCount = static_cast<int32_t>(m_Voices.size());
    if (m_VoiceIndex == 0) {
        // A voice track left from an earlier story goes first.
        if (music->GetTrackCount() == kVoiceTrack + 1) {
            music->StopMusic(kVoiceTrack);
            music->UnloadMusic(kVoiceTrack);
        }
        StartVoice(0);
    } else {
        float const elapsed = (static_cast<float>(m_UpdateCount) - m_VoiceStartTick) / 10.0f;
        if (music->GetTrackLengthSeconds(kVoiceTrack) <= elapsed && !music->IsPlaying(kVoiceTrack)
            && m_VoiceIndex < voiceCount) {
            music->UnloadMusic(kVoiceTrack);
            StartVoice(static_cast<size_t>(m_VoiceIndex));
        }
    }
    // One of the two fades is called on each update, as a fade moves by one step per call. The
    // level music returns only after the last voice has stopped.
    if (!music->IsPlaying(kVoiceTrack) && m_VoiceIndex >= voiceCount)
        FadeLevelMusicBack();
    else
        FadeLevelMusicDown();
}

void CStandardDialog::LostFocus()
{
    if (ConstantInt("story_effect", "sound_on") != 0 && !m_Voices.empty()) {
        FadeLevelMusicBack();
        Engine::MusicInterface* music = Music();
        // The voice track is faded only if it is the last one loaded; the level music is brought
        // back either way.
        if (music && music->GetTrackCount() == kVoiceTrack + 1)
            music->FadeOut(kVoiceTrack, true, ConstantFloat("story_sound_effect", "voice_fade_out_speed"));
    }
    Engine::Dialog::LostFocus();
}

void CStandardDialog::Draw(Engine::Graphics* g)
{
    if (ConstantInt("story_effect", "text_appear_on") == 0 || m_Words.empty()) {
        Engine::Dialog::Draw(g);
        return;
    }
    // The words replace the body for good.
    m_DialogLines.clear();
    Engine::Dialog::Draw(g);
    DrawStoryText(g);
}

void CStandardDialog::DrawStoryText(Engine::Graphics* g)
{
    // Must run before the fonts are dereferenced below.
    EnsureFonts();
    Engine::Font& font = *m_LinesFont;
    int y = 53;
    if (!m_DialogHeader.empty())
        y = 53 - m_HeaderFont->GetAscentPadding() + m_HeaderFont->GetHeight() + m_SpaceAfterHeader;
    int const limit = m_Width - 48;
    int x = FitWordsToWidth(font, m_Words, 0, limit) + 24;
    int32_t const alphaStep = ConstantInt("story_text_effect", "speed_change_alpha");
    g->SetFont(&font);
    for (size_t i = 0; i < m_Words.size(); ++i) {
        // Start times rise along the list, so the first word not yet due ends the drawing.
        if (m_WordStart[i] > m_UpdateCount)
            break;
        // Grows with each draw, not each update, and is capped only when used: a step of 20
        // reaches the full 255 on the 13th draw.
        m_WordAlpha[i] += alphaStep;
        Engine::Color color = GetColor(1);
        color.m_Alpha = std::min(m_WordAlpha[i], 255);
        SetColor(1, color);
        g->SetColor(color);
        int const width = font.StringWidth(m_Words[i] + " ");
        // The width includes the blank after the word. In a dialog 300 wide the limit is 252, so a
        // word whose end reaches 277 opens a new line, whose start is worked out again from that
        // word on.
        if (x + width - kSideInset >= limit) {
            x = FitWordsToWidth(font, m_Words, i, limit) + 24;
            y += font.GetLineSpacing();
        }
        g->DrawString(m_Words[i], x, y);
        x += width;
    }
}

}
