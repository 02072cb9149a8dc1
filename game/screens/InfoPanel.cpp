/*
 * Builds the play screen's info panel from XML tables, keeps its buttons in step with the level
 * and carries out their presses. ReadInfoPanel fills static tables shared by all panels, so it has
 * to run before a panel is constructed and before Start creates the buttons from them. Update then
 * sets the locks on every pass from the level's state, and OnButton, reached by clicks and by
 * keys, asks the button itself whether the press counts before acting on the level, the cursor or
 * the player's stock. The panel draws its background, pictures and texts, while the buttons are
 * widgets of the widget manager.
 */
#include "game/screens/InfoPanel.h"

#include <set>

#include "engine/app/AppBase.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/StringHelpers.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/app/Application.h"
#include "game/core/data/Constants.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/save/SaveObject.h"
#include "game/core/script/EventLua.h"
#include "game/core/text/StringTable.h"
#include "game/core/text/TextUtilities.h"
#include "game/core/windows/WindowSupport.h"
#include "game/play/cursor/Cursor.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/ImageButton.h"
#include "game/screens/PauseDialog.h"
#include "game/screens/Play.h"

namespace kelvo {

// Layout shared by every panel and replaced by ReadInfoPanel; buttons already created keep the
// values they were made from.
std::vector<CInfoPanel::CButtonInfo> CInfoPanel::m_ButtonInfos;
Engine::Rect CInfoPanel::m_HintRect;
std::vector<CInfoPanel::CImageInfo> CInfoPanel::m_ImageInfos;
CInfoPanel::CLabelInfo CInfoPanel::m_ScoreLabel;
CInfoPanel::CLabelInfo CInfoPanel::m_LevelLabel;
CInfoPanel::CLabelInfo CInfoPanel::m_PointsLabel;

namespace {

    char const kButtonTable[] = "info_panel_button";
    char const kLabelTable[] = "info_panel_label";
    char const kImageTable[] = "info_panel_image";
    char const kPointRectTable[] = "info_panel_pointrect";
    // ReadInfoPanel receives the values by position, in this order, so a column added or moved
    // here needs the same change in its GetRow call.
    char const* const kButtonColumns[] = { "id", "pos", "image_offset", "front_image", "front_press_image", "image",
        "press_image", "over_image", "off_image", "size", "text" };
    char const* const kLabelColumns[] = { "id", "text", "text_pos", "info_pos" };
    char const* const kImageColumns[] = { "id", "pos", "scale" };
    char const* const kPointRectColumns[] = { "lt_pos", "rb_pos" };

    char const kBackgroundImage[] = "IMAGE_GUI_INFO_PANEL";
    constexpr float kScreenWidth = 1024.0f;
    // The string of the level counter: location and level within it.
    constexpr int32_t kLevelCounterStringId = 410;
    // Level numbers count from 0 while the counter shows both parts from 1: number 23 reads as
    // location 3, level 4.
    constexpr int32_t kLevelsPerLocation = 10;
    // The pause clock shows at least this much as its full length.
    constexpr int32_t kPauseClockLength = 10000;
    // The snail's slow-down.
    constexpr float kSnailFactor = 0.5f;
    constexpr int32_t kSnailTime = 10000;
    // The next-element button's bit of the player's flags and its score.
    constexpr uint32_t kNextIceUsedFlag = 0x40;
    constexpr int32_t kNextIceScore = 10;

    // Keys that press a button.
    constexpr int32_t kKeyEscape = 27;
    constexpr int32_t kKeyPause = 19;
    constexpr int32_t kKeyP = 80;
    constexpr int32_t kKeyF1 = 112;

    Engine::Color const kLabelColor(0, 97, 146);
    Engine::Color const kLabelOverColor(0, 95, 202);
    Engine::Color const kLabelDisabledColor(0, 157, 206, 128);

    // Ties a control's name in the XML to its id and bonus slot. A use button and its buy button
    // share one slot; -1 means the control has no stock.
    struct ControlName {
        char const* m_Name;
        int32_t m_Id;
        int32_t m_Slot;
        bool m_IsBuy;
    };

