#pragma once

#include "engine/fonts/DescParser.h"
#include "engine/fonts/FontLayer.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>

namespace Engine {

class FontHost;
class Image;

// Everything an image font reads from its descriptor: the character map, the
// layers with their glyph records, and the default point size. An image font
// and its copies share one FontData by reference count; nothing changes it
// after loading.
class FontData : public DescParser {
public:
    FontData();
    // Reports the error with the descriptor's name, the line and the command: in
    // a popup where the application has a display, else as a log line. The text
    // is also kept in m_Error. Returns false.
    bool Error(std::string const& text) override;
    bool HandleCommand(ListDataElement const& params) override;
    ~FontData() override;

    // Reads the descriptor; m_Initialized tells whether every command succeeded.
    // False, doing nothing, when the data was loaded before.
    bool Load(FontHost* host, std::string const& path);
    // The older form: one layer made of an image strip (borrowed) and a text
    // file of the space width, the ascent and character widths.
    bool LoadLegacy(Image* image, std::string const& widthFile);

    void AddRef() { ++m_RefCount; }
    // Deletes the data when the last font lets go.
    void Release();

    // The layer a single element names; "Undefined Layer" when none has the name.
    bool GetLayer(DataElement const* element, FontLayer** layer);
    // A packed 0xAARRGGBB value (alpha 0 meaning opaque) or a list of four
    // numbers 0..1.
    bool DataToColor(DataElement const* element, Color* color);

    bool m_Initialized = false;
    int m_RefCount = 0;
    FontHost* m_Host = nullptr;
    int m_DefaultPointSize = 0;
    // The glyph code of each character code.
    uint8_t m_CharMap[256];
    // In order of creation, which is the order layers are activated and drawn in.
    std::list<FontLayer> m_FontLayerList;
    // By upper-case name.
    std::map<std::string, FontLayer*> m_FontLayerMap;
    // Relative image paths are resolved against its folder.
    std::string m_SourceFile;
    std::string m_FontErrorHeader;

private:
    bool AddLayer(std::string const& name, FontLayer const& layer);
    bool LayerSetImage(FontLayer* layer, std::string const& path);
};

}
