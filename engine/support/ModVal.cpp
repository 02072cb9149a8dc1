/*
 * Lets marked constants take new values from their source files while the program runs. ModValue
 * registers a record on its first use, which gives it a storage and marks its file as used.
 * ReparseModValues finds the records in memory once, then reads each used file again and matches
 * its marked places to the records by line and order. New values go into the storages, where later
 * ModValue calls pick them up. The registry and the check time are shared and taken without a lock
 * here.
 */
#include "engine/support/ModVal.h"

#include "engine/support/PathHelpers.h"
#include "engine/support/StringHelpers.h"
#include "platform/CrashHandler.h"
#include "platform/LoadedImages.h"
#include "platform/MessageBox.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <list>
#include <vector>

namespace Engine {

std::map<std::string, int32_t> gModValNames;
int64_t gModValCheckTime = 0;

namespace {

    constexpr size_t MaxSourceLine = 8191;
    // The record starts this many bytes before its marker.
    constexpr size_t RecordHeadSize = 1 + sizeof(ModValStorage*);

    bool IsLetter(char c)
    {
        // The cast matters: isalpha is undefined for a negative char, which bytes above 127 can
        // be.
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
    }

    bool IsDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    // Reads the next line, cut at MaxSourceLine characters; false at the end.
    bool NextLine(std::istream& source, std::string& line)
    {
        if (!std::getline(source, line))
            return false;
        // A carriage return left at the end would hide a trailing backslash from the continuation
        // checks.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > MaxSourceLine)
            line.resize(MaxSourceLine);
        return true;
    }

