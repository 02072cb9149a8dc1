#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "engine/support/Color.h"
#include "game/core/text/LocalizedText.h"

namespace Engine {
class Font;
}

namespace kelvo {

class CXmlDataReader;

// The layout of one game window as "properties\gui.xml" and
// "properties\mainmenu.xml" describe it: its size and position (-1 -1 asks the
// window to centre itself) and the labels, images and controls placed on it, in
// file order. Code finds a window and its controls by their ids.
class CWindowDesc {
public:
    struct CLabelDesc {
        CLocalizedText m_Text;
        // Relative to the window; x is already centred when the data asks for it.
        float m_X = 0.0f;
        float m_Y = 0.0f;
        Engine::Color m_Color;
        // The resource manager's; null for an unknown font (the label is not drawn).
        Engine::Font* m_Font = nullptr;
    };

    struct CImageDesc {
        std::string m_Id;
        float m_X = 0.0f;
        float m_Y = 0.0f;
        int32_t m_Alpha = 0;
    };

    // A control; which kind it is, is decided by the code that creates it.
    struct CControlDesc {
        std::string m_Id;
        // x is half the window's width when the control is centred.
        float m_X = 0.0f;
        float m_Y = 0.0f;
        // -1 stands for that dimension of the control's first image.
        float m_Width = 0.0f;
        float m_Height = 0.0f;
        std::string m_Image;
        std::string m_ImageOver;
        std::string m_ImagePress;
        std::string m_ImageOff;
        CLocalizedText m_Label;
        bool m_XCentered = false;
        std::string m_FontId;
        Engine::Color m_Color;
    };

    // The window's first control of that id, or null.
    CControlDesc const* FindControl(std::string const& id) const;

    std::string m_Id;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    std::vector<CLabelDesc> m_Labels;
    std::vector<CImageDesc> m_Images;
    std::vector<CControlDesc> m_Controls;
};

// A standard dialog's description; its buttons follow from the three labels.
struct CDialogDesc {
    std::string m_Id;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    CLocalizedText m_Title;
    CLocalizedText m_Text;
    CLocalizedText m_Left;
    CLocalizedText m_Right;
    CLocalizedText m_Center;
    bool m_LeftBlink = false;
    bool m_RightBlink = false;
    bool m_CenterBlink = false;
    float m_LeftRightBalance = 0.0f;
    // "left", "right" or "center": the button Enter and Escape press.
    std::string m_OnEnter;
    std::string m_OnEscape;
};

// Every window and dialog description, filled once while the property files load
// and read-only afterwards. Windows keep the order of their first appearance and
// are never removed, so pointers to them stay valid.
class CWindowDescList {
public:
    // Created on first use, destroyed at exit.
    static CWindowDescList& Instance();

    std::list<CWindowDesc> m_Windows;
    std::vector<CDialogDesc> m_Dialogs;
};

// Declares the tables "window", "label", "image", "widget" and "dialog", every
// column defaulting to the empty text.
void DeclareWindowSchema(CXmlDataReader& reader);

// Merges the rows the reader holds into the registry: windows first (a known id
// takes the new size and position and keeps what is attached), then controls,
// images and labels (attached to the window they name, or each to a new window
// without id when none has that name), then dialogs (appended, never merged).
// Label fonts are looked up once, by id, when their row is read.
using FontLookup = std::function<Engine::Font*(std::string const& id)>;
void ReadWindowDescs(CWindowDescList& registry, CXmlDataReader const& reader, FontLookup const& findFont);

// The first description of that id, or null.
CWindowDesc const* FindWindowDesc(CWindowDescList const& registry, std::string const& id);
CDialogDesc const* FindDialogDesc(CWindowDescList const& registry, std::string const& id);

// Reads up to four integers ("%i %i %i %i"); the empty text gives 255 255 255
// 255, otherwise values that cannot be read keep what the caller put there.
void ParseFourInts(std::string const& text, int32_t& first, int32_t& second, int32_t& third, int32_t& fourth);
// A colour "red green blue alpha" of a data row by ParseFourInts: empty is
// opaque white, channels the text leaves out are those of opaque black.
Engine::Color ParseColor(std::string const& text);

}
