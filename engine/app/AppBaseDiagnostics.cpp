// The developer's diagnostics: screenshots, the image dump, the video
// statistics, the screen saver's error log and the state text of crash reports.
// Everything they write goes to the user's data folder.
#include "engine/app/AppBase.h"

#include "engine/app/Diagnostics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/imagefile/JpegCodec.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "engine/sound/SoundManager.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/PathHelpers.h"
#include "engine/support/StringHelpers.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace Engine {

namespace {
    constexpr int ThumbnailSide = 64;
    // The dump's folder may still be going away (a file held open elsewhere):
    // its creation is tried this often, 100 ms apart, before the dump gives up.
    constexpr int DumpFolderTries = 50;
    constexpr uint32_t DumpFolderRetryMs = 100;

    std::string LocalTime(char const* format)
    {
        std::time_t now = std::time(nullptr);
        std::tm const* local = std::localtime(&now);
        char text[64] = {};
        if (!local || std::strftime(text, sizeof(text), format, local) == 0)
            return "";
        return text;
    }

    bool WritePixelsAsPNG(std::string const& fileName, ARGB const* bits, int width, int height)
    {
        ImageLib::Image image(width, height);
        std::memcpy(image.GetBits(), bits, static_cast<size_t>(width) * height * sizeof(ARGB));
        return ImageLib::WritePNG(fileName.c_str(), &image);
    }

    // A 64 x 64 point sample of the pixels, each taken at its cell's centre.
    bool WriteThumbnail(std::string const& fileName, ARGB const* bits, int width, int height)
    {
        ImageLib::Image thumbnail(ThumbnailSide, ThumbnailSide);
        for (int y = 0; y < ThumbnailSide; ++y) {
            int64_t row = (static_cast<int64_t>(2 * y + 1) * height / 2) / ThumbnailSide;
            for (int x = 0; x < ThumbnailSide; ++x) {
                int64_t column = (static_cast<int64_t>(2 * x + 1) * width / 2) / ThumbnailSide;
                thumbnail.GetBits()[y * ThumbnailSide + x] = bits[row * width + column];
            }
        }
        return ImageLib::WriteJPEG(fileName.c_str(), &thumbnail);
    }

