/*
 * Shows the record tables as a scrolling list with local, daily and global tabs. The selected tab
 * decides which list of the record table is read, and the scroll position decides which record
 * stands in the first row; Draw and the crown images depend on both, so a change of either is
 * followed by RebuildMedalImages. Leaving the local tab first needs a successful exchange with the
 * server, run as a modal dialog. Positions come from a static layout that all windows share.
 */
#include "game/screens/player/RecordsWindow.h"

#include <cmath>
#include <cstdio>

#include "engine/app/AppBase.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/app/Application.h"
#include "game/core/text/StringTable.h"
#include "game/core/text/TextUtilities.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/StandardDialog.h"
#include "game/core/windows/WindowSupport.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "game/player/RecordExchange.h"
#include "game/screens/player/ConnectingWindow.h"
#include "game/screens/player/VerticalScrollbar.h"

namespace kelvo {

namespace {

    constexpr int kKeyEnter = 13;
    constexpr int kKeyEscape = 27;
    // The time each Update adds to the images, a fixed step and not a measured one.
    constexpr int kUpdateMilliseconds = 10;
    // The string-table number of the format for a medal count.
    constexpr int32_t kMedalCountString = 100;
    // The answer of "clear_records" that keeps the table.
    constexpr int32_t kKeepRecords = 1;
    Engine::Color const kHighlight(255, 255, 0, 255);
    Engine::Color const kNormal(255, 255, 255, 255);

    int Pixel(float value)
    {
        return static_cast<int>(value);
    }

    CImage RowImage(char const* id, Engine::Vector2 const& pos, int row)
    {
        // With a line space of 20 and a position at y 100, row 3 lies at 160.
        CImage image(id, Pixel(pos.m_X), Pixel(pos.m_Y) + row * CRecordsWindow::s_Layout.m_LineSpace);
        image.AddFlags(CImage::CENTER_POS);
        image.RandomizeTime();
        return image;
    }

}

// To be filled by ReadConstants before a window is made, because the constructor already places
// the scrollbar and images by it.
CRecordsWindow::Layout CRecordsWindow::s_Layout;
// When set, AskDialog hands its dialogs to this function instead of adding them to the
// application.
std::function<int32_t(Engine::Dialog* dialog)> CRecordsWindow::s_RunModal;

std::string CRecordsWindow::FormatMedalCount(int32_t count)
{
    std::string const format = CStringTable::Instance().GetString(kMedalCountString);
    // The format comes from the string table, and snprintf would read a wrong argument if its
    // conversions did not match the one int passed. A format that fails the check is returned as
    // plain text.
    if (!FormatConversionsAre(format, "i"))
        return format;
    char text[256];
    std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(count));
    return text;
}

void CRecordsWindow::ReadConstants(CConstants::Group const& values)
{
    // Draw picks up new values at once, but the scrollbar of an open window stays where the
    // constructor put it.
    Layout& l = s_Layout;
    ReadGroupValue(values, "name_start_pos", l.m_NamePos);
    ReadGroupValue(values, "level_start_pos", l.m_LevelPos);
    ReadGroupValue(values, "score_start_pos", l.m_ScorePos);
    ReadGroupValue(values, "star_start_pos", l.m_StarPos);
    ReadGroupValue(values, "fish_start_pos", l.m_FishPos);
    ReadGroupValue(values, "sun_start_pos", l.m_SunPos);
    ReadGroupValue(values, "crown_start_pos", l.m_CrownPos);
    ReadGroupValue(values, "line_space", l.m_LineSpace);
    ReadGroupValue(values, "font", l.m_Font);
    ReadGroupValue(values, "bookmark_offset", l.m_BookmarkOffset);
    ReadGroupValue(values, "sun_count_pos", l.m_SunCountPos);
    ReadGroupValue(values, "star_count_pos", l.m_StarCountPos);
    ReadGroupValue(values, "fish_count_pos", l.m_FishCountPos);
    ReadGroupValue(values, "scroll_pos", l.m_ScrollPos);
    ReadGroupValue(values, "scroll_size", l.m_ScrollSize);
}

