// Reads arbitrary bytes as a data table, as a damaged property file or save would
// be read: the first byte chooses a plain text or a whole-text scrambled one (a
// save). Every row of the declared tables is then converted through each typed
// getter; a refused text must throw the data error and nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/support/Vector2.h"
#include "game/core/data/DataError.h"
#include "game/core/data/ScrambleText.h"
#include "game/core/data/XmlDataReader.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size == 0)
        return 0;
    static kelvo::CXmlDataReader* const reader = [] {
        auto* declared = new kelvo::CXmlDataReader;
        declared->DefineColumn("constant", "group", "");
        declared->DefineColumn("constant", "name", "");
        declared->DefineColumn("constant", "value", "");
        declared->DefineColumn("image", "pos", "0 0");
        declared->DefineColumn("image", "time", "");
        declared->DefineColumn("image", "flags", "");
        declared->DefineColumn("image", "scale", "1.");
        return declared;
    }();

    std::string text(reinterpret_cast<char const*>(data) + 1, size - 1);
    if (data[0] & 1)
        kelvo::ScrambleText(text.data(), text.size());
    try {
        reader->LoadText(text, "fuzz input");
    } catch (kelvo::CDataError const&) {
        return 0;
    }
    for (char const* table : { "constant", "image" }) {
        for (int32_t row = -1; row <= reader->GetRowCount(table); ++row) {
            std::string word;
            int32_t number = 0;
            float real = 0.0f;
            Engine::Vector2 point;
            bool flag = false;
            reader->GetRow(table, row, word, number, real, point, flag);
            reader->GetRow(table, row, point, real, number);
        }
    }
    return 0;
}