    // In lookup order: the close button's name is tried before the minimize
    // button's.
    ControlName const kControls[] = {
        { "id_next_ice", ID_NEXT_ICE, -1, false },
        { "id_menu", ID_MENU, -1, false },
        { "id_help", ID_HELP, -1, false },
        { "id_create", ID_CREATE, 0, false },
        { "id_create_plus", ID_CREATE_PLUS, 0, true },
        { "id_pause", ID_PAUSE, 1, false },
        { "id_pause_plus", ID_PAUSE_PLUS, 1, true },
        { "id_destroy", ID_DESTROY, 2, false },
        { "id_destroy_plus", ID_DESTROY_PLUS, 2, true },
        { "id_move", ID_MOVE, 3, false },
        { "id_move_plus", ID_MOVE_PLUS, 3, true },
        { "id_transform", ID_TRANSFORM, 4, false },
        { "id_transform_plus", ID_TRANSFORM_PLUS, 4, true },
        { "id_close", ID_CLOSE, -1, false },
        { "id_minimize", ID_MINIMIZE, -1, false },
    };

    // Returns null for an id outside the table, such as the hint area's ID_PEARL_COUNT_INFO. The
    // callers here use the result unchecked, so they may only pass ids that the table holds.
    ControlName const* FindControl(int32_t id)
    {
        for (ControlName const& control : kControls) {
            if (control.m_Id == id)
                return &control;
        }
        return nullptr;
    }

    std::string InfoPanelFontId()
    {
        std::string id;
        CConstants::Instance().GetString("info_panel", "font", id);
        return id;
    }

    Engine::WidgetManager* Widgets()
    {
        // Without an application there is no manager; buttons are then still created and deleted,
        // just not registered anywhere.
        return Engine::gAppBase ? Engine::gAppBase->m_WidgetManager.get() : nullptr;
    }

