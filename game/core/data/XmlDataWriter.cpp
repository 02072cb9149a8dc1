/*
 * Collects finished row lines in memory and turns them into one file on closing. Open checks the
 * folder and prepares the header, but the new file is not written until Close joins header, rows
 * and end tag. FindAttributes gives WriteRow null while the writer is closed, so rows are stored
 * just between Open and Close or Discard. The schema outlives them all.
 */
#include "game/core/data/XmlDataWriter.h"

#include "game/core/data/ScrambleText.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace kelvo {

CXmlDataWriter::~CXmlDataWriter()
{
    // The result is dropped here; a caller that needs it calls Close itself.
    Close();
}

void CXmlDataWriter::DefineElement(std::string const& element)
{
    m_Schema[element];
}

void CXmlDataWriter::DefineAttribute(std::string const& element, std::string const& attribute)
{
    m_Schema[element].push_back(attribute);
}

bool CXmlDataWriter::Open(std::string const& path, int scramble, std::string const& encoding)
{
    Close();
    std::string const resolved = plat::ResolveFileName(path);
    // For "saves/a.xml" the folder checked is "saves/"; a name without a slash skips that check.
    size_t const slash = resolved.rfind('/');
    plat::DirectoryEntry folder;
    if (resolved.empty() || resolved.back() == '/'
        || (slash != std::string::npos
            && (!plat::GetFileInfo(resolved.substr(0, slash + 1), folder) || !folder.m_IsDirectory)))
        return false;
    m_Path = resolved;
    m_Scramble = scramble;
    m_Header = encoding.empty() ? "<?xml version=\"1.0\"?>\n<data>\n"
                                : "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<data>\n";
    m_Open = true;
    return true;
}

bool CXmlDataWriter::Close()
{
    if (!m_Open)
        return true;
    std::string text = m_Header;
    for (auto const& [element, rows] : m_Rows) {
        for (std::string const& row : rows)
            text += row;
    }
    text += "</data>";
    if (m_Scramble)
        ScrambleText(text.data(), text.size());
    bool const written = plat::WriteFileAtomically(m_Path, text);
    // Rows are dropped even after a failed write, so a second Close returns true without trying
    // again.
    m_Rows.clear();
    m_Open = false;
    return written;
}

void CXmlDataWriter::Discard()
{
    m_Rows.clear();
    m_Open = false;
}

std::vector<std::string> const* CXmlDataWriter::FindAttributes(std::string const& element) const
{
    if (!m_Open)
        return nullptr;
    auto const found = m_Schema.find(element);
    return found == m_Schema.end() ? nullptr : &found->second;
}

void CXmlDataWriter::AppendAttribute(std::string& line, std::string const& name, std::string const& value)
{
    line += ' ';
    line += name;
    line += "=\"";
    // One pass over the value keeps the ampersand of an inserted entity from being escaped again:
    // a lone ampersand adds five characters.
    for (char const character : value) {
        switch (character) {
        case '"': line += "&quot;"; break;
        case '&': line += "&amp;"; break;
        case '<': line += "&lt;"; break;
        case '>': line += "&gt;"; break;
        default: line += character; break;
        }
    }
    line += '"';
}

}
