#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "game/core/text/FileWatcher.h"

namespace kelvo {

// Every text the player reads that is not drawn into an image: numbered texts
// from "properties/strings.xml" (UTF-8 in the file, the game's 8-bit code page in
// memory). Data files and scripts refer to a text as "$" and its number.
//
// The file: any root element; its children "string" with an attribute "id" and
// text content, kept exactly (white space included). An element without an id or
// whose first child is not text is skipped; a later id replaces an earlier one.
class CStringTable {
public:
    // The table, built from "properties/strings.xml" (relative to the current
    // folder) on first use, never destroyed.
    static CStringTable& Instance();

    // Loads the file; a file that cannot be read leaves the table empty.
    explicit CStringTable(std::string const& fileName);
    CStringTable(CStringTable const&) = delete;
    CStringTable& operator=(CStringTable const&) = delete;

    // False, keeping the texts, when the file cannot be parsed or has no root;
    // otherwise the texts are replaced by the file's.
    bool Load(std::string const& fileName);

    // The text, or for an unknown id "String \"$<id>\" has not found!".
    std::string GetString(int32_t id) const;
    // The text, or null for an unknown id.
    std::string const* FindString(int32_t id) const;
    std::string ExpandReferences(std::string const& text) const;

private:
    std::unordered_map<int32_t, std::string> m_Texts = std::unordered_map<int32_t, std::string>(100);
    std::string m_FileName;
    // Records the file's state when it has loaded; nothing reloads the table.
    CFileWatcher m_Watcher{ false };
};

// Expands the references of text in one pass: "$" and digits is the text with
// that id (nothing for an unknown id; the reference ends at the first non-digit,
// which is kept); "$$" is one "$"; a "$" before a non-digit or at the end is
// id 0. Expanded texts are not expanded again.
std::string ExpandStringReferences(std::string const& text, CStringTable const& table);

// The product name, string 254, used for the window title and the folders the
// game writes to. Without that string the built-in name stands in, so that no
// folder is ever named after the miss text.
std::string GetProductName();

constexpr int32_t kProductNameStringId = 254;
// The digit-group separator of displayed numbers.
constexpr int32_t kDigitSeparatorStringId = 396;

}
