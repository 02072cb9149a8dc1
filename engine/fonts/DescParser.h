#pragma once

#include "engine/fonts/DataElement.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Reads a font description: a text of commands ended by semicolons, each split
// into a tree of tokens and lists, with a table of named definitions and the
// conversions a command needs. It knows no command itself: the deriving class
// executes them in HandleCommand.
//
// Syntax: blanks, tabs, line breaks and commas separate tokens; "(" and ")"
// make lists; quoted strings may hold anything; "#" first on a line starts a
// comment; a backslash makes the next character ordinary. A token starting with
// a digit, "-", "+" or a quote is an immediate value, any other is a name,
// looked up without regard to case.
class DescParser {
public:
    DescParser() = default;
    DescParser(DescParser const&) = delete;
    DescParser& operator=(DescParser const&) = delete;

    // Reports an error of the language or of a command; the default keeps the
    // text in m_Error. Returns false, so that error paths can return it.
    virtual bool Error(std::string const& text);
    // The definition stored under the upper-cased name, or null; the table keeps it.
    virtual DataElement* Dereference(std::string const& name);
    // Executes one command: the command word first, then its parameters as written.
    virtual bool HandleCommand(ListDataElement const& params) = 0;
    virtual ~DescParser() = default;

    // Reads and executes the whole file; false when it cannot be opened or a
    // command failed (the commands before it keep their effects).
    bool LoadDescriptor(std::string const& fileName);
    bool ParseDescriptorLine(std::string const& text);
    // Splits text from *position (0 when null) into the list; with expectListEnd
    // it stops after the ")" that closes the list.
    bool ParseToList(std::string const& text, ListDataElement* list, bool expectListEnd, int* position);
    // Resolves the source into values: quoted tokens unquoted, names replaced by
    // copies of their definitions, lists resolved in turn.
    bool GetValues(ListDataElement const& source, ListDataElement* values);

    static std::string Unquote(std::string const& text);
    static bool IsImmediate(std::string const& text);
    static std::string DataElementToString(DataElement const* element);

    // A single element as text: its definition's text, or its own, unquoted.
    bool DataToString(DataElement const* element, std::string* text);
    // A list resolved, or a copy of the list a name defines.
    bool DataToList(DataElement const* element, ListDataElement* list);
    bool DataToStringVector(DataElement const* element, std::vector<std::string>* strings);
    bool DataToIntVector(DataElement const* element, std::vector<int>* ints);
    bool DataToDoubleVector(DataElement const* element, std::vector<double>* doubles);

    std::string m_Error;
    int m_CurrentLineNum = 0;
    std::string m_CurrentLine;
    std::map<std::string, std::unique_ptr<DataElement>> m_DefineMap;

protected:
    // Stores a definition under the upper-cased name, replacing an old one; false
    // (with an error) when the definitions would grow past their budget.
    bool StoreDefinition(std::string const& name, std::unique_ptr<DataElement> value);

private:
    bool ParseToListAt(std::string const& text, ListDataElement* list, bool expectListEnd, size_t* position, int depth);
    bool GetValuesAt(ListDataElement const& source, ListDataElement* values, int depth, size_t* count);

    // Elements held by all definitions together.
    size_t m_DefinedElements = 0;
};

}
