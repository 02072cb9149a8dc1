/*
 * Builds two replay dialogs that do their work by setting the app's m_FastForwardToUpdateNum and
 * then having the app kill the dialog. The marker list fills its rows once, in the constructor,
 * and keeps a parallel vector of update numbers, which ListClicked indexes by row. The time dialog
 * turns typed text into an update number counted back from the end of the demo. Both constructors
 * create their controls before calling Resize, which places them in the space ControlArea leaves
 * free.
 */
#include "engine/controls/ReplayDialogs.h"

#include "engine/app/AppBase.h"
#include "engine/controls/ControlSupport.h"
#include "engine/controls/DialogButton.h"
#include "engine/support/PathHelpers.h"
#include "engine/support/StringHelpers.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Settings.h"

#include <cstdlib>

namespace Engine {

namespace {
    constexpr int EditId = 100;
    constexpr int ListId = 100;
    constexpr int KeyEscape = 0x1B;
    constexpr int MaxJumpText = 500;
    constexpr int MaxStoredJumpText = 1000;
    constexpr int ScrollBarWidth = 16;
    constexpr int EditHeight = 24;
    char const* const JumpTimeValue = "DemoJumpTime";

    // The replay's own setting lives beside the game's, read and written
    // directly: the replay's settings calls answer from the recording.
    std::string JumpTimeKey(AppBase const& app)
    {
        return RemoveTrailingSlash(app.m_RegKey);
    }

