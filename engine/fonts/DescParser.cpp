/*
 * Turns a description's text into commands in two passes and resolves their parameters.
 * LoadDescriptor cuts the file at semicolons outside quotes and hands each piece to
 * ParseDescriptorLine, which builds a token tree with ParseToList and passes it to HandleCommand.
 * The conversions at the end serve the commands: they unquote tokens and look names up in
 * m_DefineMap, which StoreDefinition fills. Definitions outlive both the command and the file, so
 * later commands can refer to them. Failure travels up as false, and the first failed command ends
 * the load.
 */
#include "engine/fonts/DescParser.h"

#include "engine/fonts/StringToNumber.h"
#include "engine/support/StringHelpers.h"
#include "engine/support/pak/PakInterface.h"

namespace Engine {

namespace {

    // Real descriptions nest lists two or three deep and hold a few thousand
    // elements in their largest list; these bounds keep a damaged or hostile file
    // from exhausting the stack or the memory.
    constexpr int kMaxListDepth = 32;
    // Counted over one whole GetValues call, with nested lists and the contents of copied
    // definitions included.
    constexpr size_t kMaxListElements = 1 << 16;
    constexpr size_t kMaxDefinedElements = 1 << 18;

    bool IsQuote(char c)
    {
        return c == '\'' || c == '"';
    }

