/*
 * Keeps a text both as given and with its references expanded; the expansion happens on
 * construction and assignment, not on comparison.
 */
#include "game/core/text/LocalizedText.h"

#include "game/core/text/StringTable.h"

namespace kelvo {

namespace {

    std::string Resolve(std::string const& source)
    {
        if (source.find('$') == std::string::npos)
            return source;
        return CStringTable::Instance().ExpandReferences(source);
    }

}

CLocalizedText::CLocalizedText(std::string const& source)
    : m_Source(source)
    , m_Resolved(Resolve(source))
{
}

CLocalizedText& CLocalizedText::operator=(std::string const& source)
{
    m_Source = source;
    m_Resolved = Resolve(source);
    return *this;
}

bool CLocalizedText::Equals(char const* text) const
{
    // The argument is expanded too, so a reference equals the wording it stands for; null counts
    // as empty text.
    return m_Resolved == Resolve(text ? text : "");
}

}