    bool IsWindowed()
    {
        return !Engine::gAppBase || Engine::gAppBase->m_IsWindowed;
    }

}

int32_t ControlIdFromName(std::string const& name)
{
    for (ControlName const& control : kControls) {
        if (name == control.m_Name)
            return control.m_Id;
    }
    return -1;
}

std::string FormatLevelCounter(int32_t levelNumber)
{
    // A text of other conversions would read past the two numbers.
    std::string const format = CStringTable::Instance().GetString(kLevelCounterStringId);
    if (FormatConversionsAre(format, "ii"))
        return Engine::FormatString(
            format.c_str(), levelNumber / kLevelsPerLocation + 1, levelNumber % kLevelsPerLocation + 1);
    // The counter is formatted on each draw, so the set keeps a bad format from being printed once
    // per frame; a different bad format still gets its own line.
    static std::set<std::string> warned;
    if (warned.insert(format).second)
        Engine::DebugPrint("string %d \"%s\" does not take two integers; the level counter shows it as it stands\n",
            kLevelCounterStringId, format.c_str());
    return format;
}

void DeclareInfoPanelSchema(CXmlDataReader& reader)
{
    save::DeclareColumns(reader, kButtonTable, kButtonColumns);
    save::DeclareColumns(reader, kLabelTable, kLabelColumns);
    save::DeclareColumns(reader, kImageTable, kImageColumns);
    save::DeclareColumns(reader, kPointRectTable, kPointRectColumns);
}

void ReadInfoPanel(CXmlDataReader& reader, CApplication*)
{
    // Buttons and images are appended below, so a second read would double them without this. The
    // labels and the hint rectangle are overwritten instead, and keep their earlier values when
    // the new data has no row for them.
    CInfoPanel::m_ButtonInfos.clear();
    CInfoPanel::m_ImageInfos.clear();
    int32_t const buttons = reader.GetRowCount(kButtonTable);
    for (int32_t row = 0; row < buttons; ++row) {
        std::string idText;
        std::string text;
        CInfoPanel::CButtonInfo info;
        reader.GetRow(kButtonTable, row, idText, info.m_Pos, info.m_ImageOffset, info.m_FrontImage,
            info.m_FrontPressImage, info.m_Image, info.m_PressImage, info.m_OverImage, info.m_OffImage, info.m_Size,
            text);
        info.m_Id = ControlIdFromName(idText);
        // Dropping unknown names here is what lets CreateButtons look up each stored id without a
        // null check.
        if (info.m_Id == -1)
            continue;
        info.m_Text = text;
        CInfoPanel::m_ButtonInfos.push_back(info);
    }

    int32_t const labels = reader.GetRowCount(kLabelTable);
    for (int32_t row = 0; row < labels; ++row) {
        std::string id;
        std::string text;
        CInfoPanel::CLabelInfo info;
        reader.GetRow(kLabelTable, row, id, text, info.m_TextPos, info.m_InfoPos);
        // A label's text is resolved once, at reading time, whereas a button's text is resolved
        // each time the buttons are created.
        info.m_Text = CLocalizedText(text).GetResolved();
        if (id == "score")
            CInfoPanel::m_ScoreLabel = info;
        else if (id == "level")
            CInfoPanel::m_LevelLabel = info;
        else if (id == "points")
            CInfoPanel::m_PointsLabel = info;
    }

    int32_t const images = reader.GetRowCount(kImageTable);
    for (int32_t row = 0; row < images; ++row) {
        CInfoPanel::CImageInfo info;
        reader.GetRow(kImageTable, row, info.m_Id, info.m_Pos, info.m_Scale);
        CInfoPanel::m_ImageInfos.push_back(info);
    }

    int32_t const rects = reader.GetRowCount(kPointRectTable);
    for (int32_t row = 0; row < rects; ++row) {
        Engine::Vector2 lt;
        Engine::Vector2 rb;
        reader.GetRow(kPointRectTable, row, lt, rb);
        // The corners become a position and a size: (10, 20) and (110, 60) give a rectangle at 10,
        // 20 that is 100 wide and 40 high. With several rows the last one wins.
        CInfoPanel::m_HintRect = Engine::Rect(static_cast<int32_t>(lt.m_X), static_cast<int32_t>(lt.m_Y),
            static_cast<int32_t>(rb.m_X - lt.m_X), static_cast<int32_t>(rb.m_Y - lt.m_Y));
    }
}

// Copies the pictures from the static table but creates no buttons; these first exist after Start
// or Reload.
CInfoPanel::CInfoPanel(CPlay* play)
    : m_Play(play)
    , m_Background(kBackgroundImage, 0, 0)
{
    PlaceBackground();
    for (CImageInfo const& info : m_ImageInfos) {
        CImage image(info.m_Id, static_cast<int32_t>(info.m_Pos.m_X), static_cast<int32_t>(info.m_Pos.m_Y));
        image.SetScale(info.m_Scale);
        // The panel's pictures stand still, although Update goes on calling them.
        image.AddFlags(CImage::STOP_ANIMATION);
        m_Images.push_back(image);
    }
}

CInfoPanel::~CInfoPanel()
{
    DeleteButtons();
}

CImageButton* CInfoPanel::FindButton(int32_t id) const
{
    for (CImageButton* button : m_Buttons) {
        if (button->m_Id == id)
            return button;
    }
    return nullptr;
}

// Makes the hint area and one button per table row. It does not look for existing ones, so
// DeleteButtons has to run first, as ResetButtons arranges; otherwise m_HintWidget would be
// overwritten and the buttons listed twice.
void CInfoPanel::CreateButtons()
{
    Engine::WidgetManager* widgets = Widgets();
    m_HintWidget
        = new CHintWidget(ID_PEARL_COUNT_INFO, m_HintRect.m_X, m_HintRect.m_Y, m_HintRect.m_Width, m_HintRect.m_Height);
    if (widgets)
        widgets->AddWidget(m_HintWidget);

    Engine::Font* font = FindFontResource(InfoPanelFontId());
    for (CButtonInfo const& info : m_ButtonInfos) {
        Engine::Vector2 size = info.m_Size;
        Engine::Image* image = FindImageResource(info.m_Image);
        // A size of 0, 0 in the table means the size of the button's image. If just one of the two
        // is 0, the table's size stands.
        if (size.m_X == 0.0f && size.m_Y == 0.0f && image)
            size = Engine::Vector2(static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight()));
        bool const plain = info.m_Id == ID_NEXT_ICE || info.m_Id == ID_MENU || info.m_Id == ID_HELP;
        // A front width of 0 leaves the icon's own scale. The other buttons get an icon half as
        // wide as themselves, so a 90-pixel button has a 45-pixel icon.
        float const frontWidth = plain ? 0.0f : size.m_X / 2.0f;
        CImage front(info.m_FrontImage);
        CImage frontPress(info.m_FrontPressImage);
        // This compares id values, so any id numbered between these two is mirrored as well; keep
        // that in mind when adding to the enum.
        if (info.m_Id >= ID_CREATE && info.m_Id <= ID_TRANSFORM_PLUS)
            front.AddFlags(CImage::MIRRORED);
        ControlName const* control = FindControl(info.m_Id);

        auto* button
            = new CImageButton(info.m_Id, m_Play, front, frontPress, frontWidth, control->m_Slot, control->m_IsBuy);
        // The constructor takes no size, so this call is what puts the clock's sector and the hint
        // control at the button's centre.
        button->Resize(static_cast<int>(info.m_Pos.m_X), static_cast<int>(info.m_Pos.m_Y), static_cast<int>(size.m_X),
            static_cast<int>(size.m_Y));
        button->m_IconOffsetX = info.m_ImageOffset.m_X;
        button->m_IconOffsetY = info.m_ImageOffset.m_Y;
        button->m_ButtonImage = image;
        button->m_OverImage = FindImageResource(info.m_OverImage);
        button->m_DownImage = FindImageResource(info.m_PressImage);
        button->m_DisabledImage = FindImageResource(info.m_OffImage);
        button->SetColor(0, kLabelColor);
        button->SetColor(1, kLabelOverColor);
        button->SetColor(6, kLabelDisabledColor);
        button->m_Label = info.m_Text.GetResolved();
        if (font)
            button->SetFont(font);
        button->m_HandCursor = true;
        if (widgets)
            widgets->AddWidget(button);
        m_Buttons.push_back(button);
        // These pointers are shortcuts into m_Buttons and own nothing. Each stays null when the
        // table has no such button, which is why their users test them.
        if (info.m_Id == ID_NEXT_ICE)
            m_NextIceButton = button;
        else if (info.m_Id == ID_CLOSE)
            m_CloseButton = button;
        else if (info.m_Id == ID_MINIMIZE)
            m_MinimizeButton = button;
        else if (info.m_Id == ID_PAUSE)
            m_PauseButton = button;
    }
}

