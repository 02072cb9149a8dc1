// The engine's sample program, run in the data folder: it adds main.pak when the
// folder has one, lists the pictures of images/ through the file layer, decodes
// each (with its alpha companion) and writes a contact sheet of them as a PNG to
// the per-user data folder. It prints what it did; exit 1 when nothing could be
// shown or the sheet could not be written.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/imagefile/ImageLib.h"
#include "engine/support/StringHelpers.h"
#include "engine/support/pak/PakInterface.h"
#include "platform/FileSystem.h"
#include "platform/ShellFolders.h"

namespace {

char const* const kCompany = "Merrowin Halvane";
char const* const kProduct = "Floeward 2";
char const* const kImagePattern = "images\\*";
char const* const kSheetName = "contact-sheet.png";

constexpr int kCell = 160; // each picture is fitted into a square cell
constexpr int kMargin = 8;
constexpr int kColumns = 4;
constexpr uint32_t kBackground = 0xFF303840;

bool IsImageName(std::string const& name)
{
    static std::set<std::string> const extensions = { ".TGA", ".JPG", ".PNG", ".GIF", ".J2K", ".JP2" };
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    // _name and name_ are alpha companions: they are shown merged into their picture.
    std::string base = name.substr(0, dot);
    if (name[0] == '_' || base.back() == '_')
        return false;
    return extensions.count(Engine::StringToUpper(name.substr(dot))) != 0;
}

// The picture names of images/, from main.pak and the folder, each once, in order.
std::vector<std::string> ListImages()
{
    std::set<std::string> seen;
    std::vector<std::string> names;
    PakFindData found;
    PakFindHandle* search = gPakInterface->FindFirstFile(kImagePattern, &found);
    for (bool more = search != nullptr; more; more = gPakInterface->FindNextFile(search, &found)) {
        if ((found.m_FileAttributes & kPakFileAttributeDirectory) == 0 && IsImageName(found.m_FileName)
            && seen.insert(Engine::StringToUpper(found.m_FileName)).second)
            names.push_back("images/" + found.m_FileName);
    }
    if (search)
        gPakInterface->FindClose(search);
    std::sort(names.begin(), names.end(), Engine::StringLessNoCase);
    return names;
}

// Blends the picture, scaled to fit, into its cell over a checkerboard that shows its transparency.
void DrawCell(ImageLib::Image& sheet, ImageLib::Image const& picture, int left, int top)
{
    double scale = std::min(
        { 1.0, static_cast<double>(kCell) / picture.GetWidth(), static_cast<double>(kCell) / picture.GetHeight() });
    int width = std::max(1, static_cast<int>(picture.GetWidth() * scale));
    int height = std::max(1, static_cast<int>(picture.GetHeight() * scale));
    left += (kCell - width) / 2;
    top += (kCell - height) / 2;
    for (int y = 0; y < height; ++y) {
        int sourceY = static_cast<int>(static_cast<int64_t>(y) * picture.GetHeight() / height);
        uint32_t* row = sheet.GetBits() + static_cast<size_t>(top + y) * sheet.GetWidth() + left;
        for (int x = 0; x < width; ++x) {
            int sourceX = static_cast<int>(static_cast<int64_t>(x) * picture.GetWidth() / width);
            uint32_t pixel = picture.GetBits()[static_cast<size_t>(sourceY) * picture.GetWidth() + sourceX];
            uint32_t checker = ((x / 8 + y / 8) % 2) ? 0xC0 : 0xF0;
            uint32_t alpha = pixel >> 24;
            uint32_t blended = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                uint32_t channel = (pixel >> shift & 0xFF) * alpha + checker * (255 - alpha);
                blended |= (channel + 127) / 255 << shift;
            }
            row[x] = blended;
        }
    }
}

}

int main()
{
    ImageLib::LoadJpeg2000Codec();
    plat::DirectoryEntry archive;
    if (plat::GetFileInfo("main.pak", archive))
        std::printf(
            "main.pak: %s\n", gPakInterface->AddPakFile("main.pak") ? "added" : "refused, reading the folder instead");
    else
        std::printf("no main.pak here: reading the folder %s\n", plat::GetCurrentDirectory().c_str());

    std::vector<std::unique_ptr<ImageLib::Image>> pictures;
    for (std::string const& name : ListImages()) {
        std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageFile(name.c_str(), true);
        if (!picture) {
            std::printf("%s: does not decode\n", name.c_str());
            continue;
        }
        std::printf("%s: %d x %d\n", name.c_str(), picture->GetWidth(), picture->GetHeight());
        pictures.push_back(std::move(picture));
    }
    if (pictures.empty()) {
        std::printf("no pictures found under images/\n");
        return 1;
    }

    int count = static_cast<int>(pictures.size());
    int columns = std::min(count, kColumns);
    int rows = (count + kColumns - 1) / kColumns;
    ImageLib::Image sheet(kMargin + columns * (kCell + kMargin), kMargin + rows * (kCell + kMargin));
    std::fill(
        sheet.GetBits(), sheet.GetBits() + static_cast<size_t>(sheet.GetWidth()) * sheet.GetHeight(), kBackground);
    for (int i = 0; i < count; ++i)
        DrawCell(sheet, *pictures[i], kMargin + i % kColumns * (kCell + kMargin),
            kMargin + i / kColumns * (kCell + kMargin));

    std::string folder = plat::GetUserDataFolder(kCompany, kProduct);
    if (folder.empty() || !plat::MakePrivateFolders(folder)) {
        std::printf("there is no per-user data folder to write the contact sheet to\n");
        return 1;
    }
    std::string path = folder + kSheetName;
    if (!ImageLib::WritePNG(path.c_str(), &sheet)) {
        std::printf("cannot write the contact sheet %s\n", path.c_str());
        return 1;
    }
    std::printf("contact sheet of %d pictures (%d x %d) written to %s\n", count, sheet.GetWidth(), sheet.GetHeight(),
        path.c_str());
    return 0;
}
