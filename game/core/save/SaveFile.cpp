#include "game/core/save/SaveFile.h"

#include <exception>

#include "engine/support/DebugPrint.h"
#include "game/core/data/ScrambleText.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveObject.h"
#include "platform/AtomicFile.h"

namespace kelvo::save {

bool WriteSaveFile(std::string const& path, std::function<void()> const& saveRoots)
{
    if (!g_Writer || !g_Writer->Open(path, 1, ""))
        return false;
    try {
        saveRoots();
    } catch (std::exception const& failure) {
        // The rows written so far must not reach this file or the next one.
        g_Writer->Discard();
        Engine::DebugPrint("Save of %s abandoned: %s\n", path.c_str(), failure.what());
        return false;
    }
    return g_Writer->Close();
}

bool LoadSaveFile(std::string const& path, std::function<void()> const& loadRoots, std::string& error)
{
    error.clear();
    if (!g_Reader) {
        error = "No saved types are registered";
        return false;
    }
    auto const load = [&](std::string const& bytes) {
        std::string text = bytes;
        ScrambleText(text.data(), text.size());
        try {
            g_Reader->LoadText(text, path);
            loadRoots();
            return true;
        } catch (std::exception const& refused) {
            error = refused.what();
            Engine::DebugPrint("Save refused: %s\n", error.c_str());
            g_Reader->Clear();
            return false;
        }
    };
    std::string contents;
    if (plat::LoadFileWithBackup(path, contents, load) != plat::AtomicLoadSource::None) {
        error.clear();
        return true;
    }
    if (error.empty())
        error = "The save " + path + " does not exist";
    return false;
}

}