    std::string DereferenceError(std::string const& name)
    {
        return "Unable to Dereference \"" + name + "\"";
    }

}

// Error paths return this result directly, so an override that returned true would make a failed
// step pass as a success.
bool DescParser::Error(std::string const& text)
{
    m_Error = text;
    return false;
}

DataElement* DescParser::Dereference(std::string const& name)
{
    auto it = m_DefineMap.find(StringToUpper(name));
    return it == m_DefineMap.end() ? nullptr : it->second.get();
}

// Both the key and the lookup in Dereference are upper-cased, and the two must stay alike for
// names to be found. The value must not be null, since it is counted first.
bool DescParser::StoreDefinition(std::string const& name, std::unique_ptr<DataElement> value)
{
    std::string key = StringToUpper(name);
    size_t added = DataElementCount(*value);
    auto it = m_DefineMap.find(key);
    size_t replaced = it == m_DefineMap.end() ? 0 : DataElementCount(*it->second);
    // Checks the total as it would be after the replacement: with 100 elements stored, swapping a
    // definition of 10 for one of 25 gives 115. When the budget is exceeded the old definition and
    // the total stay as they were.
    if (m_DefinedElements - replaced + added > kMaxDefinedElements)
        return Error("List Too Long");
    m_DefinedElements = m_DefinedElements - replaced + added;
    m_DefineMap[key] = std::move(value);
    return true;
}

bool DescParser::LoadDescriptor(std::string const& fileName)
{
    m_Error.clear();
    m_CurrentLineNum = 0;
    PakFileHandle* file = PakFileOpen(fileName.c_str(), "r");
    // No error text is set here, so a file that cannot be opened leaves m_Error empty.
    if (!file)
        return false;

    int lineCount = 0;
    bool inSingleQuotes = false;
    bool inDoubleQuotes = false;
    bool escaped = false;
    bool atLineStart = true;
    bool inComment = false;
    bool failed = false;

    auto append = [&](char c) {
        if (m_CurrentLine.empty())
            m_CurrentLineNum = lineCount + 1;
        m_CurrentLine += c;
    };
    // Runs the command collected so far; the first that fails stops the file.
    auto endCommand = [&]() {
        // An empty command, as between two semicolons, is skipped without reaching the parser.
        if (!m_CurrentLine.empty() && !ParseDescriptorLine(m_CurrentLine)) {
            failed = true;
            return;
        }
        m_CurrentLine.clear();
        inSingleQuotes = inDoubleQuotes = escaped = false;
        // A new command may follow on the same line, so blanks before it are dropped and a "#"
        // there starts a comment too.
        atLineStart = true;
    };

    m_CurrentLine.clear();
    for (int byte = PakFileGetChar(file); byte != -1 && !failed; byte = PakFileGetChar(file)) {
        char c = static_cast<char>(byte);
        // Dropping carriage returns makes files with either kind of line ending read alike.
        if (c == '\r')
            continue;
        // Quotes and semicolons inside a comment are discarded here, before they can affect the
        // command being collected.
        if (inComment) {
            if (c == '\n') {
                inComment = false;
                atLineStart = true;
                ++lineCount;
            }
            continue;
        }
        if (atLineStart) {
            if (c == ' ' || c == '\t' || c == '\n') {
                if (c == '\n')
                    ++lineCount;
                continue;
            }
            atLineStart = false;
            if (c == '#') {
                inComment = true;
                continue;
            }
        }
        bool inQuotes = inSingleQuotes || inDoubleQuotes;
        if (escaped) {
            // The held backslash and the byte it protects both stay in the text.
            escaped = false;
            append('\\');
            append(c);
        } else if (inQuotes && c == '\\') {
            // The backslash is held back so that a quote after it does not end the string in this
            // pass. Both characters then go into the command text, because ParseToListAt does the
            // actual unescaping.
            escaped = true;
        } else if (!inQuotes && c == ';') {
            endCommand();
        } else {
            if (c == '\'' && !inDoubleQuotes)
                inSingleQuotes = !inSingleQuotes;
            else if (c == '"' && !inSingleQuotes)
                inDoubleQuotes = !inDoubleQuotes;
            // Line breaks inside a command are kept, since ParseToListAt needs them to separate
            // tokens.
            append(c);
        }
        if (c == '\n') {
            ++lineCount;
            atLineStart = true;
        }
    }
    // The last command may lack its semicolon, and a quote left open until the end of the file is
    // reported by the parser here.
    if (!failed)
        endCommand();

    PakFileClose(file);
    m_CurrentLine.clear();
    // Reset after success and failure alike, so an Error override that wants the line number has
    // to read it during the call.
    m_CurrentLineNum = 0;
    return !failed;
}

bool DescParser::ParseDescriptorLine(std::string const& text)
{
    ListDataElement params;
    if (!ParseToList(text, &params, false, nullptr))
        return false;
    // Text made only of separators holds no command and counts as success.
    if (params.m_Values.empty())
        return true;
    if (params.m_Values.front()->m_IsList)
        return Error("Missing Command");
    return HandleCommand(params);
}

bool DescParser::ParseToList(std::string const& text, ListDataElement* list, bool expectListEnd, int* position)
{
    size_t at = position ? static_cast<size_t>(*position) : 0;
    // The outermost list is level 1, the same numbering GetValuesAt uses, so both apply
    // kMaxListDepth alike.
    bool result = ParseToListAt(text, list, expectListEnd, &at, 1);
    if (position)
        *position = static_cast<int>(at);
    return result;
}

// Recursive descent over the text: each "(" starts a call that fills the nested list and returns
// after its ")". All levels advance the same position, so the caller resumes right behind the
// nested list. On failure the list keeps what was read so far.
bool DescParser::ParseToListAt(
    std::string const& text, ListDataElement* list, bool expectListEnd, size_t* position, int depth)
{
    // The token being built, or null between tokens. The list owns it, and the pointer survives
    // growth of the vector because the element itself lives on the heap.
    SingleDataElement* token = nullptr;
    bool inSingleQuotes = false;
    bool inDoubleQuotes = false;
    auto appendToToken = [&](char c) {
        if (!token) {
            auto element = std::make_unique<SingleDataElement>();
            token = element.get();
            list->m_Values.push_back(std::move(element));
        }
        token->m_Value += c;
    };

    size_t& i = *position;
    while (i < text.size()) {
        char c = text[i++];
        // Handled before quotes, brackets and separators, so the next character joins the token
        // whatever it is, and the backslash itself is dropped.
        if (c == '\\') {
            if (i < text.size())
                appendToToken(text[i++]);
            continue;
        }
        if (c == '\'' && !inDoubleQuotes) {
            inSingleQuotes = !inSingleQuotes;
            // Quotes stay in the token, because GetValuesAt tells a string from a name by its
            // first character.
            appendToToken(c);
            continue;
        }
        if (c == '"' && !inSingleQuotes) {
            inDoubleQuotes = !inDoubleQuotes;
            appendToToken(c);
            continue;
        }
        if (inSingleQuotes || inDoubleQuotes) {
            appendToToken(c);
            continue;
        }
        if (c == ')') {
            if (expectListEnd)
                return true;
            return Error("Unexpected List End");
        }
        if (c == '(') {
            // A list must be separated from the token before it: "a (b)" is read as two elements,
            // while "a(b)" is an error.
            if (token)
                return Error("Unexpected List Start");
            if (depth >= kMaxListDepth)
                return Error("List Nested Too Deep");
            auto nested = std::make_unique<ListDataElement>();
            ListDataElement* nestedList = nested.get();
            list->m_Values.push_back(std::move(nested));
            if (!ParseToListAt(text, nestedList, true, position, depth + 1))
                return false;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == ',') {
            // Only ends the current token, so repeated separators or commas create no empty
            // elements.
            token = nullptr;
            continue;
        }
        appendToToken(c);
    }
    if (inSingleQuotes)
        return Error("Unterminated Single Quotes");
    if (inDoubleQuotes)
        return Error("Unterminated Double Quotes");
    if (expectListEnd)
        return Error("Unterminated List");
    return true;
}

bool DescParser::GetValues(ListDataElement const& source, ListDataElement* values)
{
    size_t count = 0;
    return GetValuesAt(source, values, 1, &count);
}

// Walks the source and appends to values, which the caller passes in empty if it wants only the
// result. The one count is shared by all levels, so many small lists are bounded just like a large
// one. After a failure values holds the part resolved so far.
bool DescParser::GetValuesAt(ListDataElement const& source, ListDataElement* values, int depth, size_t* count)
{
    for (auto const& element : source.m_Values) {
        if (++*count > kMaxListElements)
            return Error("List Too Long");
        if (element->m_IsList) {
            if (depth >= kMaxListDepth)
                return Error("List Nested Too Deep");
            auto list = std::make_unique<ListDataElement>();
            ListDataElement* resolved = list.get();
            values->m_Values.push_back(std::move(list));
            if (!GetValuesAt(static_cast<ListDataElement const&>(*element), resolved, depth + 1, count))
                return false;
            continue;
        }
        std::string const& text = static_cast<SingleDataElement const&>(*element).m_Value;
        if (!text.empty() && IsQuote(text[0])) {
            values->m_Values.push_back(std::make_unique<SingleDataElement>(Unquote(text)));
        } else if (IsImmediate(text)) {
            values->m_Values.push_back(element->Duplicate());
        } else {
            // The definition is inserted as stored and its own tokens are not resolved again, so a
            // definition that mentions its own name cannot cause endless recursion.
            DataElement* definition = Dereference(text);
            if (!definition)
                return Error(DereferenceError(text));
            // Measured before copying: at level 30 a definition of depth 2 still fits the limit of
            // 32, one of depth 3 does not.
            if (depth + DataElementDepth(*definition) > kMaxListDepth)
                return Error("List Nested Too Deep");
            *count += DataElementCount(*definition) - 1;
            // The name was already counted as one element, so a definition of 5 elements adds 4
            // more. Checking before Duplicate avoids building a copy that is too large.
            if (*count > kMaxListElements)
                return Error("List Too Long");
            values->m_Values.push_back(definition->Duplicate());
        }
    }
    return true;
}

// Only the kind of quote that opens the text is treated as a quote, the other kind is ordinary
// text. A doubled quote inside gives one: "a""b" becomes a"b.
std::string DescParser::Unquote(std::string const& text)
{
    if (text.empty() || !IsQuote(text[0]))
        return text;
    char quote = text[0];
    std::string result;
    bool quotePending = false;
    for (char c : text) {
        if (c != quote) {
            result += c;
            quotePending = false;
        } else {
            // Of every run of quote characters, all but one are kept.
            if (quotePending)
                result += c;
            quotePending = true;
        }
    }
    return result;
}

// The first character alone decides, so "-x" is immediate, while ".5" is taken for a name and
// needs a definition.
bool DescParser::IsImmediate(std::string const& text)
{
    if (text.empty())
        return false;
    char c = text[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || IsQuote(c);
}

// Writes tokens with their quotes and without looking names up, so a nested list comes out as (a,
// (b, c)).
std::string DescParser::DataElementToString(DataElement const* element)
{
    if (!element->m_IsList)
        return static_cast<SingleDataElement const*>(element)->m_Value;
    std::string text = "(";
    bool first = true;
    for (auto const& value : static_cast<ListDataElement const*>(element)->m_Values) {
        if (!first)
            text += ", ";
        text += DataElementToString(value.get());
        first = false;
    }
    return text + ")";
}

// A name without a definition is no error here: its own text is the result. Lists, given directly
// or through a name, return false without calling Error.
bool DescParser::DataToString(DataElement const* element, std::string* text)
{
    text->clear();
    if (element->m_IsList)
        return false;
    std::string const& value = static_cast<SingleDataElement const*>(element)->m_Value;
    DataElement* definition = Dereference(value);
    if (definition && definition->m_IsList)
        return false;
    *text = Unquote(definition ? static_cast<SingleDataElement*>(definition)->m_Value : value);
    return true;
}

// A literal list is appended to the target by GetValues, while a list found through a name
// replaces what the target held.
bool DescParser::DataToList(DataElement const* element, ListDataElement* list)
{
    if (element->m_IsList)
        return GetValues(static_cast<ListDataElement const&>(*element), list);
    DataElement* definition = Dereference(static_cast<SingleDataElement const*>(element)->m_Value);
    if (!definition || !definition->m_IsList)
        return false;
    *list = static_cast<ListDataElement const&>(*definition);
    return true;
}

bool DescParser::DataToStringVector(DataElement const* element, std::vector<std::string>* strings)
{
    strings->clear();
    ListDataElement resolved;
    // Points at either the list resolved here or the stored definition, which saves copying the
    // definition just to read it.
    ListDataElement const* items = &resolved;
    if (!element->m_IsList) {
        std::string const& name = static_cast<SingleDataElement const*>(element)->m_Value;
        DataElement* definition = Dereference(name);
        if (!definition)
            return Error(DereferenceError(name));
        if (!definition->m_IsList)
            return false;
        items = static_cast<ListDataElement const*>(definition);
    } else if (!GetValues(static_cast<ListDataElement const&>(*element), &resolved)) {
        return false;
    }
    for (auto const& item : items->m_Values) {
        if (item->m_IsList) {
            // A nested list cannot become a string, and the strings gathered before it are dropped
            // so that no partial result remains.
            strings->clear();
            return false;
        }
        strings->push_back(static_cast<SingleDataElement const&>(*item).m_Value);
    }
    return true;
}

// Stops at the first text StringToInt rejects, and the numbers converted before it stay in ints,
// so the vector is meaningful only after true.
bool DescParser::DataToIntVector(DataElement const* element, std::vector<int>* ints)
{
    ints->clear();
    std::vector<std::string> strings;
    if (!DataToStringVector(element, &strings))
        return false;
    for (std::string const& text : strings) {
        int value = 0;
        if (!StringToInt(text, &value))
            return false;
        ints->push_back(value);
    }
    return true;
}

// Follows DataToIntVector, including the partial result left behind on failure.
bool DescParser::DataToDoubleVector(DataElement const* element, std::vector<double>* doubles)
{
    doubles->clear();
    std::vector<std::string> strings;
    if (!DataToStringVector(element, &strings))
        return false;
    for (std::string const& text : strings) {
        double value = 0.0;
        if (!StringToDouble(text, &value))
            return false;
        doubles->push_back(value);
    }
    return true;
}

}
