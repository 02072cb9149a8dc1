/*
 * Writes and loads whole saves through the g_Writer and g_Reader that RegisterType creates, so
 * types must be registered first. The caller's function saves or loads the root objects in
 * between, and an exception from it refuses the save. A failed write also leaves a notice for the
 * player, while a failed load is told through the log and error.
 */
#include "game/core/save/SaveFile.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "engine/support/DebugPrint.h"
#include "game/core/data/ScrambleText.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveObject.h"
#include "platform/AtomicFile.h"

namespace kelvo::save {

namespace {

    // Main thread only, as every save is.
    std::string gPlayerNotice;
    // Stays true after TakePlayerNotice has handed the notice out, so a later problem in the same
    // run opens no second dialog.
    bool gPlayerTold = false;

}

void TellPlayer(char const* dialogName)
{
    if (gPlayerTold)
        return;
    gPlayerTold = true;
    gPlayerNotice = dialogName;
}

std::string TakePlayerNotice()
{
    return std::move(gPlayerNotice);
}

bool WriteSaveFile(std::string const& path, std::function<void()> const& saveRoots)
{
    if (!g_Writer || !g_Writer->Open(path, 1, "")) {
        Engine::LogPrint("The save %s is not written: it cannot be opened\n", path.c_str());
        TellPlayer(kSaveFailedDialog);
        return false;
    }
    try {
        saveRoots();
    } catch (std::exception const& failure) {
        // The rows written so far must not reach this file or the next one.
        g_Writer->Discard();
        Engine::LogPrint("The save %s is not written: %s\n", path.c_str(), failure.what());
        TellPlayer(kSaveFailedDialog);
        return false;
    }
    if (g_Writer->Close())
        return true;
    Engine::LogPrint(
        "The save %s is not written (%s); the file on disk stays as it was\n", path.c_str(), std::strerror(errno));
    TellPlayer(kSaveFailedDialog);
    return false;
}

bool LoadSaveFile(std::string const& path, std::function<void()> const& loadRoots, std::string& error, bool* missing)
{
    error.clear();
    if (missing)
        *missing = false;
    if (!g_Reader) {
        error = "No saved types are registered";
        return false;
    }
    // Returning false makes LoadFileWithBackup turn to the backup. loadRoots can therefore run
    // twice in one load and must cope with objects left by a refused first try.
    auto const load = [&](std::string const& bytes) {
        // ScrambleText works in place, so it gets a copy of the bytes.
        std::string text = bytes;
        ScrambleText(text.data(), text.size());
        try {
            g_Reader->LoadText(text, path);
            loadRoots();
            return true;
        } catch (std::exception const& refused) {
            error = refused.what();
            Engine::LogPrint("The save %s is damaged (%s); it is kept as %s\n", path.c_str(), error.c_str(),
                plat::DamagedFileName(path).c_str());
            g_Reader->Clear();
            return false;
        }
    };
    std::string contents;
    plat::AtomicLoadSource const source = plat::LoadFileWithBackup(path, contents, load);
    if (source == plat::AtomicLoadSource::Unreadable) {
        std::string reason;
        plat::CanReadFile(path, reason);
        error = "The save " + path + " cannot be read (" + reason + ")";
        Engine::LogPrint("%s; the game runs without it and leaves it as it is\n", error.c_str());
        return false;
    }
    // error still holds the refusal of the main file here; it is empty when the backup loaded
    // without one.
    if (source == plat::AtomicLoadSource::Backup && !error.empty())
        Engine::LogPrint("The backup of %s is loaded in its place\n", path.c_str());
    if (source != plat::AtomicLoadSource::None) {
        error.clear();
        return true;
    }
    // The load function fills error when it refuses a text, so an empty error means that there was
    // nothing to try. After damaged files error keeps the last refusal and missing stays false.
    if (error.empty()) {
        error = "The save " + path + " does not exist";
        if (missing)
            *missing = true;
    }
    return false;
}

}