// The panel owns the raw pointers. Each widget is taken out of the manager before it is deleted,
// so that the manager never holds a dangling pointer, and the shortcuts are cleared because their
// buttons are gone. A second call finds nothing to do.
void CInfoPanel::DeleteButtons()
{
    Engine::WidgetManager* widgets = Widgets();
    if (m_HintWidget) {
        if (widgets)
            widgets->RemoveWidget(m_HintWidget);
        delete m_HintWidget;
        m_HintWidget = nullptr;
    }
    for (CImageButton* button : m_Buttons) {
        if (widgets)
            widgets->RemoveWidget(button);
        delete button;
    }
    m_Buttons.clear();
    m_NextIceButton = nullptr;
    m_CloseButton = nullptr;
    m_MinimizeButton = nullptr;
    m_PauseButton = nullptr;
}

void CInfoPanel::PlaceBackground()
{
    float const width = m_Background.m_Image ? static_cast<float>(m_Background.m_Image->GetWidth()) : 0.0f;
    // Aligns the panel with the screen's right edge: a background 200 pixels wide starts at x 824.
    // Without an image the width is 0 and the position is the edge itself, 1024.
    m_Pos = Engine::Vector2(kScreenWidth - width, 0.0f);
}

// Replaces all buttons with fresh ones, so locks and clocks held by the old ones are lost, and
// pointers to them from before this call must not be used.
void CInfoPanel::ResetButtons()
{
    m_Background.ResetImageId(kBackgroundImage);
    // The play screen may be made before the game's pictures are loaded.
    PlaceBackground();
    DeleteButtons();
    CreateButtons();
    // Called last, when the new buttons and their hint controls exist for the script to refer to.
    CEventLua::Instance().CallFunction("hint_main");
}