// A highlight rank of -1 matches no row, since ranks begin at 1.
CRecordsWindow::CRecordsWindow(bool highlightLast, CGame* game)
    : CMyWindow(kDialogId, "records", false)
    , m_HighlightRank(highlightLast ? CRecordTable::Instance().m_LastRecord : -1)
    , m_Game(game)
{
    auto scrollbar = std::make_unique<CVerticalScrollbar>(0, this);
    // The plain pointer is kept because the unique pointer is moved into AdoptControl below and is
    // empty afterwards.
    m_Scrollbar = scrollbar.get();
    m_Scrollbar->SetHideWhenUnneeded(true);
    // The range is counted in records and the page in rows, so one step of the value is one
    // record.
    m_Scrollbar->SetMaxValue(static_cast<double>(GetCurrentList().size()));
    m_Scrollbar->SetPageSize(kRows);
    m_Scrollbar->ResizeBar(Pixel(s_Layout.m_ScrollPos.m_X), Pixel(s_Layout.m_ScrollPos.m_Y),
        Pixel(s_Layout.m_ScrollSize.m_X), Pixel(s_Layout.m_ScrollSize.m_Y));
    m_Scrollbar->SetValue(0);
    AdoptControl(std::move(scrollbar));

    AddDialogButton(m_OkButton, "ok");
    AddDialogButton(m_ClearButton, "clear");
    // Without online support the two tab pointers stay null, which the loop below, UpdateBookmarks
    // and ButtonRelease allow for.
    if (CRecordTable::IsOnlineAvailable()) {
        AddDialogButton(m_GlobalTab, "global");
        AddDialogButton(m_DailyTab, "daily");
    }
    AddDialogButton(m_LocalTab, "local");
    for (CMyDialogButton* tab : { m_GlobalTab, m_DailyTab, m_LocalTab }) {
        if (!tab)
            continue;
        tab->SetColor(0, Engine::Color(255, 255, 255, 128));
        tab->SetColor(1, kNormal);
        tab->SetColor(6, kNormal);
        if (Engine::Font* font = FindFontResource("FONT_TEXT"))
            tab->SetFont(font);
    }
    RebuildMedalImages();
    UpdateBookmarks();
}

CRecordsWindow::~CRecordsWindow() = default;

// Returns a reference into the shared table, not a copy, so it should not be held across a call
// that changes the records. A tab that is neither local nor daily reads the global list.
std::vector<CRecordTable::CRecord> const& CRecordsWindow::GetCurrentList() const
{
    CRecordTable const& table = CRecordTable::Instance();
    if (m_Tab == TAB_LOCAL)
        return table.m_Local;
    return m_Tab == TAB_DAILY ? table.m_Daily : table.m_Global;
}

void CRecordsWindow::Update()
{
    CMyWindow::Update();
    for (CImage& image : m_MedalImages)
        image.Update(kUpdateMilliseconds);
    for (CImage& image : m_CrownImages)
        image.Update(kUpdateMilliseconds);
}

bool CRecordsWindow::IsHighlighted(CRecordTable::CRecord const& record, int32_t rank) const
{
    // The local list marks a single rank, the one of the last record if the opener asked for it.
    // The online lists mark each record with the current profile's name, leaving out generated
    // ones.
    if (m_Tab == TAB_LOCAL)
        return rank == m_HighlightRank;
    CProfile const* profile = CProfileManager::Instance().m_CurrentProfile;
    return profile && !record.m_Generated && record.m_Name == profile->m_Name;
}