    // Where a dialog of that size has room for its own controls: inside its
    // insets, below the header and above the buttons.
    Rect ControlArea(Dialog& dialog, Font& headerFont, int width, int height)
    {
        Insets const& back = dialog.m_BackgroundInsets;
        Insets const& content = dialog.m_ContentInsets;
        int left = back.m_Left + content.m_Left;
        int top = back.m_Top + content.m_Top + headerFont.GetHeight() - headerFont.GetAscentPadding()
            + dialog.m_SpaceAfterHeader;
        int right = width - back.m_Right - content.m_Right;
        int bottom = height - back.m_Bottom - content.m_Bottom - dialog.m_ButtonHeight - 8;
        return Rect(left, top, right - left, bottom - top);
    }
}

MarkerListDialog::MarkerListDialog(AppBase* app, int id)
    : Dialog(nullptr, nullptr, id, true, "Marker List", "", "Cancel", 3)
    , m_ListFont(MakeControlFont(10, 0))
    , m_App(app)
{
    m_List = std::make_unique<ListWidget>(ListId, m_ListFont.get(), this);
    m_ScrollBar = std::make_unique<ScrollbarWidget>(ListId, m_List.get());
    m_ScrollBar->SetHideWhenUnneeded(true);
    // Linked before the lines are added, so each AddLine also raises the bar's maximum.
    m_List->m_ScrollBar = m_ScrollBar.get();
    for (DemoMarker const& marker : app->m_DemoMarkers) {
        // Markers already reached are left out of both the list and m_MarkerUpdates; the two grow
        // together, so a row number is also an index into the updates.
        if (marker.m_Update <= app->m_UpdateCount)
            continue;
        m_List->AddLine(MarkerLine(marker.m_Name, app->m_DemoLength - marker.m_Update, app->m_FrameTime), false);
        m_MarkerUpdates.push_back(marker.m_Update);
    }
    AddWidget(m_List.get());
    AddWidget(m_ScrollBar.get());
    Resize(10, 10, 320, 300);
}

MarkerListDialog::~MarkerListDialog()
{
    // The child widgets are owned by unique_ptr members, so they are detached before those members
    // delete them.
    RemoveAllWidgets();
}

std::string MarkerListDialog::MarkerLine(std::string const& name, int updatesToEnd, int frameTime)
{
    // Whole seconds, rounded down: 366100 updates of 10 ms are 3661 seconds, shown as 01:01:01.
    int seconds = updatesToEnd * frameTime / 1000;
    return FormatString("%s (%02d:%02d:%02d)", name.c_str(), seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void MarkerListDialog::Resize(int x, int y, int width, int height)
{
    Dialog::Resize(x, y, width, height);
    if (!m_List)
        return;
    // The header font is dereferenced on the next line, so it has to exist by now.
    EnsureFonts();
    Rect area = ControlArea(*this, *m_HeaderFont, width, height);
    m_List->Resize(area.m_X, area.m_Y, area.m_Width - ScrollBarWidth, area.m_Height);
    m_ScrollBar->ResizeBar(area.m_X + area.m_Width - ScrollBarWidth, area.m_Y, ScrollBarWidth, area.m_Height);
}

void MarkerListDialog::ListClicked(int id, int index, int clickCount)
{
    m_List->SetSelectIdx(index);
    if (clickCount < 2 || index < 0 || index >= static_cast<int>(m_MarkerUpdates.size()))
        return;
    int32_t update = m_MarkerUpdates[static_cast<size_t>(index)];
    // Checked again, as the count may have passed the marker since the constructor filled the
    // list.
    if (update <= m_App->m_UpdateCount)
        return;
    m_App->m_FastForwardToUpdateNum = update;
    m_Result = YesButtonId;
    m_App->KillDialog(this);
}

void MarkerListDialog::ButtonRelease(int id)
{
    m_Result = id;
    m_App->KillDialog(this);
}

JumpToTimeDialog::JumpToTimeDialog(AppBase* app, int id)
    : Dialog(nullptr, nullptr, id, true, "Jump To Time", "", "", 2)
    , m_App(app)
{
    m_YesButton->m_Label = "Ok";
    m_NoButton->m_Label = "Cancel";
    m_Edit = std::make_unique<EditWidget>(EditId, this);
    m_Edit->m_CharLimit = MaxJumpText;
    // The field takes typing before its first draw.
    m_Edit->SetFont(MakeControlFont(10, 0).get());
    plat::SettingValue stored;
    // A value of another type or over 1000 bytes is ignored and the field keeps its initial text.
    if (plat::ReadSetting(JumpTimeKey(*app), JumpTimeValue, stored) && stored.m_Type == plat::REG_SZ
        && stored.m_Data.size() <= MaxStoredJumpText)
        m_Edit->SetText(stored.m_Data);
    AddWidget(m_Edit.get());
    Resize(10, 10, 320, 150);
}

JumpToTimeDialog::~JumpToTimeDialog()
{
    RemoveAllWidgets();
}

void JumpToTimeDialog::AddedToManager(WidgetManager* manager)
{
    // The base class call comes first, so the dialog has been added before its field gets the
    // focus.
    Dialog::AddedToManager(manager);
    manager->SetFocus(m_Edit.get());
}

void JumpToTimeDialog::Resize(int x, int y, int width, int height)
{
    Dialog::Resize(x, y, width, height);
    if (!m_Edit)
        return;
    EnsureFonts();
    Rect area = ControlArea(*this, *m_HeaderFont, width, height);
    m_Edit->Resize(area.m_X, area.m_Y, area.m_Width, EditHeight);
}

int JumpToTimeDialog::ParseSeconds(std::string const& text)
{
    // "1:02:03" runs 1, 62, 3723. After the last colon the count passed to substr reaches past the
    // end, and substr cuts it to the rest of the text. An empty piece counts as 0, so "5:" is 300.
    int seconds = 0;
    size_t start = 0;
    for (;;) {
        size_t colon = text.find(':', start);
        seconds = seconds * 60 + std::atoi(text.substr(start, colon - start).c_str());
        if (colon == std::string::npos)
            return seconds;
        start = colon + 1;
    }
}

void JumpToTimeDialog::Jump(std::string const& text)
{
    // The same cut text is stored and parsed; 500 characters stay within the 1000 the constructor
    // accepts back.
    std::string kept = text.substr(0, MaxJumpText);
    plat::SettingValue value;
    value.m_Type = plat::REG_SZ;
    value.m_Data = kept;
    plat::WriteSetting(JumpTimeKey(*m_App), JumpTimeValue, value);
    int seconds = ParseSeconds(kept);
    // With a length of 60000 updates of 10 ms each, "1:30" gives 60000 - 91 * 1000 / 10 = 50900;
    // the added second lands the jump one second earlier than the time typed.
    m_App->m_FastForwardToUpdateNum = m_App->m_DemoLength - (seconds + 1) * 1000 / m_App->m_FrameTime;
    Close();
}

void JumpToTimeDialog::Close()
{
    m_App->KillDialog(this);
}

void JumpToTimeDialog::ButtonRelease(int id)
{
    m_Result = id;
    if (id == YesButtonId)
        Jump(m_Edit->m_Text);
    else
        Close();
}

void JumpToTimeDialog::EditWidgetText(int id, std::string const& text)
{
    m_Result = YesButtonId;
    Jump(text);
}

bool JumpToTimeDialog::AllowKey(int id, int keyCode)
{
    if (keyCode != KeyEscape)
        return true;
    // Ends with the same result as "Cancel"; returning false keeps the key from the field.
    m_Result = NoButtonId;
    Close();
    return false;
}

}
