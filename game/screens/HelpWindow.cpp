/*
 * Shows the help pages, whose content a Lua script supplies. The constructor builds the buttons
 * from constants, publishes the window and its script state, runs the file and calls the function
 * of the current page. Images and texts live in maps by id and in lists sorted by layer: UpdateF
 * advances the images and carries out queued removals, and Draw merges the two lists. Changing the
 * page empties the window and calls another function in the same script state. The static pointers
 * and script hooks belong to the newest window, so an older one must leave them alone when it is
 * destroyed.
 */
#include "game/screens/HelpWindow.h"

#include <algorithm>
#include <cstdlib>

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/app/Application.h"
#include "game/core/data/Constants.h"
#include "game/core/sprites/Action.h"
#include "game/core/text/LocalizedText.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/WindowSupport.h"
#include "game/play/Level.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/CreditsWindow.h"
#include "game/screens/FlashWidget.h"
#include "game/screens/HelpLua.h"
#include "game/screens/Play.h"

namespace kelvo {

// The newest window; the destructor compares itself with this to learn whether the shared state is
// still its own.
CHelpWindow* CHelpWindow::s_Current = nullptr;
CHelpLua* CHelpWindow::s_Lua = nullptr;

namespace {

    constexpr char const* kResourceGroup = "Help";
    constexpr char const* kConstantsGroup = "help_window";

    constexpr int kKeyEnter = 13;
    constexpr int kKeyEscape = 27;
    constexpr int kKeyF1 = 112;
    constexpr int kKeyF12 = 123;

    std::string Constant(std::string const& name)
    {
        std::string value;
        CConstants::Instance().GetString(kConstantsGroup, name, value);
        return value;
    }

    Engine::ResourceManager* Resources()
    {
        return Engine::gAppBase ? Engine::gAppBase->m_ResourceManager.get() : nullptr;
    }

    // The running level's play screen holds still while the help is open.
    void PausePlayScreen(bool pause)
    {
        if (CPlay* play = CPlay::OfRunningLevel())
            play->SetPaused(pause);
    }

    // The lowest id above the first run of used ids (0 with none): with 0, 1, 3
    // in use the next is 2; with 1, 2 it is 3.
    template <typename Items>
    int32_t NextId(Items const& items)
    {
        if (items.empty())
            return 0;
        auto item = items.begin();
        int32_t last = item->first;
        for (++item; item != items.end(); ++item) {
            if (item->first > last + 1)
                break;
            last = item->first;
        }
        return last + 1;
    }

    // Inserts after every item of the same or a lower layer.
    template <typename Item>
    void InsertByLayer(std::list<Item*>& order, Item* item)
    {
        // With layers 1, 2, 5 in the list, a new item of layer 2 goes before the 5. Draw relies on
        // this sorting.
        auto const above = std::find_if(
            order.begin(), order.end(), [item](Item const* other) { return other->GetLayer() > item->GetLayer(); });
        order.insert(above, item);
    }

    // Keeps the item under the next id with the serial number, after every item
    // of its layer or a lower one in the draw order.
    template <typename Item>
    std::pair<int32_t, Item*> Keep(std::map<int32_t, Item>& items, std::list<Item*>& order, Item item, uint32_t serial)
    {
        int32_t const id = NextId(items);
        // The order list holds plain pointers into the map. A std::map keeps its elements in place
        // while others come and go, so a pointer holds until its own item is erased. It must point
        // to the kept item, not to the parameter that was moved from.
        Item& kept = items.emplace(id, std::move(item)).first->second;
        kept.m_ScriptSerial = serial;
        InsertByLayer(order, &kept);
        return { id, &kept };
    }

    template <typename Item>
    Item* Find(std::map<int32_t, Item>& items, int32_t id)
    {
        auto const found = items.find(id);
        return found != items.end() ? &found->second : nullptr;
    }

    // Takes the item out of the draw order and queues it for destruction.
    template <typename Item>
    void Remove(std::map<int32_t, Item>& items, std::list<Item*>& order, std::set<int32_t>& queue, int32_t id)
    {
        // The item stays in the map, so its id stays taken and Find still returns it until
        // DestroyQueued runs; a repeated removal changes nothing.
        if (Item* item = Find(items, id)) {
            order.remove(item);
            queue.insert(id);
        }
    }

    // Destroys the queued items still held, then empties the queue.
    template <typename Items>
    void DestroyQueued(Items& items, std::set<int32_t>& queue)
    {
        for (int32_t id : queue)
            items.erase(id);
        queue.clear();
    }