void CRecordsWindow::Draw(Engine::Graphics* g)
{
    CMyWindow::Draw(g);
    g->PushState();
    // Images are drawn before the text, so the text lies on top where they meet.
    for (CImage& image : m_MedalImages)
        image.DrawAtPos(*g);
    for (CImage& image : m_CrownImages)
        image.DrawAtPos(*g);
    Engine::Font* font = s_Layout.m_Font.empty() ? nullptr : FindFontResource(s_Layout.m_Font);
    // With no font name or an unknown font only the text is left out; the images are still shown.
    if (font) {
        g->SetFont(font);
        Layout const& l = s_Layout;
        std::vector<CRecordTable::CRecord> const& list = GetCurrentList();
        // Stops at the end of the list or after kRows rows. With 98 records and a scroll position
        // of 95, row 2 is the last that can be drawn.
        for (int32_t row = 0; row < kRows && m_ScrollPos >= 0 && static_cast<size_t>(m_ScrollPos + row) < list.size();
             ++row) {
            CRecordTable::CRecord const& record = list[static_cast<size_t>(m_ScrollPos + row)];
            int32_t const rank = m_ScrollPos + row + 1;
            int const dy = row * l.m_LineSpace;
            g->SetColor(IsHighlighted(record, rank) ? kHighlight : kNormal);
            char rankText[32];
            // Ranks are padded to three places, so 7 and 12 take the same number of characters; a
            // rank of 1000 is simply longer.
            std::snprintf(rankText, sizeof rankText, "%3s. ", std::to_string(rank).c_str());
            // A name as long as the server sends ends where the level column
            // begins, a blank before it.
            int const nameWidth = Pixel(l.m_LevelPos.m_X) - Pixel(l.m_NamePos.m_X) - font->StringWidth(" ");
            // The width covers rank and name together. With the name column at 100, the level
            // column at 260 and a blank 5 wide, 155 remain for both.
            g->DrawString(CutToWidth(*font, rankText + WithoutControlCharacters(record.m_Name), nameWidth),
                Pixel(l.m_NamePos.m_X), Pixel(l.m_NamePos.m_Y) + dy);
            g->DrawString(
                WithoutControlCharacters(record.m_Level), Pixel(l.m_LevelPos.m_X), Pixel(l.m_LevelPos.m_Y) + dy);
            std::string score;
            FormatNumberGrouped(score, record.m_Score, 3);
            // The score is right-aligned: its position is the right edge, so a text 60 wide with
            // its position at 400 starts at 340.
            g->DrawString(score, Pixel(l.m_ScorePos.m_X) - font->StringWidth(score), Pixel(l.m_ScorePos.m_Y) + dy);
            g->DrawString(
                FormatMedalCount(record.m_StarMedal), Pixel(l.m_StarCountPos.m_X), Pixel(l.m_StarCountPos.m_Y) + dy);
            g->DrawString(
                FormatMedalCount(record.m_FishMedal), Pixel(l.m_FishCountPos.m_X), Pixel(l.m_FishCountPos.m_Y) + dy);
            g->DrawString(
                FormatMedalCount(record.m_SunMedal), Pixel(l.m_SunCountPos.m_X), Pixel(l.m_SunCountPos.m_Y) + dy);
        }
    }
    g->PopState();
}

void CRecordsWindow::KeyDown(int keyCode)
{
    // Both keys act as "ok", the only button that closes this window.
    if ((keyCode == kKeyEscape || keyCode == kKeyEnter) && m_OkButton)
        ButtonRelease(m_OkButton->m_Id);
}

void CRecordsWindow::ButtonRelease(int id)
{
    CMyWindow::ButtonRelease(id);
    // Tests the pointer first, because a button that was not added is null.
    auto is = [id](CMyDialogButton const* button) { return button && button->m_Id == id; };
    if (is(m_OkButton)) {
        // The application is asked to close the window after the effect is started; without one
        // the window closes itself.
        if (auto* application = dynamic_cast<CApplication*>(Engine::gAppBase)) {
            application->StartSlowEffect();
            application->RequestCloseWidget(this);
        } else {
            Close(0);
        }
    } else if (is(m_ClearButton)) {
        ConfirmClear();
    } else if (is(m_LocalTab)) {
        SelectTab(TAB_LOCAL);
    } else if (is(m_DailyTab)) {
        SelectTab(TAB_DAILY);
    } else if (is(m_GlobalTab)) {
        SelectTab(TAB_GLOBAL);
    }
}

