/*
 * Reads an XML file into a flat list of its start elements, without the "Resources" block, and
 * builds clickable logo buttons from it. Nesting is not kept: a section is its tag's element and
 * the run of entries after it. ShowButtons loads the file's resources, has ReadSection turn a
 * section into button descriptions, with ReadGroup placing a row and ReadButton following
 * inheritance, and adds a widget for each; HideButtons takes them down again. FindButton needs
 * none of this and can be used right after construction.
 */
#include "game/core/app/Branch.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/XMLParser.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Shell.h"

namespace kelvo {

namespace {
    constexpr char const* kGroup = "Branch";

    // A missing attribute and an empty one both give an empty string, so callers treat them alike.
    std::string Attribute(Engine::XMLElement const& element, char const* name)
    {
        auto found = element.m_Attributes.find(name);
        return found == element.m_Attributes.end() ? std::string() : found->second;
    }

    // The text's leading decimal integer; 0 without digits.
    int32_t LeadingInt(std::string const& text)
    {
        return static_cast<int32_t>(std::atoi(text.c_str()));
    }

    // None stands for a missing "align" and leaves a group unplaced. ReadGroup takes any word
    // other than "top" and "center" as Bottom.
    enum class Align { None, Top, Center, Bottom };
}

CBranch::CBranchButton::CBranchButton(Engine::ButtonListener* listener, std::string const& normal,
    std::string const& over, std::string const& pressed, std::string const& url)
    : Engine::ButtonWidget(0, listener)
    , m_NormalImage(normal, 0, 0)
    , m_OverImage(over, 0, 0)
    , m_PressedImage(pressed, 0, 0)
    , m_Url(url)
{
    // The normal image alone sets the clickable size; the over and pressed images do not change
    // it.
    Resize(
        m_X, m_Y, static_cast<int>(m_NormalImage.m_Dimensions.m_X), static_cast<int>(m_NormalImage.m_Dimensions.m_Y));
}

CBranch::CBranchButton::~CBranchButton() = default;

void CBranch::CBranchButton::Draw(Engine::Graphics* g)
{
    if (m_NoDraw)
        return;
    g->PushState();
    g->SetTintImages(true);
    g->SetColor(Engine::Color(255, 255, 255, 255));
    // A button held down without a pressed image falls back to the over image while the mouse is
    // on it, and otherwise to the normal one.
    bool const pressedLook = m_IsDown && m_PressedImage.m_Image;
    if (m_IsOver && m_OverImage.m_Image && !pressedLook)
        m_OverImage.DrawAtPos(*g);
    else if (pressedLook)
        m_PressedImage.DrawAtPos(*g);
    else
        m_NormalImage.DrawAtPos(*g);
    g->PopState();
}

// Acts on the press, not on the release. A button without an address is a plain picture.
void CBranch::CBranchButton::MouseDownClicks(int x, int y, int clickCode)
{
    if (m_Url.empty())
        return;
    // Only web addresses go to the system: a branch file must not be able to
    // run a program or open a local file.
    if (!plat::IsOpenableURL(m_Url)) {
        std::printf("Logo address refused: %s\n", m_Url.c_str());
        return;
    }
    if (Engine::gAppBase)
        Engine::gAppBase->OpenURL(m_Url);
}

CBranch::CBranch(std::string const& fileName)
    : m_FileName(fileName)
{
    // When the file cannot be opened, m_Elements stays empty: FindButton then returns null and
    // ReadSection an empty list, so callers need no separate check.
    Engine::XMLParser parser;
    if (!parser.OpenFile(fileName)) {
        std::printf("%s cannot be opened; the game runs without its logos and addresses\n", fileName.c_str());
        return;
    }
    Engine::XMLElement element;
    bool inResources = false;
    while (parser.NextElement(&element)) {
        // Everything up to the closing "Resources" tag is skipped, so resource entries cannot be
        // mistaken for sections or buttons. ShowButtons hands that part of the file to the
        // resource manager.
        if (inResources) {
            inResources = !(element.m_Type == Engine::XMLElement::TYPE_END && element.m_Value == "Resources");
            continue;
        }
        if (element.m_Type != Engine::XMLElement::TYPE_START)
            continue;
        if (element.m_Value == "Resources")
            inResources = true;
        else
            m_Elements.push_back(element);
    }
    if (parser.HasFailed())
        std::printf("%s is damaged (%s); only what comes before the fault is used\n", fileName.c_str(),
            parser.GetErrorText().c_str());
}

CBranch::~CBranch()
{
    // Callers hide the logos first; logos still shown go with their branch
    // rather than stay in the widget tree without an owner.
    if (!m_Buttons.empty())
        HideButtons();
}

// The first element with the tag wins. The pointer leads into m_Elements and must not be used
// after the branch is destroyed.
Engine::XMLElement const* CBranch::FindButton(std::string const& tag) const
{
    for (Engine::XMLElement const& element : m_Elements) {
        if (element.m_Value == tag)
            return &element;
    }
    return nullptr;
}

// Fills in only what the element gives and leaves the rest of desc as it was. The parent is read
// afterwards into the same desc, so a value it has replaces one set before: x="10" with a parent's
// x="20" ends as 20.
void CBranch::ReadButton(CButtonDesc& desc, Engine::XMLElement const& element, std::set<std::string>& visited) const
{
    std::string const images = Attribute(element, "image");
    if (!images.empty()) {
        std::istringstream stream(images);
        std::string* targets[] = { &desc.m_Normal, &desc.m_Over, &desc.m_Pressed };
        std::string id;
        // The ids are separated by blanks, in the order normal, over, pressed. With two ids the
        // pressed one keeps its earlier value.
        for (std::string* target : targets) {
            if (!(stream >> id))
                break;
            *target = id;
        }
    }
    if (std::string const text = Attribute(element, "disabled"); !text.empty())
        desc.m_Disabled = LeadingInt(text);
    if (std::string const text = Attribute(element, "x"); !text.empty())
        desc.m_X = static_cast<float>(LeadingInt(text));
    if (std::string const text = Attribute(element, "y"); !text.empty())
        desc.m_Y = static_cast<float>(LeadingInt(text));
    if (std::string const text = Attribute(element, "url"); !text.empty())
        desc.m_Url = text;
    std::string const parent = Attribute(element, "inherite");
    if (parent.empty())
        return;
    // Each parent name is followed once per button, which ends the recursion when entries name
    // each other in a circle.
    if (!visited.insert(parent).second) {
        std::printf("Logo inheritance loops at \"%s\"\n", parent.c_str());
        return;
    }
    if (Engine::XMLElement const* inherited = FindButton(parent))
        ReadButton(desc, *inherited, visited);
}

std::vector<CBranch::CButtonDesc> CBranch::ReadSection(std::string const& tag) const
{
    // The section's own tag counts as visited, so a section that inherits from itself is caught at
    // the first step.
    std::set<std::string> visited{ tag };
    return ReadSection(tag, visited);
}

std::vector<CBranch::CButtonDesc> CBranch::ReadSection(std::string const& tag, std::set<std::string>& visited) const
{
    std::vector<CButtonDesc> list;
    auto section = m_Elements.begin();
    while (section != m_Elements.end() && section->m_Value != tag)
        ++section;
    if (section == m_Elements.end())
        return list;
    std::string const inherited = Attribute(*section, "inherite");
    if (!inherited.empty()) {
        if (!visited.insert(inherited).second) {
            std::printf("Logo section inheritance loops at \"%s\"\n", inherited.c_str());
            return list;
        }
        // An inheriting section is replaced as a whole: buttons listed under it are not read.
        return ReadSection(inherited, visited);
    }
    for (auto element = std::next(section); element != m_Elements.end(); ++element) {
        if (element->m_Value == "button_widget") {
            CButtonDesc desc;
            std::set<std::string> chain;
            ReadButton(desc, *element, chain);
            list.push_back(desc);
        } else {
            // A group takes over the rest of the section. Any other element ends it too, as the
            // flat list has no end tags to mark where a section stops.
            if (element->m_Value == "logos_group")
                ReadGroup(list, element);
            break;
        }
    }
    return list;
}

void CBranch::ReadGroup(std::vector<CButtonDesc>& list, ElementIterator group) const
{
    // -1 stands for "not given", so a written -1 counts as missing as well.
    auto intOr = [&](char const* name) {
        std::string const text = Attribute(*group, name);
        return text.empty() ? -1 : LeadingInt(text);
    };
    int32_t const groupX = intOr("x");
    int32_t const groupY = intOr("y");
    int32_t const gap = intOr("dx");
    std::string const alignText = Attribute(*group, "align");
    Align const align = alignText.empty() ? Align::None
        : alignText == "top"              ? Align::Top
        : alignText == "center"           ? Align::Center
                                          : Align::Bottom;
    std::string const direction = Attribute(*group, "direction");
    bool const rightward = direction.empty() || direction == "right";
    // Unless position, gap and alignment are all given, the buttons keep the coordinates read from
    // their own entries.
    bool const placed = groupX != -1 && groupY != -1 && gap != -1 && align != Align::None;

    int32_t offset = 0;
    int32_t rowHeight = 0;
    bool first = true;
    for (auto element = std::next(group); element != m_Elements.end() && element->m_Value == "button_widget";
         ++element) {
        CButtonDesc desc;
        std::set<std::string> chain;
        ReadButton(desc, *element, chain);
        if (placed) {
            // Built only to measure the normal image; a description holds no size.
            CImage sprite(desc.m_Normal, 0, 0);
            float const width = sprite.m_Dimensions.m_X;
            float const height = sprite.m_Dimensions.m_Y;
            bool const hasImage = sprite.m_Image != nullptr;
            if (first) {
                // The first button sets the row height that the others are aligned to, and sits
                // exactly at the group's position.
                rowHeight = static_cast<int32_t>(height);
                desc.m_X = static_cast<float>(groupX);
                desc.m_Y = static_cast<float>(groupY);
                if (rightward && hasImage)
                    offset = static_cast<int32_t>(offset + width);
                first = false;
            } else {
                if (rightward) {
                    // With the group at x 10, a first image 50 wide and a gap of 5, the second
                    // button starts at 50 + 10 + 5 = 65.
                    desc.m_X = static_cast<float>(offset + groupX + gap);
                    if (hasImage)
                        offset = static_cast<int32_t>(offset + width);
                } else {
                    // Leftward, a button's own width is added before it is placed, because x is
                    // its left edge. With the group at 500, a second image 40 wide and a gap of 5,
                    // it starts at 455 and ends at 495. The first button's width does not count,
                    // as it extends to the right of 500.
                    if (hasImage)
                        offset = static_cast<int32_t>(offset + width);
                    desc.m_X = static_cast<float>(groupX - offset - gap);
                }
                // In a row 60 high, a button 40 high is moved down by 0 for top, 10 for center and
                // 20 for bottom.
                desc.m_Y = align == Align::Top ? static_cast<float>(groupY)
                    : align == Align::Center   ? groupY + (rowHeight - height) * 0.5f
                                               : groupY + rowHeight - height;
            }
        }
        list.push_back(desc);
    }
}

void CBranch::ShowButtons(std::string const& section)
{
    if (!Engine::gAppBase)
        return;
    // The resources come before ReadSection and the buttons, since both take sizes from the
    // images.
    if (Engine::ResourceManager* resources = Engine::gAppBase->m_ResourceManager.get()) {
        resources->ParseResourcesFile(m_FileName);
        resources->LoadResources(kGroup);
    }
    for (CButtonDesc const& desc : ReadSection(section)) {
        auto button = std::make_unique<CBranchButton>(this, desc.m_Normal, desc.m_Over, desc.m_Pressed, desc.m_Url);
        button->Resize(static_cast<int>(desc.m_X), static_cast<int>(desc.m_Y), button->m_Width, button->m_Height);
        // Only the value 1 disables; any other number leaves the button enabled.
        button->m_Disabled = desc.m_Disabled == 1;
        if (!desc.m_Url.empty())
            button->m_HandCursor = true;
        // The widget tree gets a plain pointer while m_Buttons keeps the ownership, so a button
        // must leave the tree before it is destroyed.
        Engine::gAppBase->m_WidgetManager->AddWidget(button.get());
        m_Buttons.push_back(std::move(button));
    }
}

void CBranch::HideButtons()
{
    if (Engine::gAppBase && Engine::gAppBase->m_ResourceManager)
        Engine::gAppBase->m_ResourceManager->DeleteResources(kGroup);
    for (auto& button : m_Buttons) {
        if (Engine::gAppBase)
            Engine::gAppBase->m_WidgetManager->RemoveWidget(button.get());
    }
    // Destroys the buttons, which the loop above has already taken out of the widget tree.
    m_Buttons.clear();
}

}
