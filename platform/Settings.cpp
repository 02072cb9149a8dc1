/*
 * Keeps typed values in one text file per key, with no cache: a read loads and parses the whole
 * file, and a write or erase loads it, changes the map and replaces the file. Key paths become
 * folders through KeyParts and KeyFolder. Escape and FormatValue produce what Unescape and
 * ParseLine take back, so the two sides have to change together. LoadKey decides whether a file
 * may be replaced: when it returns false, nothing is written.
 */
#include "platform/Settings.h"

#include "platform/AtomicFile.h"
#include "platform/DebugOutput.h"
#include "platform/HexDigit.h"
#include "platform/ShellFolders.h"
#include "platform/WindowText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {
    constexpr char FileName[] = "settings.txt";
    constexpr char HexDigits[] = "0123456789abcdef";

    // Keeps a value on one line and its name free of '=', since ParseLine splits at the first one.
    // A line feed becomes %0a, and a final carriage return is escaped too, so the parser's "\r\n"
    // handling cannot eat it. The name "#a=b" becomes "%23a%3db", while the text "a=b" stays as it
    // is.
    std::string Escape(std::string const& text, bool isName)
    {
        std::string out;
        for (char c : text) {
            auto byte = static_cast<unsigned char>(c);
            // A name starting with '#' would read back as a comment line.
            if (byte < 0x20 || byte >= 0x7F || c == '%' || (isName && (c == '=' || (c == '#' && out.empty())))) {
                out += '%';
                out += HexDigits[byte >> 4];
                out += HexDigits[byte & 15];
            } else {
                out += c;
            }
        }
        return out;
    }

    // Reverses Escape: "100%25" gives "100%". A '%' without two hex digits after it fails the
    // whole text, and out may then hold the part decoded so far.
    bool Unescape(std::string const& text, std::string& out)
    {
        out.clear();
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '%') {
                out += text[i];
                continue;
            }
            // Both digits must lie inside the text: in "%4" the index 0 + 2 equals the size 2, so
            // it is refused, while "%41" passes.
            if (i + 2 >= text.size())
                return false;
            int high = HexDigitValue(text[i + 1]);
            int low = HexDigitValue(text[i + 2]);
            if (high < 0 || low < 0)
                return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
        return true;
    }

    // Two digits make one byte, so "00ff10" gives 0, 255, 16. Empty text is a valid value of no
    // bytes.
    bool ParseHexBytes(std::string const& text, std::string& out)
    {
        if (text.size() % 2 != 0)
            return false;
        out.clear();
        for (size_t i = 0; i < text.size(); i += 2) {
            int high = HexDigitValue(text[i]);
            int low = HexDigitValue(text[i + 1]);
            if (high < 0 || low < 0)
                return false;
            out += static_cast<char>(high * 16 + low);
        }
        return true;
    }

    // A decimal integer that fits in 32 bits, signed or unsigned.
    bool ParseDword(std::string const& text, uint32_t& value)
    {
        size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
        // At most ten digits keep the sum at 9999999999 or below, far from overflowing 64 bits, so
        // the range test after the loop is enough. A lone "-" has no digits and is refused.
        if (start == text.size() || text.size() - start > 10)
            return false;
        uint64_t magnitude = 0;
        for (size_t i = start; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
        }
        if (start == 1 ? magnitude > 0x80000000ull : magnitude > 0xFFFFFFFFull)
            return false;
        // A negative number is stored as its 32-bit two's complement: "-1" gives 0xFFFFFFFF, the
        // same value as "4294967295".
        value = static_cast<uint32_t>(start == 1 ? 0 - magnitude : magnitude);
        return true;
    }

    // The type number has to be there and be unsigned, so both "hex:" and "hex-3:" are refused.
    bool ParseTypeNumber(std::string const& text, uint32_t& type)
    {
        return !text.empty() && text[0] != '-' && ParseDword(text, type);
    }

    // Splits at the first '=' and the first ':' after it, so later colons belong to the data:
    // "DemoJumpTime=sz:1:30" has the type "sz" and the text "1:30". On false, name and value may
    // be partly filled; the caller drops them.
    bool ParseLine(std::string const& line, std::string& name, SettingValue& value)
    {
        size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            return false;
        size_t colon = line.find(':', equals + 1);
        if (colon == std::string::npos || !Unescape(line.substr(0, equals), name))
            return false;
        std::string type = line.substr(equals + 1, colon - equals - 1);
        std::string data = line.substr(colon + 1);
        if (type == "sz") {
            value.m_Type = REG_SZ;
            return Unescape(data, value.m_Data);
        }
        if (type == "dword") {
            uint32_t number = 0;
            if (!ParseDword(data, number))
                return false;
            value.m_Type = REG_DWORD;
            value.m_Data.clear();
            // The bytes are built by shifting, lowest first, so the stored form does not depend on
            // the machine's byte order: 85 becomes 55 00 00 00 in hex.
            for (int i = 0; i < 4; ++i)
                value.m_Data += static_cast<char>((number >> (8 * i)) & 0xFF);
            return true;
        }
        return type.compare(0, 3, "hex") == 0 && ParseTypeNumber(type.substr(3), value.m_Type)
            && ParseHexBytes(data, value.m_Data);
    }

    // Writes the form ParseLine reads back to the same type and bytes. A REG_DWORD whose data is
    // not four bytes long cannot be written as a number, so it falls through to the hex form as
    // "hex4:" and keeps its odd length.
    std::string FormatValue(SettingValue const& value)
    {
        if (value.m_Type == REG_SZ)
            return "sz:" + Escape(value.m_Data, false);
        if (value.m_Type == REG_DWORD && value.m_Data.size() == 4) {
            uint32_t number = 0;
            for (int i = 0; i < 4; ++i)
                number |= static_cast<uint32_t>(static_cast<uint8_t>(value.m_Data[i])) << (8 * i);
            // The cast to signed makes 0xFFFFFFFF come out as "-1", which ParseDword turns back
            // into the same 32 bits.
            return "dword:" + std::to_string(static_cast<int32_t>(number));
        }
        std::string out = "hex" + std::to_string(value.m_Type) + ":";
        for (char c : value.m_Data) {
            auto byte = static_cast<unsigned char>(c);
            out += HexDigits[byte >> 4];
            out += HexDigits[byte & 15];
        }
        return out;
    }

    // The key's parts; empty when the path names no key.
    std::vector<std::string> KeyParts(std::string const& keyPath)
    {
        std::vector<std::string> parts;
        std::string part;
        // The loop runs one step past the end so that the last part is checked and stored like
        // those before a separator. An empty path, a doubled separator or a trailing one therefore
        // yields an empty part, and the whole path is refused.
        for (size_t i = 0; i <= keyPath.size(); ++i) {
            if (i == keyPath.size() || keyPath[i] == '\\' || keyPath[i] == '/') {
                if (!IsSafeFolderName(part))
                    return {};
                parts.push_back(part);
                part.clear();
            } else {
                part += keyPath[i];
            }
        }
        return parts;
    }

    // Builds the folder without creating it: with the config home "/home/u/.config", the key "A\B"
    // gives "/home/u/.config/A/B". The parts are split and checked as code page 1252 bytes and
    // only then turned into UTF-8 for the file system.
    std::string KeyFolder(std::string const& keyPath)
    {
        std::vector<std::string> parts = KeyParts(keyPath);
        std::string folder = GetConfigHome();
        if (parts.empty() || folder.empty())
            return {};
        for (std::string const& part : parts)
            folder += "/" + Cp1252ToUtf8(part);
        return folder;
    }

    // Tells the developer's console what went wrong with a settings file, each
    // text once a run: the settings are read value by value, and one damaged
    // file would otherwise fill the log.
    void Report(std::string const& text)
    {
        static std::mutex mutex;
        static std::set<std::string> reported;
        std::lock_guard<std::mutex> lock(mutex);
        if (reported.insert(text).second)
            OutputLogString(("Settings: " + text + "\n").c_str());
    }

    // The key's values. A file that cannot be read gives false and no values:
    // the game runs on its defaults, and the file, which may hold the user's
    // values, must not be written over. A damaged file is set aside and its
    // backup read, with the reason logged.
    bool LoadKey(std::string const& fileName, SettingValues& values)
    {
        values.clear();
        std::string reason;
        if (!CanReadFile(fileName, reason)) {
            Report(fileName + " cannot be read (" + reason + "); the defaults are used and the file is left as it is");
            return false;
        }
        // Noted before the load, because a damaged file is moved aside by it and could no longer
        // be told from one that was never there.
        bool mainPresent = access(fileName.c_str(), F_OK) == 0;
        bool firstLook = true;
        std::string damage;
        std::string contents;
        // The check may run more than once, for the file and then for its backup. Only the first
        // verdict on a file that was present goes into damage, so the report names the main file's
        // error and not the backup's.
        AtomicLoadSource source = LoadFileWithBackup(fileName, contents, [&](std::string const& bytes) {
            SettingValues parsed;
            std::string error;
            // Every file the game writes has at least its heading: an empty one
            // is a write that did not finish, not a key without values.
            bool good = ParseSettingsFile(bytes, parsed, &error);
            // The parser accepts blank contents as a key without values, so the missing heading
            // has to be caught here.
            if (good && bytes.find_first_not_of(" \t\r\n") == std::string::npos) {
                error = "empty";
                good = false;
            }
            if (firstLook && mainPresent && !good)
                damage = error;
            firstLook = false;
            return good;
        });
        if (!damage.empty())
            Report(fileName + " is damaged (" + damage + "); it is kept as " + DamagedFileName(fileName)
                + (source == AtomicLoadSource::Backup ? " and the backup is read" : " and the defaults are used"));
        // The check parsed into a map of its own, so the accepted contents are parsed again for
        // the caller. Empty contents give no values and the result is still true, which lets a
        // write start from an empty key.
        ParseSettingsFile(contents, values);
        return true;
    }

    // Replaces the key's file; a failure is logged with its reason.
    bool WriteKey(std::string const& fileName, SettingValues const& values)
    {
        if (WriteFileAtomically(fileName, FormatSettingsFile(values)))
            return true;
        Report(fileName + " cannot be written (" + std::strerror(errno) + "); the settings are not saved");
        return false;
    }
}