void CRecordsWindow::ScrollPositionChanged(int, double value)
{
    if (!m_Scrollbar)
        return;
    // The scrollbar reports fractions, while rows start at whole records: 3.8 becomes 3, and a
    // negative value becomes 0.
    m_ScrollPos = std::max(0, static_cast<int32_t>(std::floor(value)));
    RebuildMedalImages();
}

// Runs a dialog and returns its result, or NoResult when there is neither a runner nor an
// application. The caller gives the dialog away in every case and must not touch it again.
int32_t CRecordsWindow::AskDialog(Engine::Dialog* dialog)
{
    int32_t result = Engine::DialogBase::NoResult;
    if (s_RunModal) {
        result = s_RunModal(dialog);
    } else if (!Engine::gAppBase) {
        delete dialog;
    } else {
        Engine::gAppBase->AddDialog(CStandardDialog::kDialogId, dialog);
        Engine::gAppBase->m_WidgetManager->SetFocus(dialog);
        result = dialog->WaitForResult(true);
    }
    // Takes the keyboard back, as the dialog held the focus until now.
    if (m_WidgetManager)
        m_WidgetManager->SetFocus(this);
    return result;
}

void CRecordsWindow::SelectTab(int32_t tab)
{
    // The exchange is needed once: after a success m_OnlineOk stays true, and later changes of tab
    // use the tables already received. The local tab never needs it.
    if (tab != m_Tab && tab != TAB_LOCAL && !m_OnlineOk) {
        int32_t const result = AskDialog(new CConnectingWindow());
        m_OnlineOk = result == CConnectingWindow::kSucceeded;
        // A cancelled exchange ends quietly; only a failed one gets the sound and the message.
        if (result == CConnectingWindow::kFailed) {
            if (auto* application = dynamic_cast<CApplication*>(Engine::gAppBase))
                application->PlaySound("SOUND_CONNECTION_ERROR");
            AskDialog(new CStandardDialog("connection_failed", false));
        }
        // The old tab, its scroll position and its bookmarks stay as they were.
        if (!m_OnlineOk)
            return;
    }
    if (tab != m_Tab) {
        m_Tab = tab;
        // Fetched only after the exchange, which may have replaced the online lists.
        std::vector<CRecordTable::CRecord> const& list = GetCurrentList();
        int32_t position = 0;
        CProfile const* profile = CProfileManager::Instance().m_CurrentProfile;
        // The online lists open at the player's first own record, or at the top when there is
        // none.
        if (tab != TAB_LOCAL && profile) {
            for (size_t i = 0; i < list.size(); ++i) {
                if (!list[i].m_Generated && list[i].m_Name == profile->m_Name) {
                    position = static_cast<int32_t>(i);
                    break;
                }
            }
            // Keeps the last page full. For a kRows of 10 and 50 records, a find at index 45 gives
            // 55, which is not below 50, so the list starts at 40.
            if (static_cast<size_t>(position) + kRows >= list.size())
                position = static_cast<int32_t>(list.size()) - kRows;
        }
        // A list shorter than a page gives a negative position above, which becomes 0 here. The
        // position has to be set before the images are rebuilt from it.
        m_ScrollPos = std::max(0, position);
        UpdateBookmarks();
        RebuildMedalImages();
        if (m_Scrollbar) {
            m_Scrollbar->SetMaxValue(static_cast<double>(list.size()));
            m_Scrollbar->SetValue(m_ScrollPos);
        }
    }
    // Only the local table can be cleared.
    if (m_ClearButton)
        m_ClearButton->SetDisabled(m_Tab != TAB_LOCAL);
}