// Brings fresh buttons in line with the level: a bonus level locks all but menu and help, and the
// pause button's clock takes up the pause still running.
void CInfoPanel::ApplyLevelState()
{
    if (m_Play->m_Level.IsBonus()) {
        for (CImageButton* button : m_Buttons) {
            if (button->m_Id != ID_MENU && button->m_Id != ID_HELP)
                SetLocked(button, true);
        }
    }
    if (m_PauseButton) {
        int32_t const pause = static_cast<int32_t>(m_Play->GetPause());
        // With 4000 ms left the total is 10000, so the sector starts at 216 degrees, partly run
        // down; with 25000 ms left it starts whole. With no pause the remaining time is 0 and
        // StartClock ends the clock at once.
        m_PauseButton->StartClock(pause, pause > kPauseClockLength ? pause : kPauseClockLength);
    }
}

void CInfoPanel::Start()
{
    ResetButtons();
    ApplyLevelState();
}

void CInfoPanel::Reload()
{
    ResetButtons();
}

void CInfoPanel::RestoreAfterLoad()
{
    ApplyLevelState();
}

// Works in both directions: a bonus level locks these buttons and any other level unlocks them.
// Menu, help and minimize keep the lock they have.
void CInfoPanel::LockForLevel(CCampaign::CLevelInfo const& level)
{
    for (CImageButton* button : m_Buttons) {
        if (button->m_Id != ID_MENU && button->m_Id != ID_HELP && button->m_Id != ID_MINIMIZE)
            SetLocked(button, level.m_IsBonus);
    }
}

void CInfoPanel::SetLocked(CImageButton* button, bool locked)
{
    button->m_Locked = locked;
    // This is a first value for the cursor. For an unlocked button, UpdateF (with a stock slot) or
    // Update (for the next-element button) narrows it to whether the button can be used.
    button->m_HandCursor = !locked;
}

void CInfoPanel::Update(float elapsed)
{
    m_Background.Update(elapsed);
    for (CImage& image : m_Images)
        image.Update(elapsed);
    CLevel const& level = m_Play->m_Level;
    // A won level stays blocked until the player has clicked to continue; a level that is starting
    // or ending is blocked throughout.
    bool const blocked = level.m_State == CLevel::ENDING || level.m_State == CLevel::STARTING
        || (level.m_State == CLevel::WIN && !m_Play->m_ContinueClicked);
    SetBlocked(blocked);
    if (level.m_State == CLevel::ENDING && m_PauseButton) {
        m_PauseButton->m_ClockRemaining = std::max(m_PauseButton->m_ClockRemaining, 0.0f);
        // A total of 0 means no clock, so Draw leaves out the sector and the UpdateClock call
        // below returns without counting.
        m_PauseButton->m_ClockTotal = 0.0f;
    }
    // Has to follow SetBlocked, which has just set the lock read here and has overwritten the hand
    // cursor. The button has no stock slot, so its own UpdateF never touches m_Unavailable and
    // this is where it is decided.
    if (m_NextIceButton && !m_NextIceButton->m_Locked) {
        m_NextIceButton->m_Unavailable = !(level.m_State == CLevel::NORMAL && level.IsCreatorEnabled());
        m_NextIceButton->m_HandCursor = !m_NextIceButton->m_Unavailable;
    }
    if (m_PauseButton)
        m_PauseButton->UpdateClock(elapsed);
}