    // The number of "image<n>.png"; 0 for any other name.
    int ScreenshotNumber(std::string const& name)
    {
        constexpr char Prefix[] = "image";
        constexpr char Suffix[] = ".png";
        size_t prefixLength = std::strlen(Prefix);
        size_t suffixLength = std::strlen(Suffix);
        if (name.size() <= prefixLength + suffixLength || name.compare(0, prefixLength, Prefix) != 0)
            return 0;
        std::string digits = name.substr(prefixLength, name.size() - prefixLength - suffixLength);
        if (FindNoCase(name.c_str() + name.size() - suffixLength, Suffix) != 0
            || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            return 0;
        return std::atoi(digits.c_str());
    }

    std::string Cell(bool present, std::string const& content)
    {
        return "<TD>" + (present ? content : std::string("&nbsp;")) + "</TD>\n";
    }

    std::string SizeCell(char const* label, int64_t size)
    {
        return Cell(size > 0, std::string(label) + "<BR>" + CommaSeparate(size));
    }
}

void AppBase::TakeScreenshot()
{
    if (!m_DDInterface || !m_DDInterface->m_DrawSurface)
        return;
    std::string folder = GetAppDataFolder() + "_screenshots";
    MakeDirectories(folder);
    folder += "/";

    int number = 0;
    std::vector<plat::DirectoryEntry> entries;
    plat::ListDirectory(folder, entries);
    for (plat::DirectoryEntry const& entry : entries) {
        if (!entry.m_IsDirectory)
            number = std::max(number, ScreenshotNumber(entry.m_Name));
    }

    bool written = false;
    {
        ScopedLock lock(m_DDInterface->m_Lock);
        // A passing image on the draw surface reads the frame: from the
        // surface in software, from the render target on the 3D path.
        DDImage frame(m_DDInterface.get());
        frame.SetSurface(m_DDInterface->m_DrawSurface);
        ARGB const* bits = frame.GetBits();
        if (bits && frame.GetWidth() > 0 && frame.GetHeight() > 0)
            written = WritePixelsAsPNG(
                folder + "image" + std::to_string(number + 1) + ".png", bits, frame.GetWidth(), frame.GetHeight());
    }
    if (written)
        ClearUpdateBacklog(false);
}

void AppBase::DumpProgramInfo()
{
    std::string folder = GetAppDataFolder() + "_dump";
    DeleteTree(folder);
    for (int tries = 1;; ++tries) {
        MakeDirectories(folder);
        plat::DirectoryEntry info;
        if (plat::GetFileInfo(folder, info) && info.m_IsDirectory)
            break;
        if (tries == DumpFolderTries) {
            DebugPrint("The image dump gave up: the folder %s cannot be made.\n", folder.c_str());
            return;
        }
        plat::Sleep(DumpFolderRetryMs);
    }
    folder += "/";

    ScopedLock lock(ImageLock());
    struct Entry {
        MemoryImage* m_Image;
        ImageMemory m_Memory;
    };
    std::vector<Entry> images;
    ImageMemory sums;
    int64_t grandTotal = 0;
    for (MemoryImage* image : m_MemoryImageSet) {
        ImageMemory memory = MeasureImageMemory(*image);
        images.push_back({ image, memory });
        grandTotal += memory.Total();
        sums.m_Bits += memory.m_Bits;
        sums.m_Surface += memory.m_Surface;
        sums.m_Palette += memory.m_Palette;
        sums.m_NativeAlpha += memory.m_NativeAlpha;
        sums.m_RLAlpha += memory.m_RLAlpha;
        sums.m_RLAdditive += memory.m_RLAdditive;
        sums.m_Texture += memory.m_Texture;
    }
    std::stable_sort(images.begin(), images.end(),
        [](Entry const& a, Entry const& b) { return a.m_Memory.Total() > b.m_Memory.Total(); });

    std::string html = "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>" + LocalTime("%a %b %d %H:%M:%S %Y")
        + "\n</B></FONT><BR>\n";
    html += "Total Image Allocation: " + CommaSeparate(grandTotal) + " bytes<BR>";
    html += "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>\n";
    for (size_t k = 0; k < images.size(); ++k) {
        MemoryImage& image = *images[k].m_Image;
        ImageMemory const& memory = images[k].m_Memory;
        std::string imageName = FormatString("img%04d.png", static_cast<int>(k));
        std::string thumbName = FormatString("thumb%04d.jpg", static_cast<int>(k));
        html += "<TR>\n";
        html += "<TD><A HREF=" + imageName + "><IMG SRC=" + thumbName + " WIDTH=64 HEIGHT=64></A></TD>\n";
        html += "<TD ALIGN=RIGHT>"
            + FormatString(
                "%d x %d<BR>%s bytes", image.GetWidth(), image.GetHeight(), CommaSeparate(memory.Total()).c_str())
            + "</TD>\n";
        html += SizeCell("mBits", memory.m_Bits);
        html += SizeCell("Palletized", memory.m_Palette);
        html += SizeCell("DDSurface", memory.m_Surface);
        html += Cell(image.m_TextureData != nullptr,
            "Texture<BR>" + TextureFormatName(memory.m_TextureFormat) + "<BR>" + CommaSeparate(memory.m_Texture));
        html += Cell(image.m_IsVolatile, "Volatile");
        html += Cell(image.m_ForcedMode, "Forced");
        html += Cell(image.m_HasAlpha, "HasAlpha");
        html += Cell(image.m_HasTrans, "HasTrans");
        html += SizeCell("NativeAlpha", memory.m_NativeAlpha);
        html += SizeCell("RLAlpha", memory.m_RLAlpha);
        html += SizeCell("RLAdditive", memory.m_RLAdditive);
        html += Cell(!image.m_FilePath.empty(), image.m_FilePath);
        html += "</TR>\n";

        if (image.GetWidth() > 0 && image.GetHeight() > 0) {
            // The copy's pixels, so that the image itself keeps the form it has.
            MemoryImage copy(image);
            ARGB const* bits = copy.GetBits();
            WritePixelsAsPNG(folder + imageName, bits, copy.GetWidth(), copy.GetHeight());
            WriteThumbnail(folder + thumbName, bits, copy.GetWidth(), copy.GetHeight());
        }
    }
    html += "<TR>\n<TD>Totals</TD>\n";
    for (int64_t sum : { grandTotal, sums.m_Bits, sums.m_Palette, sums.m_Surface, sums.m_Texture })
        html += "<TD>" + CommaSeparate(sum) + "</TD>\n";
    for (int i = 0; i < 4; ++i)
        html += "<TD>&nbsp;</TD>\n";
    for (int64_t sum : { sums.m_NativeAlpha, sums.m_RLAlpha, sums.m_RLAdditive })
        html += "<TD>" + CommaSeparate(sum) + "</TD>\n";
    html += "<TD>&nbsp;</TD>\n</TR>\n";
    html += "</TABLE></CENTER></BODY></HTML>";

    if (FILE* file = plat::OpenFile((folder + "imagelist.html").c_str(), "w")) {
        std::fwrite(html.data(), 1, html.size(), file);
        std::fclose(file);
    }
}

void AppBase::ShowVideoStats()
{
    // No display here reports its video memory the way DirectDraw did: both stay 0.
    uint32_t totalVideoMemory = 0;
    uint32_t freeVideoMemory = 0;

    struct FormatStats {
        uint32_t m_Format;
        int m_Count;
        int64_t m_Bytes;
    };
    std::array<FormatStats, 4> formats{ { { 1, 0, 0 }, { 2, 0, 0 }, { 4, 0, 0 }, { 8, 0, 0 } } };
    int64_t textureTotal = 0;
    size_t imageCount = 0;
    {
        ScopedLock lock(ImageLock());
        imageCount = m_MemoryImageSet.size();
        for (MemoryImage* image : m_MemoryImageSet) {
            if (!image->m_TextureData)
                continue;
            ImageMemory memory = MeasureImageMemory(*image);
            textureTotal += memory.m_Texture;
            for (FormatStats& format : formats) {
                if (format.m_Format == memory.m_TextureFormat) {
                    ++format.m_Count;
                    format.m_Bytes += memory.m_Texture;
                }
            }
        }
    }

    char const* support = Is3DAccelerationRecommended() ? "Recommended"
        : Is3DAccelerationSupported()                   ? "Supported"
                                                        : "Unsupported";
    std::string text
        = FormatString("3D-Mode is %s (3D is %s on this system)\r\n\r\n", Is3DAccelerated() ? "On" : "Off", support);
    text += FormatString("Num Images: %d\r\n", static_cast<int>(imageCount));
    text += FormatString("Num Sounds: %d\r\n", m_SoundManager ? m_SoundManager->GetNumSounds() : 0);
    text
        += FormatString("Video Memory: %s/%s KB\r\n", CommaSeparate((totalVideoMemory - freeVideoMemory) >> 10).c_str(),
            CommaSeparate(totalVideoMemory >> 10).c_str());
    text += FormatString("Texture Memory: %s KB\r\n", CommaSeparate(textureTotal / 1024).c_str());
    for (FormatStats const& format : formats)
        text += FormatString("%s: %d - %s KB\r\n", TextureFormatName(format.m_Format).c_str(), format.m_Count,
            CommaSeparate(format.m_Bytes / 1024).c_str());
    MsgBox(text, "Video Stats", 0);
    m_LastUserInputTick = plat::GetTickCount();
}

void AppBase::LogScreenSaverError(std::string const& text)
{
    // The first message of a run empties the log of the run before.
    char const* mode = m_ScreenSaverLogStarted ? "a+" : "w";
    m_ScreenSaverLogStarted = true;
    FILE* file = plat::OpenFile((GetAppDataFolder() + "ScrError.txt").c_str(), mode);
    if (!file)
        return;
    std::fprintf(file, "%s %s %u\n", text.c_str(), LocalTime("%H:%M:%S").c_str(), plat::GetTickCount());
    std::fclose(file);
}

}
