/*
 * Builds the global list of loading-screen pictures from rows of one data table. The schema must
 * be declared on a reader before a file is loaded into it; the rows are then copied into records
 * and appended, so the list outlives the reader. Loading the list anew clears it first and
 * tolerates a failure of either file.
 */
#include "game/core/data/LoadingImages.h"

#include <exception>

#include "engine/support/DebugPrint.h"
#include "game/core/data/WindowDesc.h"
#include "game/core/data/XmlDataReader.h"

namespace kelvo {

std::vector<LoadingImageInfo> g_LoadingImages;

namespace {

    char const kTable[] = "loading_image";

}

void DeclareLoadingImageSchema(CXmlDataReader& reader)
{
    reader.DefineColumn(kTable, "image", "");
    reader.DefineColumn(kTable, "pos", "");
    // These two defaults fade a picture out at full progress when its row names neither point; the
    // record's own initial value for the fade-out is 0.
    reader.DefineColumn(kTable, "start_fade_out", "1.0");
    reader.DefineColumn(kTable, "start_fade_in", "0.0");
    reader.DefineColumn(kTable, "size", "-1 -1");
    reader.DefineColumn(kTable, "text", "");
    reader.DefineColumn(kTable, "font", "");
    reader.DefineColumn(kTable, "color", "");
}

void ReadLoadingImages(CXmlDataReader const& reader)
{
    int32_t const rows = reader.GetRowCount(kTable);
    g_LoadingImages.reserve(g_LoadingImages.size() + static_cast<size_t>(rows));
    for (int32_t row = 0; row < rows; ++row) {
        LoadingImageInfo info;
        std::string color;
        // The arguments follow the column order declared above. The colour arrives as text because
        // ParseColor has to interpret it, and an empty text becomes opaque white there.
        int const read = reader.GetRow(kTable, row, info.m_Image, info.m_Pos, info.m_StartFadeOut, info.m_StartFadeIn,
            info.m_Size, info.m_Text, info.m_Font, color);
        // A row short of the colour keeps the record's own.
        if (read == 8)
            info.m_Color = ParseColor(color);
        g_LoadingImages.push_back(info);
    }
}

void LoadLoadingImages()
{
    g_LoadingImages.clear();
    CXmlDataReader reader;
    DeclareLoadingImageSchema(reader);
    for (char const* path : { "properties\\mainmenu.xml", "properties\\branches" }) {
        // The try block sits inside the loop, so a failure in the first file does not keep the
        // second from being read. Rows appended before an exception stay in the list.
        try {
            reader.LoadFile(path);
            ReadLoadingImages(reader);
        } catch (std::exception const& error) {
            Engine::DebugPrint("Loading screen pictures skipped: %s\n", error.what());
        }
    }
}

}
