/*
 * Binds the help window and its texts to Lua through luabind. RegisterBindings fills the state
 * with the classes, the text properties and the free function; PushScriptObject then hands a
 * window to scripts. Lookups by id return a small handle instead of a pointer, so a script may
 * keep it longer than the item lives. Calls that take a handle check it with Find before they
 * touch the window.
 */
#include <cstdio>

#include <luabind/luabind.hpp>
#include <luabind/object.hpp>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"
#include "game/core/script/ClassBinding.h"
#include "game/core/script/ScriptHandle.h"
#include "game/core/sprites/EventImage.h"
#include "game/core/sprites/Image.h"
#include "game/screens/HelpLua.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/Text.h"

// The help window's script state: the window as "help_window_class", its texts
// as "text_class" and the function "local_string". Scripts hold images and
// texts as handles by id, looked up in the open window on every use: a handle
// to an item that is gone reads defaults and changes nothing.

namespace kelvo {

namespace {

    // A text of the open window by id and serial number, like the images.
    struct CTextHandle {
        // The id alone is not enough, because a later text can use it again; the serial number
        // tells the two apart.
        int32_t m_Id = -1;
        uint32_t m_Serial = 0;

        CText* Find() const
        {
            // Null when no window is open, when the id is not in use, or when the id now belongs
            // to another text. A handle with id 4 and serial 7 does not find a text with id 4 and
            // serial 8.
            CText* text = CHelpWindow::s_Current ? CHelpWindow::s_Current->GetText(m_Id) : nullptr;
            return text && text->m_ScriptSerial == m_Serial ? text : nullptr;
        }
    };

    // The handle of an item in use, nil for an id not in use.
    template <typename Handle, typename Item>
    luabind::object HandleOf(lua_State* state, Item const* item, int32_t id)
    {
        // The braces pass the id first and the serial number second, so a handle type used here
        // has to take them in that order.
        return item ? luabind::object(state, Handle{ id, item->m_ScriptSerial }) : luabind::object();
    }

    // Shared by the two longer script forms of add_text, whose wrap argument may be something
    // other than a vector.
    int32_t AddText(CHelpWindow& window, std::string const& text, Engine::Vector2 const& pos,
        Engine::Color const& color, std::string const& font, luabind::object const& wrap, int32_t layer)
    {
        // The cast gives an empty optional instead of an error when the value is no Vector2, so a
        // script can pass nil for a text that does not wrap and still give a layer.
        boost::optional<Engine::Vector2> const size = luabind::object_cast_nothrow<Engine::Vector2>(wrap);
        // The pointer refers to the local optional and is valid only during this call.
        return window.AddText(text, pos, color, font, size ? &*size : nullptr, layer);
    }

}

// The state is set up for the help script with file access denied.
CHelpLua::CHelpLua()
    : CLua("scripts/help.lua", "", FileAccess::Denied)
{
}

void CHelpLua::ReportError(lua_State* state)
{
    // The message is passed as an argument and not as the format, so a percent sign in a script
    // error is printed as it is.
    std::printf("-- %s\n", PopErrorMessage().c_str());
    std::fflush(stdout);
}

// Luabind does not take ownership of a plain pointer: the window has to outlive its use by
// scripts, and its class must be registered before the push.
void PushScriptObject(lua_State* state, CHelpWindow* window)
{
    luabind::push(state, window);
}

void CHelpLua::RegisterBindings(lua_State* state)
{
    using Engine::Vector2;
    RegisterValueClasses(state, "color", "vector2");
    CEventImage::RegisterLua(state);
    // Overloads share one script name and are told apart by their arguments: remove_image takes a
    // number or a handle, add_text four, five or six values. The plus sign turns a lambda into a
    // plain function pointer, whose signature luabind can read. A lua_State parameter is filled in
    // by luabind and is not passed by the script.
    luabind::module(
        state)[luabind::class_<CHelpWindow>("help_window_class")
                   .def("add_image", &CHelpWindow::AddImage)
                   .def(
                       "get_image",
                       +[](CHelpWindow& window, int32_t id, lua_State* state) {
                           return HandleOf<CEventImageHandle>(state, window.GetImage(id), id);
                       })
                   .def(
                       "remove_image", +[](CHelpWindow& window, int32_t id) { window.RemoveImage(id); })
                   .def(
                       "remove_image",
                       +[](CHelpWindow& window, CEventImageHandle const& image) {
                           // A handle left over from a removed image must not remove a newer image
                           // with the same id.
                           if (image.Find())
                               window.RemoveImage(image.m_Id);
                       })
                   .def(
                       "add_text",
                       +[](CHelpWindow& window, std::string const& text, Vector2 const& pos, Engine::Color const& color,
                            std::string const& font) { return window.AddText(text, pos, color, font); })
                   .def(
                       "add_text",
                       +[](CHelpWindow& window, std::string const& text, Vector2 const& pos, Engine::Color const& color,
                            std::string const& font, luabind::object const& wrap) {
                           return AddText(window, text, pos, color, font, wrap, CHelpWindow::kDefaultTextLayer);
                       })
                   .def(
                       "add_text",
                       +[](CHelpWindow& window, std::string const& text, Vector2 const& pos, Engine::Color const& color,
                            std::string const& font, luabind::object const& wrap,
                            int32_t layer) { return AddText(window, text, pos, color, font, wrap, layer); })
                   .def(
                       "get_text",
                       +[](CHelpWindow& window, int32_t id, lua_State* state) {
                           return HandleOf<CTextHandle>(state, window.GetText(id), id);
                       })
                   .def(
                       "remove_text", +[](CHelpWindow& window, int32_t id) { window.RemoveText(id); })
                   .def(
                       "remove_text",
                       +[](CHelpWindow& window, CTextHandle const& text) {
                           // The same check as for images, here by the serial number of the text.
                           if (text.Find())
                               window.RemoveText(text.m_Id);
                       })
                   .def("add_flash", &CHelpWindow::AddFlash),
        luabind::class_<CTextHandle>("text_class")
            .property("pos", &HandleGet<CTextHandle, &CText::GetPos>, &HandleSet<CTextHandle, &CText::SetPos>)
            .property("text", &HandleGet<CTextHandle, &CText::GetText>, &HandleSet<CTextHandle, &CText::SetText>)
            .property("color", &HandleGet<CTextHandle, &CText::GetColor>, &HandleSet<CTextHandle, &CText::SetColor>),
        luabind::def("local_string", &CHelpWindow::LocalString)];
    CImage::RegisterLua(state);
}

}