void CRecordsWindow::UpdateBookmarks()
{
    if (!m_LocalTab)
        return;
    if (m_DailyTab && m_GlobalTab) {
        // The active tab stands at the base line and the others are moved by the bookmark offset,
        // so the smallest y finds the base again on each call. With a base of 40 and an offset of
        // 6 the tabs stand at 40, 46 and 46, and the minimum is 40. This holds only while the
        // offset is not negative.
        int const baseY = std::min({ m_LocalTab->m_Y, m_DailyTab->m_Y, m_GlobalTab->m_Y });
        SetBookmarkState(m_LocalTab, m_Tab == TAB_LOCAL, baseY);
        SetBookmarkState(m_DailyTab, m_Tab == TAB_DAILY, baseY);
        SetBookmarkState(m_GlobalTab, m_Tab == TAB_GLOBAL, baseY);
    } else {
        // Here the tab's own y can serve as the base, because without the other two buttons a
        // press can select no other tab and the local one is not moved.
        SetBookmarkState(m_LocalTab, m_Tab == TAB_LOCAL, m_LocalTab->m_Y);
    }
}

void CRecordsWindow::SetBookmarkState(CMyDialogButton* button, bool active, int baseY)
{
    if (active) {
        // In the constructor there is no manager yet; the button can be raised only once it is a
        // child of the manager.
        if (m_WidgetManager && button->m_Parent == m_WidgetManager)
            m_WidgetManager->BringToFront(button);
        button->m_DisabledImage = FindImageResource("IMAGE_GUI_RECORDS_BOOKMARK_ACTIVE");
        // The selected tab cannot be pressed again, and its active look is therefore the disabled
        // image.
        button->SetDisabled(true);
        button->Resize(button->m_X, baseY, button->m_Width, button->m_Height);
    } else {
        button->SetDisabled(false);
        button->m_ButtonImage = FindImageResource("IMAGE_GUI_RECORDS_BOOKMARK_NORMAL");
        button->m_OverImage = FindImageResource("IMAGE_GUI_RECORDS_BOOKMARK_OVER");
        button->m_DownImage = button->m_OverImage;
        button->Resize(button->m_X, baseY + s_Layout.m_BookmarkOffset, button->m_Width, button->m_Height);
    }
    button->MarkDirty();
}

void CRecordsWindow::RebuildMedalImages()
{
    Layout const& l = s_Layout;
    std::vector<CRecordTable::CRecord> const& list = GetCurrentList();
    m_CrownImages.clear();
    // Crowns belong to single records, so they are made anew for the visible rows. The row counts
    // from the top of the window: with a scroll position of 5, the crown of the record at index 7
    // goes to row 2.
    for (int32_t row = 0; row < kRows && m_ScrollPos >= 0 && static_cast<size_t>(m_ScrollPos + row) < list.size();
         ++row) {
        if (list[static_cast<size_t>(m_ScrollPos + row)].m_Crown)
            m_CrownImages.push_back(RowImage("IMAGE_GUI_MEDALS_CROWN", l.m_CrownPos, row));
    }
    if (!m_MedalImages.empty())
        return;
    for (size_t row = 0; row < list.size(); ++row) {
        int const r = static_cast<int>(row);
        m_MedalImages.push_back(RowImage("IMAGE_GUI_MEDALS_STAR", l.m_StarPos, r));
        m_MedalImages.push_back(RowImage("IMAGE_GUI_MEDALS_FISH", l.m_FishPos, r));
        m_MedalImages.push_back(RowImage("IMAGE_GUI_MEDALS_SUN", l.m_SunPos, r));
    }
}

void CRecordsWindow::ConfirmClear()
{
    if (AskDialog(new CStandardDialog("clear_records", false)) == kKeepRecords)
        return;
    // The remembered rank pointed into the table that is now cleared and would otherwise mark a
    // later record of that rank.
    m_HighlightRank = -1;
    CRecordTable::Instance().ClearLocal();
    // Removes the crowns of the cleared records.
    RebuildMedalImages();
}

}