    char const* PageFunction(int32_t page)
    {
        switch (page) {
        case 0: return "first_init";
        case 1: return "second_init";
        case 2: return "third_init";
        default: return nullptr;
        }
    }

}

CHelpWindow::CHelpWindow(void* owner, int32_t page)
    : Engine::Dialog(FindImageResource("IMAGE_GUI_FRAME"), nullptr, kDialogId, true, "", "", "", 0)
    , m_Page(page)
    , m_Owner(owner)
{
    if (Engine::ResourceManager* resources = Resources())
        resources->LoadResources(kResourceGroup);
    PlaySoundResource("SOUND_WINDOW_OPEN");
    s_Current = this;
    PausePlayScreen(true);
    Resize(0, 0, kWidth, kHeight);

    MakeButton(m_OkButton, OkButtonId, "ok");
    MakeButton(m_CreditsButton, CreditsButtonId, "credits");
    MakeButton(m_Page1Button, Page1ButtonId, "page1");
    MakeButton(m_Page2Button, Page2ButtonId, "page2");
    MakeButton(m_Page3Button, Page3ButtonId, "page3");
    EnablePageButtons();

    // The script state, the host of the actions and the image lookup are all in place before
    // RunScript, because the script may need them as it runs. The lookup holds this window's
    // address, so it must not outlive the window.
    m_Lua = std::make_unique<CHelpLua>();
    s_Lua = m_Lua.get();
    actions::SetScriptHost(m_Lua.get(), CScriptArg(this));
    CEventImage::SetScriptLookup([this](int32_t id) { return GetImage(id); });
    RunScript();
}

CHelpWindow::~CHelpWindow()
{
    PlaySoundResource("SOUND_WINDOW_CLOSE");
    for (auto const& button : m_Buttons)
        RemoveWidget(button.get());
    // The images' actions keep script values, which go before their state.
    m_ImageOrder.clear();
    m_Images.clear();
    // A window that has taken this one's place under the dialog id (this one's
    // deletion waits for the end of the frame) owns the shared values and the
    // pictures already.
    bool const current = s_Current == this;
    // The hooks are withdrawn before the script state they refer to is deleted below.
    if (current) {
        CEventImage::SetScriptLookup(nullptr);
        actions::ClearScriptHost();
        s_Lua = nullptr;
    }
    m_Lua.reset();
    PausePlayScreen(false);
    if (current)
        s_Current = nullptr;
    // The movies are still child widgets and are taken out here, before their owner frees them.
    // Texts and movies also go before the group "Help" is deleted.
    Clear();
    Engine::ResourceManager* resources = Resources();
    if (current && resources)
        resources->DeleteResources(kResourceGroup);
}

void CHelpWindow::AddedToManager(Engine::WidgetManager* manager)
{
    Engine::Dialog::AddedToManager(manager);
}

void CHelpWindow::RemovedFromManager(Engine::WidgetManager* manager)
{
    Engine::Dialog::RemovedFromManager(manager);
}

CMyDialogButton* CHelpWindow::CreateButton(int id, std::string const& label)
{
    m_Buttons.push_back(MakeStandardButton(id, this, label));
    CMyDialogButton* button = m_Buttons.back().get();
    AddWidget(button);
    return button;
}

// The prefix selects the constants: "page1" reads page1_text, page1_x, page1_y and page1_width.
// The height stays the button's own, and text that does not start with a number counts as 0.
void CHelpWindow::MakeButton(CMyDialogButton*& button, int id, char const* prefix)
{
    std::string const name(prefix);
    button = CreateButton(id, CLocalizedText(Constant(name + "_text")).GetResolved());
    int const x = std::atoi(Constant(name + "_x").c_str());
    int const y = std::atoi(Constant(name + "_y").c_str());
    int const width = std::atoi(Constant(name + "_width").c_str());
    button->Resize(x, y, width, button->m_Height);
}

void CHelpWindow::EnablePageButtons()
{
    m_Page1Button->SetDisabled(m_Page == 0);
    m_Page2Button->SetDisabled(m_Page == 1);
    m_Page3Button->SetDisabled(m_Page == 2);
}

// The file runs first, since the page functions must be defined before one of them is called.
void CHelpWindow::RunScript()
{
    m_Lua->Run();
    CallPageFunction();
}

void CHelpWindow::CallPageFunction()
{
    if (char const* function = PageFunction(m_Page))
        m_Lua->CallFunction(function, { CScriptArg(this) });
}

// m_Page is set first because the last two calls read it. The script file is not run again, so the
// script's globals keep their values from the previous page.
void CHelpWindow::SwitchPage(int32_t page)
{
    m_Page = page;
    Clear();
    EnablePageButtons();
    CallPageFunction();
}

// The queues must be emptied together with the maps: ids start at 0 again, and a leftover entry
// would destroy a new item that got the same id. The lists go before the maps whose items they
// point to.
void CHelpWindow::ClearItems()
{
    m_ImageRemovals.clear();
    m_TextRemovals.clear();
    m_ImageOrder.clear();
    m_Images.clear();
    m_TextOrder.clear();
    m_Texts.clear();
}

void CHelpWindow::Clear()
{
    ClearItems();
    for (auto const& flash : m_Flashes)
        RemoveWidget(flash.get());
    m_Flashes.clear();
}

int32_t CHelpWindow::AddImage(std::string const& imageId, int32_t layer, Engine::Vector2 const& pos, float angle)
{
    // Images and texts draw serial numbers from one counter, so an item that gets a freed id still
    // differs from its predecessor.
    auto const [id, image] = Keep(m_Images, m_ImageOrder, CEventImage(imageId, layer, pos, angle), m_NextSerial++);
    image->m_ScriptId = id;
    return id;
}

CEventImage* CHelpWindow::GetImage(int32_t id)
{
    return Find(m_Images, id);
}

// The image is no longer drawn from now on, but it lives until UpdateF has finished a pass, since
// the call may come from an image's own action.
void CHelpWindow::RemoveImage(int32_t id)
{
    Remove(m_Images, m_ImageOrder, m_ImageRemovals, id);
}

int32_t CHelpWindow::AddText(std::string const& text, Engine::Vector2 const& pos, Engine::Color const& color,
    std::string const& fontId, Engine::Vector2 const* wrapSize, int32_t layer)
{
    CText item(CLocalizedText(text), pos, color, FindFontResource(fontId), wrapSize, layer);
    return Keep(m_Texts, m_TextOrder, std::move(item), m_NextSerial++).first;
}

CText* CHelpWindow::GetText(int32_t id)
{
    return Find(m_Texts, id);
}

void CHelpWindow::RemoveText(int32_t id)
{
    Remove(m_Texts, m_TextOrder, m_TextRemovals, id);
}

// Movies get no id and no layer; they stay until Clear removes them all.
void CHelpWindow::AddFlash(std::string const& file, Engine::Vector2 const& pos)
{
    m_Flashes.push_back(std::make_unique<CFlashWidget>(file, pos));
    AddWidget(m_Flashes.back().get());
}

std::string CHelpWindow::LocalString(std::string const& text)
{
    return CLocalizedText(text).GetResolved();
}

void CHelpWindow::UpdateF(float fraction)
{
    Engine::Dialog::UpdateF(fraction);
    // Half a step gives 5 milliseconds. With images 0 and 2 held, one added while 2 updates gets
    // id 1 and waits for the next pass; with 0 and 1 held, one added while 0 updates gets id 2 and
    // is still reached in this pass.
    float const elapsed = 10.0f * fraction;
    // A script call of an image's action may add images: the map keeps its
    // place, and removals wait for the end of the pass.
    for (auto& [id, image] : m_Images)
        image.Update(elapsed);
    DestroyQueued(m_Images, m_ImageRemovals);
    DestroyQueued(m_Texts, m_TextRemovals);
}

void CHelpWindow::Draw(Engine::Graphics* g)
{
    Engine::Dialog::Draw(g);
    // Merges the two sorted lists, with the image first on equal layers, so that text lies on top.
    // Images on layers 1 and 3 and texts on 1 and 2 are drawn as image 1, text 1, text 2, image 3.
    auto image = m_ImageOrder.begin();
    auto text = m_TextOrder.begin();
    while (image != m_ImageOrder.end() || text != m_TextOrder.end()) {
        bool const imageFirst
            = text == m_TextOrder.end() || (image != m_ImageOrder.end() && (*image)->GetLayer() <= (*text)->GetLayer());
        if (imageFirst)
            (*image++)->Draw(*g);
        else
            (*text++)->Draw(g);
    }
}

// The closing keys take the way of a click on the OK button, sound included. Keys not listed here
// are dropped without reaching the base dialog.
void CHelpWindow::KeyDown(int key)
{
    switch (key) {
    case kKeyEscape:
    case kKeyEnter:
    case kKeyF1:
        if (m_OkButton)
            ButtonRelease(m_OkButton->m_Id);
        break;
    case kKeyF12:
        // The movies and the buttons stay; the file runs again.
        ClearItems();
        RunScript();
        break;
    default: break;
    }
}

// A press on the window is swallowed: the base dialog's own handling does not run.
void CHelpWindow::MouseDown(int x, int y, int button, int clickCount)
{
}

void CHelpWindow::ButtonRelease(int id)
{
    PlaySoundResource("SOUND_BUTTON_CLICK");
    auto* application = dynamic_cast<CApplication*>(Engine::gAppBase);
    if (m_OkButton && id == m_OkButton->m_Id) {
        if (application) {
            application->StartSlowEffect();
            application->RequestCloseWidget(this);
        }
    } else if (m_CreditsButton && id == m_CreditsButton->m_Id) {
        ShowCredits();
    } else if (m_Page1Button && id == m_Page1Button->m_Id) {
        SwitchPage(0);
    } else if (m_Page2Button && id == m_Page2Button->m_Id) {
        SwitchPage(1);
    } else if (m_Page3Button && id == m_Page3Button->m_Id) {
        SwitchPage(2);
    }
}

void CHelpWindow::ShowCredits()
{
    if (!Engine::gAppBase)
        return;
    auto* credits = new CCreditsWindow();
    Engine::gAppBase->AddDialog(credits);
    // The credits get the focus before the wait, and afterwards it returns here so that this
    // window receives the keys again. The pointer must not be used after the wait, since the
    // credits may be gone.
    Engine::gAppBase->m_WidgetManager->SetFocus(credits);
    // The credits close themselves; the application deletes them.
    credits->WaitForResult(false);
    Engine::gAppBase->m_WidgetManager->SetFocus(this);
}

}
