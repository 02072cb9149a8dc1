/*
 * Parses initialisation text into maps held in memory and answers lookups from them. Loading
 * replaces what an earlier call stored, and the getters read that stored state without touching
 * the file. A section keeps its values in a sorted map for lookup and its keys in a separate list,
 * since the map alone would lose the file order.
 */
#include "game/core/data/IniFile.h"

#include <limits>

#include "platform/MappedFile.h"

namespace kelvo {

bool CIniFile::Load(std::string const& path)
{
    m_Sections.clear();
    plat::MappedFile file;
    if (!file.Open(path))
        return false;
    std::string const text(reinterpret_cast<char const*>(file.GetData()), file.GetSize());

    Section* section = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string const line = Engine::Trim(text.substr(start, end - start));
        // Without a final newline, end is the text's size, so start lands one past it and the loop
        // ends.
        start = end + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            size_t const close = line.find(']');
            // For "[game]" the bracket is at 5, so four characters from index 1 are taken; without
            // a closing bracket the rest of the line is the name. A repeated header goes on
            // filling the same section. The pointer stays valid because a std::map does not move
            // its elements when others are added.
            section
                = &m_Sections[Engine::Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1))];
            continue;
        }
        size_t const equals = line.find('=');
        // Lines above the first header and lines without "=" are ignored.
        if (!section || equals == std::string::npos)
            continue;
        std::string const key = Engine::Trim(line.substr(0, equals));
        // emplace refuses a key that is already there, so the first value stays and the key is
        // listed once.
        if (section->m_Values.emplace(key, Engine::Trim(line.substr(equals + 1))).second)
            section->m_Keys.push_back(key);
    }
    return true;
}

// A value that is present but does not start with a number gives 0, not the default; "-12abc"
// gives -12.
int64_t CIniFile::GetInt(std::string const& section, std::string const& key, int64_t defaultValue) const
{
    auto const foundSection = m_Sections.find(section);
    if (foundSection == m_Sections.end())
        return defaultValue;
    auto const found = foundSection->second.m_Values.find(key);
    if (found == foundSection->second.m_Values.end())
        return defaultValue;

    std::string const& value = found->second;
    size_t position = 0;
    bool negative = false;
    if (position < value.size() && (value[position] == '-' || value[position] == '+'))
        negative = value[position++] == '-';
    constexpr int64_t largest = std::numeric_limits<int64_t>::max();
    int64_t number = 0;
    for (; position < value.size() && value[position] >= '0' && value[position] <= '9'; ++position) {
        int const digit = value[position] - '0';
        // The limit is tested before multiplying, so the product cannot overflow. Once at the
        // largest value the number stays there for further digits, and negating it is still in
        // range.
        number = number > (largest - digit) / 10 ? largest : number * 10 + digit;
    }
    return negative ? -number : number;
}

std::vector<std::string> CIniFile::GetKeys(std::string const& section) const
{
    auto const found = m_Sections.find(section);
    return found == m_Sections.end() ? std::vector<std::string>() : found->second.m_Keys;
}

}
