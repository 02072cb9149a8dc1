#pragma once

#include <list>
#include <string>

#include "engine/resources/XMLElement.h"

namespace kelvo {

// The branch file ("branch/branch.xml"): a resource manifest of the logo images
// followed by the logo sections and the address of the online high-score
// submission. The file is kept as the flat sequence of its start tags in
// document order (the "Resources" sections left out); what belongs together is
// decided by the order of the tags alone.
//
// FIXME: the logo buttons of the loading screen and the main menu are made from
// the sections once those screens show them.
class CBranch {
public:
    // A file that cannot be read gives an empty branch; reading stops at the
    // first error and keeps what was read.
    explicit CBranch(std::string const& fileName);

    // The first kept tag of that name, or null.
    Engine::XMLElement const* FindButton(std::string const& tag) const;

    std::list<Engine::XMLElement> m_Elements;
    std::string m_FileName;
};

}
