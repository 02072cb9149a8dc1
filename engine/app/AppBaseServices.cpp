// What the game asks of the application besides the loop: message boxes, web
// pages, volumes and mutes, sound effects, the image set and shared images, the
// clipboard.
#include "engine/app/AppBase.h"

#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/d3d/D3DInterface.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/imagefile/ImageLib.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/BassMusicInterface.h"
#include "engine/sound/FModMusicInterface.h"
#include "engine/sound/MusicInterface.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundManager.h"
#include "engine/support/StringHelpers.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/AudioMixer.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ScreenResolution.h"
#include "platform/Shell.h"
#include "platform/Window.h"
#include "platform/WindowText.h"

#include <cstdlib>

namespace Engine {

namespace {
    // Engine strings are Windows-1252, so the text goes from UTF-16 to UTF-8 and then to that code
    // page. The u16string overloads of MsgBox and Popup convert here before they call their
    // std::string versions.
    std::string WideToEngineText(std::u16string const& text)
    {
        return plat::Utf8ToCp1252(plat::Utf16ToUtf8(text));
    }
}

void AppBase::BeginPopup()
{
    // Over a full-screen display the frames are blitted, not flipped, while the box is up.
    if (!m_IsPhysWindowed && m_DDInterface)
        m_PopupShown = true;
}

// Undoes BeginPopup and must follow it on every path that showed a box. It also repairs the input
// and timing state that a modal box leaves behind.
void AppBase::EndPopup()
{
    if (!m_IsPhysWindowed)
        m_PopupShown = false;
    // The loop stood still while the box was open. Dropping the backlog keeps the game from
    // running all the missed updates at once.
    ClearUpdateBacklog(false);
    // A key held when the box opened may be released over the box, where this window doesn't see
    // it, so all keys are marked as up.
    ClearKeysDown();
    // Mouse buttons have the same problem: a widget pressed before the box would stay pressed. The
    // buttons are released in the widget manager first, then the window gives up its mouse
    // capture.
    if (m_WidgetManager->m_DownButtons != 0) {
        m_WidgetManager->ReleaseMouseButtons();
        if (m_HWnd)
            m_HWnd->SetCapture(false);
    }
}

int AppBase::MsgBox(std::u16string const& text, std::u16string const& title, uint32_t flags)
{
    return MsgBox(WideToEngineText(text), WideToEngineText(title), flags);
}

// Blocks until the user answers and returns the button's id. A screen saver shows no box: the text
// is logged and the answer is IDOK whatever buttons the flags ask for.
int AppBase::MsgBox(std::string const& text, std::string const& title, uint32_t flags)
{
    if (m_IsScreenSaver) {
        LogScreenSaverError(text);
        return plat::IDOK;
    }
    BeginPopup();
    int answer = plat::ShowMessageBox(m_HWnd.get(), text, title, flags);
    EndPopup();
    return answer;
}

void AppBase::Popup(std::u16string const& text)
{
    Popup(WideToEngineText(text));
}

// Shows an error box with one fixed title. Once m_Shutdown is set no box appears, but BeginPopup
// and EndPopup still run as a pair, so the input state is reset either way.
void AppBase::Popup(std::string const& text)
{
    if (m_IsScreenSaver) {
        LogScreenSaverError(text);
        return;
    }
    BeginPopup();
    if (!m_Shutdown)
        plat::ShowMessageBox(m_HWnd.get(), text, GetString("FATAL_ERROR", "FATAL ERROR"), plat::MB_ICONERROR);
    EndPopup();
}

// With exit true this does not return, because DoExit ends the process once the box is closed.
void AppBase::ShowResourceError(bool exit)
{
    Popup(m_ResourceManager->GetErrorText());
    if (exit)
        DoExit(1);
}

// A manifest that can't be parsed is fatal: the error is shown and the process exits, so a caller
// that gets control back has a parsed manifest.
void AppBase::ParseResourceManifest()
{
    if (!m_ResourceManager->ParseResourcesFile("properties\\resources.xml"))
        ShowResourceError(true);
}

void AppBase::URLOpenFailed(std::string const& url)
{
    m_OpeningURL = false;
}

void AppBase::URLOpenSucceeded(std::string const& url)
{
    m_OpeningURL = false;
    if (m_ShutdownOnURLOpen)
        Shutdown();
}

// Starts opening a page and returns whether the request was accepted, not whether the page has
// opened. m_OpeningURL stays set until URLOpenSucceeded or URLOpenFailed clears it.
bool AppBase::OpenURL(std::string const& url, bool shutdownOnOpen)
{
    // A repeat request for the address still being opened, such as a double click, counts as
    // success without a second launch. The earlier shutdownOnOpen choice then stays in force.
    if (m_OpeningURL && url == m_OpeningURLName)
        return true;
    // These fields are filled in before the platform call, so either outcome handler finds the
    // state of this request rather than the one before.
    m_ShutdownOnURLOpen = shutdownOnOpen;
    m_OpeningURL = true;
    m_OpeningURLName = url;
    m_OpeningURLTick = plat::GetTickCount();
    if (plat::OpenURL(url))
        return true;
    URLOpenFailed(url);
    return false;
}

std::string AppBase::GetProductVersion(std::string const& path)
{
    return {};
}

void AppBase::SEHOccurred()
{
    m_SEHOccurred = true;
    plat::SilenceStreams();
}

// The caller owns the result; Init puts it in m_MusicInterface. m_NoSound wins over
// m_WantFModMusic and yields a plain MusicInterface instead of null, so music calls still have an
// object to go to.
MusicInterface* AppBase::CreateMusicInterface(plat::Window* window)
{
    // The players mix through the sound device; none needs a window here.
    if (m_NoSound)
        return new MusicInterface();
    if (m_WantFModMusic)
        return new FModMusicInterface();
    return new BassMusicInterface();
}

void AppBase::PlaySample(int id, int pan)
{
    if (!m_SoundManager)
        return;
    // No instance for this id means the sound is silently skipped. The pan is set before Play so
    // that the sound starts in its place.
    if (SoundInstance* instance = m_SoundManager->GetSoundInstance(static_cast<unsigned int>(id))) {
        instance->SetPan(pan);
        instance->Play(false, true);
    }
}

void AppBase::PlaySample(int id)
{
    if (!m_SoundManager)
        return;
    if (SoundInstance* instance = m_SoundManager->GetSoundInstance(static_cast<unsigned int>(id)))
        instance->Play(false, true);
}

double AppBase::GetMasterVolume()
{
    return m_SoundManager ? m_SoundManager->GetMasterVolume() : 0.0;
}

double AppBase::GetMusicVolume()
{
    return m_MusicVolume;
}

double AppBase::GetSfxVolume()
{
    return m_SfxVolume;
}

// Mutes are counted, not switched: after two calls to Mute, one Unmute leaves the count at 1 and
// the sound still off.
bool AppBase::IsMuted()
{
    return m_MuteCount > 0;
}

void AppBase::SetMasterVolume(double volume)
{
    m_SfxVolume = volume;
    if (m_SoundManager)
        m_SoundManager->SetMasterVolume(volume);
}

// The wanted volume is stored even while muted or before a music interface exists; only the level
// passed on drops to 0. That is how Unmute can bring the old volume back.
void AppBase::SetMusicVolume(double volume)
{
    m_MusicVolume = volume;
    if (m_MusicInterface)
        m_MusicInterface->SetVolume(IsMuted() ? 0.0 : volume);
}

void AppBase::SetSfxVolume(double volume)
{
    m_SfxVolume = volume;
    if (m_SoundManager)
        m_SoundManager->SetVolume(IsMuted() ? 0.0 : volume);
}

// Counts one more reason to be silent. Automatic mutes are also counted apart, so that
// WriteToRegistry can leave them out of the saved setting.
void AppBase::Mute(bool autoMute)
{
    ++m_MuteCount;
    if (autoMute)
        ++m_AutoMuteCount;
    // Setting the volumes to their own stored values looks idle, but it sends the muted level of 0
    // to the players.
    SetMusicVolume(m_MusicVolume);
    SetSfxVolume(m_SfxVolume);
}

void AppBase::Unmute(bool autoMute)
{
    // The count never drops below zero here, so an extra Unmute changes no counter and merely
    // sends the volumes again.
    if (m_MuteCount > 0) {
        --m_MuteCount;
        if (autoMute)
            --m_AutoMuteCount;
    }
    SetMusicVolume(m_MusicVolume);
    SetSfxVolume(m_SfxVolume);
}

// The set holds plain pointers and doesn't own the images. The bulk operations below call through
// each pointer, so an image has to be removed before it is destroyed.
void AppBase::AddMemoryImage(MemoryImage* image)
{
    ScopedLock lock(ImageLock());
    m_MemoryImageSet.insert(image);
}

// Taking the image out and dropping its texture happen under one lock, so a bulk pass that holds
// the same lock never meets a half-removed image.
void AppBase::RemoveMemoryImage(MemoryImage* image)
{
    ScopedLock lock(ImageLock());
    m_MemoryImageSet.erase(image);
    ReleaseImageTexture(image);
}

void AppBase::ReleaseImageTexture(MemoryImage* image)
{
    if (m_DDInterface)
        m_DDInterface->RemoveImageTexture(image);
}

bool AppBase::Is3DAccelerated()
{
    return m_DDInterface && m_DDInterface->m_Is3D;
}

DDInterface* AppBase::GetDisplay()
{
    return m_DDInterface.get();
}

PixelFormat AppBase::GetPixelFormat(DDInterface* display)
{
    return display ? display->GetPixelFormat() : PixelFormat::ARGB32();
}

bool AppBase::ReadBackTexture(MemoryImage* image, uint32_t*)
{
    return m_DDInterface && m_DDInterface->m_D3DInterface->RecoverBits(image);
}

// Only asks for a sweep; the unused images are deleted when CleanSharedImages next runs.
void AppBase::SetCleanSharedImages()
{
    m_CleanSharedImages = true;
}

// The lock is held for the whole loop. ReapplyOptions must not add or remove images, since
// changing the set would upset the iteration.
void AppBase::ReinitImages()
{
    ScopedLock lock(ImageLock());
    for (MemoryImage* image : m_MemoryImageSet)
        image->ReapplyOptions();
}

void AppBase::FreeImageNativeCaches()
{
    ScopedLock lock(ImageLock());
    for (MemoryImage* image : m_MemoryImageSet)
        image->FreeNativeCaches();
}

void AppBase::FreeImageDerivedBuffers()
{
    ScopedLock lock(ImageLock());
    for (MemoryImage* image : m_MemoryImageSet)
        image->FreeAllCaches();
}

bool AppBase::CanShowPopup()
{
    return m_HWnd != nullptr;
}

int AppBase::GetScreenDotsPerInch()
{
    return plat::GetScreenDotsPerInch();
}

SoundManager* AppBase::GetSoundManager()
{
    return m_SoundManager.get();
}

// Returns null when the file can't be loaded. Otherwise the caller owns the new image;
// GetSharedImage, for one, stores it in an entry that CleanSharedImages later deletes.
DDImage* AppBase::GetImage(std::string const& path, bool commitBits)
{
    std::unique_ptr<ImageLib::Image> loaded = ImageLib::LoadImageFile(path.c_str(), true);
    if (!loaded)
        return nullptr;
    auto* image = new DDImage(m_DDInterface.get());
    image->m_FilePath = path;
    image->SetBits(loaded->GetBits(), loaded->GetWidth(), loaded->GetHeight(), commitBits);
    return image;
}

SharedImageHandle AppBase::GetSharedImage(std::string const& path, std::string const& variant, bool* createdFlag)
{
    SharedImageHandle handle;
    SharedImageEntry* entry = nullptr;
    bool created = false;
    {
        ScopedLock lock(ImageLock());
        // Keys are upper-cased, so "Images\Logo" and "images\logo" share one entry. The variant is
        // part of the key, but loading uses the path alone, so two variants of a path hold two
        // separate images.
        auto [position, inserted]
            = m_SharedImageMap.try_emplace(std::make_pair(StringToUpper(path), StringToUpper(variant)));
        entry = &position->second;
        created = inserted;
        // The handle is taken while the lock is held. CleanSharedImages erases entries with a zero
        // reference count under the same lock, so it can't slip in between finding the entry and
        // holding it.
        handle = entry;
    }
    if (createdFlag)
        *createdFlag = created;
    // Loading runs outside the lock, so slow file work doesn't block other image users. If it
    // fails, the entry stays with a null image, and later requests get that same entry without
    // another try.
    if (created) {
        // A name starting with '!' is an image the caller makes.
        if (!path.empty() && path[0] == '!')
            entry->m_Image = new DDImage(m_DDInterface.get());
        else
            entry->m_Image = GetImage(path, false);
    }
    return handle;
}

void AppBase::CleanSharedImages()
{
    ScopedLock lock(ImageLock());
    if (!m_CleanSharedImages)
        return;
    for (auto position = m_SharedImageMap.begin(); position != m_SharedImageMap.end();) {
        // An entry still referenced by a handle is kept. erase returns the next position, so the
        // iterator is advanced by hand only in the other branch.
        if (position->second.m_RefCount == 0) {
            delete position->second.m_Image;
            position = m_SharedImageMap.erase(position);
        } else {
            ++position;
        }
    }
    m_CleanSharedImages = false;
}

void AppBase::CopyToClipboard(std::string const& text)
{
    // A replay leaves the user's real clipboard alone.
    if (!m_PlayingDemoBuffer)
        plat::SetClipboardText(text);
}

std::string AppBase::GetClipboard()
{
    // In a replay the system clipboard isn't read either. The text starts empty and
    // DemoSyncString, which gets it by pointer, can set it to what was recorded.
    std::string text = m_PlayingDemoBuffer ? std::string() : plat::GetClipboardText();
    DemoSyncString(&text);
    return text;
}

}