std::string SettingsFileName(std::string const& keyPath)
{
    std::string folder = KeyFolder(keyPath);
    return folder.empty() ? std::string() : folder + "/" + FileName;
}

// Reads line by line into a map, so when a name occurs twice the later line wins. The first bad
// line empties the map again and ends the parse, and the error gives its number with comments and
// blank lines counted.
bool ParseSettingsFile(std::string const& contents, SettingValues& values, std::string* error)
{
    values.clear();
    if (contents.size() > MaxSettingsFileSize) {
        if (error)
            *error = "larger than " + std::to_string(MaxSettingsFileSize) + " bytes";
        return false;
    }
    size_t start = 0;
    int lineNumber = 0;
    while (start < contents.size()) {
        ++lineNumber;
        size_t end = contents.find('\n', start);
        if (end == std::string::npos)
            end = contents.size();
        std::string line = contents.substr(start, end - start);
        start = end + 1;
        // A file edited on Windows ends its lines with "\r\n".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only a truly empty line is skipped; one holding just spaces goes on to ParseLine and
        // fails the file.
        if (line.empty() || line[0] == '#')
            continue;
        std::string name;
        SettingValue value;
        if (!ParseLine(line, name, value)) {
            if (error)
                *error = "line " + std::to_string(lineNumber) + " is not name=type:data";
            values.clear();
            return false;
        }
        values[name] = value;
    }
    return true;
}

