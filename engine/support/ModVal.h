#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>

namespace Engine {

// Marked constants: a developer aid for tuning constants while the program runs.
// A constant written M(5) (or M1( to M9( ) in a source file that includes
// ModValMarker.h leaves a marker record in the program's data: a state byte
// (non-zero until registered), the address of its storage, "GAMEMODVAL", the
// source file, the per-file id, a comma and the line. ReparseModValues finds the
// records, reads the marked files again and stores each marked place's current
// literal in the record's storage, which the constant reads from then on.

// What a marked constant reads once a reparse has stored a value.
struct ModValStorage {
    uint8_t m_Reread = 0; // 1 once a value was read again
    int32_t m_Int = 0;
    double m_Double = 0.0;
    std::string m_String;
};

constexpr char ModValMarker[] = "GAMEMODVAL";
constexpr size_t ModValMarkerLength = 10;
constexpr size_t ModValTextCapacity = 512;

// The record in the program's data, packed: the storage pointer follows the
// state byte without padding.
struct __attribute__((packed)) ModValRecord {
    uint8_t m_State = 1;
    ModValStorage* m_Storage = nullptr;
    char m_Text[ModValTextCapacity] = {};
};

struct ModValEntry {
    ModValRecord* m_Record = nullptr;
    int32_t m_Line = 0;
};

struct ModValFile {
    bool m_Used = false;
    std::map<int32_t, ModValEntry> m_Entries; // by id
};

// The marked files by name; made on first use, destroyed at exit.
std::map<std::string, ModValFile>& GetModValRegistry();
// Names that integer constants may be written as; nothing adds any by itself.
extern std::map<std::string, int32_t> gModValNames;
// Seconds since 1970 of the newest marked file seen; 0 before the first reparse.
extern int64_t gModValCheckTime;

// Runs a reparse. True when a marked file was newer than the last check and no
// error stopped it. Errors and the "no changes" warning are shown in message boxes.
bool ReparseModValues();
// Registers the records found in the program's data.
void ScanMemoryForModVals();
// Registers every record in one range; true when it found one.
bool RegisterModValsInRange(uint8_t* start, size_t size);
// First use of a record: its file is marked used and its storage allocated.
ModValStorage* RegisterModVal(ModValRecord* record);
ModValStorage* AllocModValStorage(ModValRecord* record);

// The marker's text: file name, id and line ("c:\src\board.src12,345"). The
// text becomes the file name; either output may be null.
bool ParseModValSuffix(std::string& text, int32_t* id, int32_t* line);
// The literal parsers, given the text after the opening parenthesis.
bool ParseModValString(char const* text, std::string& value);
bool ParseModValInt(char const* text, int32_t& value);
bool ParseModValDouble(char const* text, double& value);

// Reads one marked source file and stores the values of its marked places that
// the file's entries name. False, with the message, at a parse error.
bool ReparseModValSource(std::string const& fileName, std::istream& source, ModValFile& file, std::string& error);

// What a marked constant evaluates to: its literal until a reparse stored another.
int32_t ModValue(ModValRecord* record, int32_t literal);
double ModValue(ModValRecord* record, double literal);
char const* ModValue(ModValRecord* record, char const* literal);

}
