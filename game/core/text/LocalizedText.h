#pragma once

#include <string>

namespace kelvo {

// A text from a data file or a script together with its expanded form: every
// "$" reference replaced by its entry of the string table. Users show the
// resolved text. A text without "$" never touches the string table.
class CLocalizedText {
public:
    CLocalizedText() = default;
    CLocalizedText(std::string const& source);
    CLocalizedText& operator=(std::string const& source);

    std::string const& GetSource() const { return m_Source; }
    std::string const& GetResolved() const { return m_Resolved; }

    // Whether the resolved text equals the resolved form of text.
    bool Equals(char const* text) const;

private:
    std::string m_Source;
    std::string m_Resolved;
};

}