    // The marked place at the '(' at index i: M( or M1( to M9( after a non-letter.
    bool IsMarkedPlace(std::string const& line, size_t i)
    {
        // In "x = M(5)" the '(' is at 5, the M at 4 and a blank at 3, so it counts. "SUM(5)" does
        // not, because a letter stands before the M. An M in the first column does not count
        // either, since one character must precede it.
        if (i >= 2 && line[i - 1] == 'M' && !IsLetter(line[i - 2]))
            return true;
        return i >= 3 && line[i - 1] >= '1' && line[i - 1] <= '9' && line[i - 2] == 'M' && !IsLetter(line[i - 3]);
    }

}

std::map<std::string, ModValFile>& GetModValRegistry()
{
    static std::map<std::string, ModValFile> registry;
    return registry;
}

bool ParseModValSuffix(std::string& text, int32_t* id, int32_t* line)
{
    if (text.empty())
        return false;
    size_t stop = text.size() - 1;
    bool comma = false;
    while (stop > 0 && (IsDigit(text[stop]) || (text[stop] == ',' && !comma))) {
        comma = comma || text[stop] == ',';
        --stop;
    }
    // Nothing numeric at the end, or nothing left over for a file name. The text is changed only
    // on success.
    if (stop == text.size() - 1 || stop == 0)
        return false;
    int first = 0;
    int second = 0;
    if (std::sscanf(text.c_str() + stop + 1, "%d,%d", &first, &second) != 2)
        return false;
    text.resize(stop + 1);
    if (id)
        *id = first;
    if (line)
        *line = second;
    return true;
}

bool ParseModValString(char const* text, std::string& value)
{
    value.clear();
    if (*text != '"')
        return false;
    for (++text; *text != '"'; ++text) {
        if (!*text)
            return false;
        if (*text != '\\') {
            value += *text;
            continue;
        }
        // A backslash at the very end brings up the terminating null here, which falls to the
        // default case, so the loop never runs past the text.
        switch (*++text) {
        case '"': value += '"'; break;
        case '\\': value += '\\'; break;
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        default: value.clear(); return false;
        }
    }
    // What follows the closing quote (after white space) is not checked.
    return true;
}

bool ParseModValInt(char const* text, int32_t& value)
{
    value = 0;
    // A name is looked up whole and accepted without a check of what follows it, unlike a number,
    // which must be followed directly by ')'.
    if (IsLetter(*text) || *text == '_') {
        std::string name;
        while (IsLetter(*text) || IsDigit(*text) || *text == '_')
            name += *text++;
        auto found = gModValNames.find(name);
        if (found == gModValNames.end())
            return false;
        value = found->second;
        return true;
    }
    // Hexadecimal only without a sign: "-0x10" is no number.
    uint32_t number = 0;
    int base = 10;
    bool negative = *text == '-';
    if (negative) {
        ++text;
    } else if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    char const* digits = text;
    for (;; ++text) {
        int digit = base == 16 ? HexDigitValue(*text) : (IsDigit(*text) ? *text - '0' : -1);
        if (digit < 0)
            break;
        // Unsigned arithmetic wraps without undefined behaviour, so "0xFFFFFFFF)" becomes -1 and
        // digits too many for 32 bits keep only the low bits.
        number = number * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    }
    // "12.5)" stops at the point and fails here, which lets the caller go on to try it as a
    // double.
    if (text == digits || *text != ')')
        return false;
    value = static_cast<int32_t>(negative ? 0u - number : number);
    return true;
}

// Reads sign, digits, fraction and an optional 'f': "-2.5f)" gives 2, then 2 + 5 * 0.1, then -2.5.
// There is no exponent form, so "1e5)" stops at the 'e' and fails.
bool ParseModValDouble(char const* text, double& value)
{
    value = 0.0;
    bool negative = *text == '-';
    if (negative)
        ++text;
    double number = 0.0;
    while (IsDigit(*text))
        number = number * 10.0 + (*text++ - '0');
    if (*text == '.') {
        double weight = 1.0;
        for (++text; IsDigit(*text); ++text) {
            weight /= 10.0;
            number += (*text - '0') * weight;
        }
    }
    if (*text == 'f')
        ++text;
    if (*text != ')')
        return false;
    value = negative ? -number : number;
    return true;
}

ModValStorage* AllocModValStorage(ModValRecord* record)
{
    // Storages live until exit; the records, in the program's writable data,
    // only point at them (unaligned, so they hold no owning reference).
    static std::list<ModValStorage> storages;
    ModValStorage* storage = &storages.emplace_back();
    // A zero state tells ModValue and the reparse to use m_Storage directly from now on.
    record->m_State = 0;
    record->m_Storage = storage;
    return storage;
}

ModValStorage* RegisterModVal(ModValRecord* record)
{
    std::string name(record->m_Text + ModValMarkerLength);
    if (ParseModValSuffix(name, nullptr, nullptr))
        GetModValRegistry()[name].m_Used = true;
    // The storage is made even when the suffix cannot be read, so callers always get one.
    return AllocModValStorage(record);
}

bool RegisterModValsInRange(uint8_t* start, size_t size)
{
    bool found = false;
    for (plat::MarkedText const& hit : plat::FindMarkedTexts(plat::MemoryRange{ start, size }, ModValMarker)) {
        std::string name = hit.m_Text;
        int32_t id = 0;
        int32_t line = 0;
        // A marker too near the start of the range has no room for the record's head before it.
        // Marker text without an id and line, such as the bare marker string, is skipped too.
        if (static_cast<size_t>(hit.m_Marker - start) < RecordHeadSize || !ParseModValSuffix(name, &id, &line))
            continue;
        auto* record = reinterpret_cast<ModValRecord*>(hit.m_Marker - RecordHeadSize);
        // Creating the file's entry here leaves m_Used alone; only RegisterModVal sets it.
        GetModValRegistry()[name].m_Entries[id] = ModValEntry{ record, line };
        found = true;
    }
    return found;
}

void ScanMemoryForModVals()
{
    // Stops at the first segment in which a record was found.
    for (plat::MemoryRange const& range : plat::GetWritableImageSegments())
        if (RegisterModValsInRange(range.m_Start, range.m_Size))
            break;
}

// Scans the source character by character so that marks inside strings and comments are passed
// over. The entries are walked forward only, in id order, which relies on line numbers not falling
// as ids rise. Two marks on one line are told apart by order alone: the first takes the lower id.
// On an error, values stored from earlier places stay.
bool ReparseModValSource(std::string const& fileName, std::istream& source, ModValFile& file, std::string& error)
{
    auto next = file.m_Entries.begin();
    std::string line;
    int lineNumber = 0;
    bool inString = false;
    bool inCComment = false;
    while (NextLine(source, line)) {
        ++lineNumber;
        bool lineComment = false;
        for (size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            char following = i + 1 < line.size() ? line[i + 1] : 0;
            if (inString) {
                // Skips the escaped character, so \" does not end the string.
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
            } else if (inCComment) {
                if (c == '*' && following == '/') {
                    inCComment = false;
                    ++i;
                }
            } else if (c == '"') {
                inString = true;
            } else if (c == '/' && following == '/') {
                lineComment = true;
                break;
            } else if (c == '/' && following == '*') {
                inCComment = true;
                ++i;
            } else if (c == '(' && IsMarkedPlace(line, i)) {
                while (next != file.m_Entries.end() && next->second.m_Line < lineNumber)
                    ++next;
                // A marked place without a record for its line, for example in code left out by
                // the preprocessor, is passed over.
                if (next == file.m_Entries.end() || next->second.m_Line != lineNumber)
                    continue;
                ModValRecord* record = next->second.m_Record;
                ++next;
                char const* literal = line.c_str() + i + 1;
                std::string text;
                int32_t integer = 0;
                double real = 0.0;
                // The order matters: the double parser also accepts whole numbers such as "5)", so
                // the integer parser has to come first.
                bool isString = ParseModValString(literal, text);
                bool isInt = !isString && ParseModValInt(literal, integer);
                bool isDouble = !isString && !isInt && ParseModValDouble(literal, real);
                if (!isString && !isInt && !isDouble) {
                    error = FormatString("ERROR in %s on line %d.  Parsing Error.", fileName.c_str(), lineNumber);
                    return false;
                }
                // The constant may not have been evaluated yet; its record then gets its storage
                // here and already holds the new value at first use.
                ModValStorage* storage = record->m_State ? RegisterModVal(record) : record->m_Storage;
                storage->m_Int = isInt ? integer : 0;
                storage->m_Double = isDouble ? real : 0.0;
                storage->m_String = isString ? text : std::string();
                storage->m_Reread = 1;
            }
        }
        // A string may go on over the next line only after a backslash.
        bool continued = !line.empty() && line.back() == '\\';
        if (inString && !continued) {
            error = FormatString("ERROR in %s on line %d: Error parsing quotes", fileName.c_str(), lineNumber);
            return false;
        }
        // A line comment that ends with a backslash goes on over the next line.
        while (lineComment && continued) {
            if (!NextLine(source, line)) {
                error = FormatString("ERROR in %s on line %d: Error parsing c++ comment", fileName.c_str(), lineNumber);
                return false;
            }
            // Swallowed lines still count, or later places would no longer match the lines in
            // their records.
            ++lineNumber;
            continued = !line.empty() && line.back() == '\\';
        }
    }
    // Reached with an open string only when the last line ended in a backslash.
    if (inString) {
        error = FormatString("ERROR in %s on line %d: Error parsing quotes", fileName.c_str(), lineNumber);
        return false;
    }
    if (inCComment) {
        error = FormatString("ERROR in %s on line %d: Error parsing c comment", fileName.c_str(), lineNumber);
        return false;
    }
    return true;
}

bool ReparseModValues()
{
    if (gModValCheckTime == 0) {
        // The program file's own date is the first baseline, so a source saved after the program
        // was built counts as changed. The scan runs along with it and is not repeated once the
        // time is set.
        gModValCheckTime = static_cast<int64_t>(GetFileDate(plat::GetProgramPath()));
        ScanMemoryForModVals();
    }
    bool changed = false;
    std::string parsed;
    for (auto& [name, file] : GetModValRegistry()) {
        // Files whose constants have not been evaluated yet are neither opened nor reported.
        if (!file.m_Used)
            continue;
        auto time = static_cast<int64_t>(GetFileDate(name));
        // The date only decides the result and the warning; each used file is parsed whether it
        // changed or not. Raising the time inside the loop does no harm to later files, as changed
        // is already set.
        if (time > gModValCheckTime) {
            changed = true;
            gModValCheckTime = time;
        }
        parsed += (parsed.empty() ? "" : "\r\n  ") + name;
        std::ifstream source(name);
        if (!source) {
            plat::ShowMessageBox(nullptr, "ERROR: Unable to open " + name + " for reparsing.", "MODVAL ERROR!",
                plat::MB_OK | plat::MB_ICONERROR);
            return false;
        }
        std::string error;
        if (!ReparseModValSource(name, source, file, error)) {
            plat::ShowMessageBox(nullptr, error, "MODVAL ERROR", plat::MB_OK | plat::MB_ICONERROR);
            return false;
        }
    }
    if (!changed) {
        plat::ShowMessageBox(nullptr,
            "WARNING: No file changes detected.  Files parsed: \r\n  " + (parsed.empty() ? "none" : parsed),
            "MODVAL WARNING!", plat::MB_OK | plat::MB_ICONWARNING);
        return false;
    }
    return true;
}

// The first call finds a non-zero state and registers the record; later calls just follow the
// pointer. The literal is returned until a reparse has set m_Reread.
int32_t ModValue(ModValRecord* record, int32_t literal)
{
    ModValStorage* storage = record->m_State ? RegisterModVal(record) : record->m_Storage;
    return storage->m_Reread ? storage->m_Int : literal;
}

double ModValue(ModValRecord* record, double literal)
{
    ModValStorage* storage = record->m_State ? RegisterModVal(record) : record->m_Storage;
    return storage->m_Reread ? storage->m_Double : literal;
}

char const* ModValue(ModValRecord* record, char const* literal)
{
    ModValStorage* storage = record->m_State ? RegisterModVal(record) : record->m_Storage;
    // After a reparse the pointer leads into the storage's string, so it should not be kept across
    // another reparse, which assigns that string anew.
    return storage->m_Reread ? storage->m_String.c_str() : literal;
}

}
