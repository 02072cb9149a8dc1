#pragma once

#include "engine/controls/Dialog.h"
#include "engine/controls/EditWidget.h"
#include "engine/controls/ListWidget.h"
#include "engine/controls/ScrollbarWidget.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AppBase;

// The replay's Marker List (key L): the demo's markers still ahead, each with
// its time before the end of the demo; a double click on one fast-forwards to
// it and closes the dialog, "Cancel" closes it without effect.
class MarkerListDialog : public Dialog, public ListListener {
public:
    MarkerListDialog(AppBase* app, int id);
    ~MarkerListDialog() override;

    void Resize(int x, int y, int width, int height) override;
    void ButtonRelease(int id) override;
    void ListClicked(int id, int index, int clickCount) override;

    // The line of a marker: "name (hh:mm:ss)", the time from the marker to the
    // end of the demo.
    static std::string MarkerLine(std::string const& name, int updatesToEnd, int frameTime);

    std::unique_ptr<Font> m_ListFont;
    std::unique_ptr<ListWidget> m_List;
    std::unique_ptr<ScrollbarWidget> m_ScrollBar;
    // The update of each line's marker.
    std::vector<int32_t> m_MarkerUpdates;

private:
    AppBase* m_App;
};

// The replay's Jump To Time (key J): a time before the end of the demo, as
// seconds, minutes:seconds or hours:minutes:seconds. "Ok" (or Return) stores
// the text as "DemoJumpTime" and fast-forwards to that time before the end;
// the stored text is offered the next time.
class JumpToTimeDialog : public Dialog, public EditListener {
public:
    JumpToTimeDialog(AppBase* app, int id);
    ~JumpToTimeDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void Resize(int x, int y, int width, int height) override;
    void ButtonRelease(int id) override;
    void EditWidgetText(int id, std::string const& text) override;
    // Escape closes the dialog.
    bool AllowKey(int id, int keyCode) override;

    // The seconds of a time text: its numbers between colons folded as
    // seconds * 60 + number; no number gives 0.
    static int ParseSeconds(std::string const& text);

    std::unique_ptr<EditWidget> m_Edit;

private:
    void Jump(std::string const& text);
    void Close();

    AppBase* m_App;
};

}