// Runs on every update, so a lock set elsewhere lasts only where this leaves it alone.
void CInfoPanel::SetBlocked(bool blocked)
{
    CLevel const& level = m_Play->m_Level;
    // In an unblocked bonus or tutorial level only these four are released; the rest keep their
    // locks, so bonus buttons locked at the level's start stay locked. Otherwise all buttons but
    // minimize simply follow the blocked value.
    if (!blocked && (level.IsBonus() || level.IsTutorial())) {
        for (CImageButton* button : m_Buttons) {
            int32_t const id = button->m_Id;
            if (id == ID_MENU || id == ID_HELP || id == ID_MINIMIZE || id == ID_CLOSE)
                SetLocked(button, false);
        }
    } else {
        for (CImageButton* button : m_Buttons) {
            if (button->m_Id != ID_MINIMIZE)
                SetLocked(button, blocked);
        }
    }
    // Minimize and close belong to full screen: in a window they are hidden
    // and locked; in full screen they keep the lock they have (a bonus level's
    // start locks the minimize button, and no block lifts it).
    bool const windowed = IsWindowed();
    for (CImageButton* button : { m_MinimizeButton, m_CloseButton }) {
        if (!button)
            continue;
        button->m_Hidden = windowed;
        // Hiding only stops the drawing. The lock is what makes IsAvailable false, so that
        // OnButton does not shut down or minimize for a button nobody can see.
        if (windowed)
            SetLocked(button, true);
    }
}

// More than a question: PressTest reports the press to the hint control and starts the press
// animation, so call this once per press. The position is the last known mouse position, also when
// a key caused the press.
bool CInfoPanel::CanPress(int32_t id, CCursor& cursor)
{
    CImageButton* button = FindButton(id);
    if (!button)
        return false;
    Engine::WidgetManager* widgets = Widgets();
    return button->PressTest(widgets ? widgets->m_LastMouseX : 0, widgets ? widgets->m_LastMouseY : 0, &cursor);
}

void CInfoPanel::OnButton(int32_t id, CCursor& cursor)
{
    // Close and minimize act before CanPress, so a press that counts gives them neither animation
    // nor hint report. When unavailable they fall through to CanPress, which refuses them.
    if (m_CloseButton && m_CloseButton->m_Id == id && m_CloseButton->IsAvailable()) {
        CApplication::Instance().Shutdown();
        return;
    }
    if (m_MinimizeButton && m_MinimizeButton->m_Id == id && m_MinimizeButton->IsAvailable()) {
        CApplication::Instance().MinimizeWindow();
        return;
    }
    if (!CanPress(id, cursor))
        return;
    CPlayerInfo& player = CPlayerInfo::Instance();
    switch (id) {
    case ID_MENU: {
        CApplication& application = CApplication::Instance();
        auto* dialog = new CPauseDialog(m_Play, "paused");
        application.AddDialog(CPauseDialog::kDialogId, dialog);
        if (application.m_WidgetManager)
            application.m_WidgetManager->SetFocus(dialog);
        break;
    }
    // Reached only if the last Update found the level in its normal state with the creator
    // enabled, since PressTest refuses an unavailable button. The flag is set with an OR and
    // simply stays set on further presses.
    case ID_NEXT_ICE:
        m_Play->m_Level.HurryNextElement();
        player.m_Flags |= kNextIceUsedFlag;
        player.AddScore(kNextIceScore, true);
        break;
    case ID_HELP:
        // The level is paused here already, because the help window is only requested at this
        // point.
        m_Play->SetPaused(true);
        CApplication::Instance().RequestHelpWindow();
        CApplication::Instance().StartSlowEffect();
        break;
    case ID_CREATE_PLUS:
    case ID_PAUSE_PLUS:
    case ID_DESTROY_PLUS:
    case ID_TRANSFORM_PLUS: player.BuyBonus(FindControl(id)->m_Slot); break;
    case ID_PAUSE: {
        int32_t const slot = FindControl(id)->m_Slot;
        // The button's own availability is as old as its last update. With one item in stock and
        // two presses between updates, the second gets past CanPress and is stopped here, before
        // the count could drop below 0.
        if (player.GetBonusCount(slot) == 0)
            break;
        m_Play->AddPause(kSnailFactor, static_cast<float>(kSnailTime));
        // The total of -1 makes the prolonged time the new full length: pressed with 3000 ms left,
        // the clock shows 13000 ms as a whole sector.
        if (m_PauseButton)
            m_PauseButton->StartClock(kSnailTime, -1);
        player.AddBonusCount(slot, -1);
        player.SetBonusUsed(slot);
        break;
    }
    case ID_CREATE:
    case ID_DESTROY: {
        int32_t const state = id == ID_CREATE ? CCursor::PUFFERFISH : CCursor::MEDUSA;
        // While the cursor carries an element these buttons do not change its state, so the
        // element is not lost to the switch.
        bool const carrying = cursor.m_State == CCursor::ELEMENT_STATE || cursor.m_State == CCursor::OCTOPUS_ELEMENT;
        // A second press of the same button puts the tool away again. Neither press takes anything
        // from the stock here; the count is only checked for being nonzero.
        if (cursor.m_State == state)
            cursor.SetState(CCursor::FREE);
        else if (!carrying && player.GetBonusCount(FindControl(id)->m_Slot) != 0)
            cursor.SetState(state);
        break;
    }
    case ID_TRANSFORM: {
        int32_t const slot = FindControl(id)->m_Slot;
        CPipeline& pipeline = m_Play->m_Level.m_Pipeline;
        // An empty water area ends the case before the stock is touched, so a press with nothing
        // to destroy costs the player nothing.
        if (player.GetBonusCount(slot) == 0 || pipeline.GetCountElementsInWater() == 0)
            break;
        pipeline.DestroyElements();
        player.AddBonusCount(slot, -1);
        player.SetBonusUsed(slot);
        break;
    }
    default: break;
    }
}