// The map is ordered by name, so equal values always give the same text. Comments a user added to
// the file are not in the map and are gone after the next write.
std::string FormatSettingsFile(SettingValues const& values)
{
    std::string out = "# Floeward settings: one value a line, name=type:data\n";
    for (auto const& [name, value] : values)
        out += Escape(name, true) + "=" + FormatValue(value) + "\n";
    return out;
}

bool WriteSetting(std::string const& keyPath, std::string const& name, SettingValue const& value)
{
    std::string folder = KeyFolder(keyPath);
    // An empty name would be written as a line beginning with '=', which ParseLine refuses, and
    // the next load would take the whole file for damaged.
    if (folder.empty() || name.empty())
        return false;
    if (!MakePrivateFolders(folder)) {
        Report("the folder " + folder + " cannot be made (" + std::strerror(errno) + "); the settings are not saved");
        return false;
    }
    std::string fileName = folder + "/" + FileName;
    SettingValues values;
    // The other values are loaded first because the write replaces the whole file. Stopping on
    // false keeps a file that cannot be read from being replaced by one with a single value.
    if (!LoadKey(fileName, values))
        return false;
    values[name] = value;
    return WriteKey(fileName, values);
}

// On false, value keeps what the caller put there, so a default set beforehand survives.
bool ReadSetting(std::string const& keyPath, std::string const& name, SettingValue& value)
{
    std::string fileName = SettingsFileName(keyPath);
    SettingValues values;
    if (fileName.empty() || !LoadKey(fileName, values))
        return false;
    auto found = values.find(name);
    if (found == values.end())
        return false;
    value = found->second;
    return true;
}

// The file is written only when a value was really removed, so erasing an unknown name neither
// creates a file nor replaces the backup.
void EraseSetting(std::string const& keyPath, std::string const& name)
{
    std::string fileName = SettingsFileName(keyPath);
    SettingValues values;
    if (!fileName.empty() && LoadKey(fileName, values) && values.erase(name) != 0)
        WriteKey(fileName, values);
}

}
