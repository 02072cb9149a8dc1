#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvo {

// Before the game uses its property files it compares each one with the checksum
// recorded in the signature file "xml.sig" (section "crc", one key per file name
// with its CRC-32 in decimal) and refuses to run when one differs.

// CRC-32 with the reflected IEEE 802.3 table, the register starting at 0 and no
// final inversion (0 for no bytes).
uint32_t Crc32(uint8_t const* bytes, size_t length);

// Whether the whole file's CRC equals expected; false when it cannot be read.
bool CheckFileCrc32(std::string const& path, uint32_t expected);

// The text of a signature file for the properties folder as it is now: section
// "crc" with one key per "*.xml" file, in name order.
std::string MakeSignatureText(std::string const& propertiesFolder);

// The verdict of a check and what to show when it fails.
struct DataCheckResult {
    bool m_Passed = true;
    // The first file that failed: changed, unreadable, or listed and missing.
    std::string m_FailedFile;

    static constexpr char const* kCaption = "Error!";
    static constexpr char const* kMessage
        = "Some files are modified or missing. Game will not run. Try to re-install the game.";
};

// Checks every "*.xml" file of the properties folder against the signature file
// (a file without a key must have the CRC 0). Every file the signature lists
// must exist, too. The caller shows kMessage titled kCaption and ends the
// program when the check fails.
DataCheckResult CheckDataFiles(std::string const& signaturePath, std::string const& propertiesFolder);

}