// Keys take the same path as clicks, so a locked menu or help button refuses its key as well.
void CInfoPanel::OnKey(int32_t key, CCursor& cursor)
{
    if (key == kKeyEscape || key == kKeyPause || key == kKeyP)
        OnButton(ID_MENU, cursor);
    else if (key == kKeyF1)
        OnButton(ID_HELP, cursor);
}

std::string CInfoPanel::LevelCounterText() const
{
    int32_t const number = CPlayerInfo::Instance().m_LevelNumber;
    // A bonus level has no counter, and a number outside the campaign gives an empty text instead
    // of a location that does not exist.
    if (m_Play->m_Level.IsBonus() || number < 0 || number >= CCampaign::GetLevelCount())
        return std::string();
    return FormatLevelCounter(number);
}

void CInfoPanel::Draw(Engine::Graphics& g)
{
    m_Background.Draw(g, static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y));
    for (CImage& image : m_Images)
        image.Draw(g, static_cast<int32_t>(image.m_Pos.m_X), static_cast<int32_t>(image.m_Pos.m_Y));
    Engine::Font* font = FindFontResource(InfoPanelFontId());
    // Without the font the background and pictures are still drawn and only the texts are left
    // out.
    if (!font)
        return;
    g.PushState();
    g.SetFont(font);
    g.SetColor(Engine::Color::White);
    auto const drawAt = [&g](std::string const& text, Engine::Vector2 const& pos, int32_t dx) {
        g.DrawString(text, static_cast<int>(pos.m_X) + dx, static_cast<int>(pos.m_Y));
    };
    CPlayerInfo const& player = CPlayerInfo::Instance();

    drawAt(m_ScoreLabel.m_Text, m_ScoreLabel.m_TextPos, 0);
    std::string score;
    FormatNumberGrouped(score, player.m_Statistic.m_Score, 3);
    // Shifting by the text's width aligns the score to the right: at x 1000 a text 60 pixels wide
    // starts at 940, so the score grows to the left as digits are added.
    drawAt(score, m_ScoreLabel.m_InfoPos, -font->StringWidth(score));

    drawAt(m_LevelLabel.m_Text, m_LevelLabel.m_TextPos, 0);
    drawAt(LevelCounterText(), m_LevelLabel.m_InfoPos, 0);

    drawAt(m_PointsLabel.m_Text, m_PointsLabel.m_TextPos, 0);
    // Pads to two digits, so 7 points show as 07; larger numbers are not cut.
    drawAt(Engine::FormatString("%02i", player.m_Points), m_PointsLabel.m_InfoPos, 0);
    g.PopState();
}

}
