#pragma once

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/controls/ButtonWidget.h"
#include "engine/resources/XMLElement.h"
#include "game/core/sprites/Image.h"

namespace kelvo {

// The branch file ("branch/branch.xml"): a resource manifest of the logo images
// (group "Branch") followed by the logo sections and the address of the online
// high-score submission. The file is kept as the flat sequence of its start
// tags in document order (the "Resources" sections left out); what belongs
// together is decided by the order of the tags alone. The loading screen and
// the main menu show a section's logos as buttons that open their addresses.
class CBranch : public Engine::ButtonListener {
public:
    // One logo as a section describes it.
    struct CButtonDesc {
        std::string m_Normal;
        std::string m_Over;
        std::string m_Pressed;
        float m_X = 0.0f;
        float m_Y = 0.0f;
        std::string m_Url;
        int32_t m_Disabled = 0;
    };

    // A logo: one of three sprites at the button's corner, and a click with any
    // mouse button opens its address (http and https only).
    class CBranchButton : public Engine::ButtonWidget {
    public:
        CBranchButton(Engine::ButtonListener* listener, std::string const& normal, std::string const& over,
            std::string const& pressed, std::string const& url);
        ~CBranchButton() override;
        void Draw(Engine::Graphics* g) override;
        void MouseDownClicks(int x, int y, int clickCode) override;

        CImage m_NormalImage;
        CImage m_OverImage;
        CImage m_PressedImage;
        std::string m_Url;
    };

    // A file that cannot be read gives an empty branch; reading stops at the
    // first error and keeps what was read.
    explicit CBranch(std::string const& fileName);
    // Callers hide the buttons first; any still shown are hidden here.
    ~CBranch() override;

    // The first kept tag of that name, or null.
    Engine::XMLElement const* FindButton(std::string const& tag) const;
    // Loads the group "Branch" and adds the section's logos to the
    // application's widget manager.
    void ShowButtons(std::string const& section);
    // Removes and deletes the shown logos and frees the group "Branch".
    void HideButtons();
    // The section's logos, placed (an "inherite" section stands for its own).
    std::vector<CButtonDesc> ReadSection(std::string const& tag) const;

    std::list<Engine::XMLElement> m_Elements;
    std::vector<std::unique_ptr<CBranchButton>> m_Buttons;
    std::string m_FileName;

private:
    using ElementIterator = std::list<Engine::XMLElement>::const_iterator;
    // Reads the element's attributes into the description, then those of the
    // element it inherits from; a chain that comes back to a visited element
    // stops there.
    void ReadButton(CButtonDesc& desc, Engine::XMLElement const& element, std::set<std::string>& visited) const;
    std::vector<CButtonDesc> ReadSection(std::string const& tag, std::set<std::string>& visited) const;
    void ReadGroup(std::vector<CButtonDesc>& list, ElementIterator group) const;
};

}
