#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/support/Vector2.h"
#include "game/core/data/Conversions.h"
#include "game/core/save/SaveLists.h"

namespace kelvo {

// Writes an XML data table. Objects append their rows while the writer is open;
// Close writes the file through the atomic writer, so a crash never leaves half a
// file. Layout: the declaration line and "<data>", each ended by a line feed; one
// line per row, a tab, "<element", for each declared attribute a blank,
// name="value", then "/>" and a line feed; last "</data>" without a line end.
// Rows are grouped by element name in ascending byte order, each group in the
// order it was added. Values are escaped (quote, ampersand, angle brackets).
//
// In scramble mode every byte of the text is passed through ScrambleText, which
// hides the saves; such a file is not XML on disk.
class CXmlDataWriter {
public:
    CXmlDataWriter() = default;
    CXmlDataWriter(CXmlDataWriter const&) = delete;
    CXmlDataWriter& operator=(CXmlDataWriter const&) = delete;
    // An open writer is closed, so its rows are written.
    ~CXmlDataWriter();

    void DefineElement(std::string const& element);
    // Appends the attribute to the element's list (declaring the element when needed).
    void DefineAttribute(std::string const& element, std::string const& attribute);

    // Closes an open writer first (writing its file). Starts a new file at path:
    // false when its folder does not exist. The declaration names the encoding
    // when one is given.
    bool Open(std::string const& path, int scramble, std::string const& encoding);
    bool IsOpen() const { return m_Open; }

    // Stores one row of the element: values[i] becomes the i-th declared
    // attribute, formatted by its type (ToText); attributes without a value are
    // written empty and values beyond the declared attributes are dropped.
    // Returns the row's index among the element's rows (0 for the first), the
    // index by which references name the object; 0, storing nothing, when the
    // writer is closed or the element is not declared.
    template <typename... Values>
    int32_t WriteRow(std::string const& element, Values const&... values)
    {
        std::vector<std::string> const* attributes = FindAttributes(element);
        if (!attributes)
            return 0;
        std::string line = "\t<" + element;
        size_t index = 0;
        [[maybe_unused]] auto const put = [&](auto const& value) {
            if (index < attributes->size()) {
                m_Scratch.clear();
                ToText(value, m_Scratch);
                AppendAttribute(line, (*attributes)[index++], m_Scratch);
            }
        };
        (put(values), ...);
        for (; index < attributes->size(); ++index)
            AppendAttribute(line, (*attributes)[index], std::string());
        line += "/>\n";
        std::vector<std::string>& rows = m_Rows[element];
        rows.push_back(std::move(line));
        return static_cast<int32_t>(rows.size() - 1);
    }

    // Writes the stored rows and "</data>" and ends the file; the schema stays.
    // True when nothing was open or the file was written; false (the old file
    // untouched) when it could not be written.
    bool Close();
    // Ends the file without writing it: the rows stored so far are dropped and
    // the file on disk stays as it was.
    void Discard();

    // The value texts of the row types.
    static void ToText(float value, std::string& text) { FormatFloat(text, value); }
    static void ToText(int32_t value, std::string& text) { FormatInt(text, value); }
    static void ToText(bool value, std::string& text) { text = value ? "1" : "0"; }
    static void ToText(Engine::Vector2 const& value, std::string& text) { Vector2ToString(text, value); }
    static void ToText(Engine::TRect<int32_t> const& value, std::string& text) { text = RectToString(value); }
    static void ToText(std::string const& value, std::string& text) { text = value; }
    static void ToText(char const* value, std::string& text) { text = value ? value : ""; }
    static void ToText(CIntProperty const& value, std::string& text) { IntPropertyToString(text, value); }
    static void ToText(std::vector<int32_t> const& value, std::string& text) { text = save::FormatIntList(value); }
    static void ToText(std::deque<bool> const& value, std::string& text) { text = save::FormatFlagList(value); }

private:
    // The element's attributes while the writer is open, else null.
    std::vector<std::string> const* FindAttributes(std::string const& element) const;
    static void AppendAttribute(std::string& line, std::string const& name, std::string const& value);

    std::map<std::string, std::vector<std::string>> m_Schema;
    bool m_Open = false;
    std::string m_Path;
    int m_Scramble = 0;
    std::string m_Header;
    std::string m_Scratch;
    // The finished row lines per element name.
    std::map<std::string, std::vector<std::string>> m_Rows;
};

}
