// The application's settings, kept per key in the settings folder the way the
// registry kept them; every access is recorded into a demo and answered from it
// during a replay, so a replay sees the settings the recording saw.
#include "engine/app/AppBase.h"

#include "engine/support/PathHelpers.h"
#include "platform/Settings.h"

#include <cstring>

namespace Engine {

namespace {
    // The key path and the value name of a value name that may address a sub-key
    // ("Test3D\RuntimeError").
    void SplitValueName(
        std::string const& regKey, std::string const& valueName, std::string& keyPath, std::string& name)
    {
        // With the base key "Base\" and the value name "Test3D\RuntimeError", keyPath becomes
        // "Base\Test3D" and name becomes "RuntimeError". The trailing slash goes first so that
        // joining doesn't double it. The split is at the last backslash, so sub-keys may be
        // nested.
        keyPath = RemoveTrailingSlash(regKey);
        size_t slash = valueName.rfind('\\');
        if (slash == std::string::npos) {
            name = valueName;
            return;
        }
        keyPath += "\\" + valueName.substr(0, slash);
        name = valueName.substr(slash + 1);
    }
}

// Stores raw bytes under a type tag; the typed writers below all end here. With an empty m_RegKey
// nothing is stored and no demo event is written or taken, which keeps recording and replay in
// step.
void AppBase::RegistryWrite(std::string const& valueName, uint32_t type, uint8_t const* data, uint32_t size)
{
    if (m_RegKey.empty())
        return;
    // A replay changes no stored setting, but it still takes the matching event, because the
    // demo's events must be used up in the order they were recorded. After the user has closed the
    // game, no event is taken.
    if (m_PlayingDemoBuffer) {
        DemoEvent event;
        if (!m_ClosedByUser)
            TakeDemoEvent(DEMO_REGISTRY_WRITE, event);
        return;
    }
    std::string keyPath;
    std::string name;
    SplitValueName(m_RegKey, valueName, keyPath, name);
    plat::SettingValue value;
    value.m_Type = type;
    value.m_Data.assign(reinterpret_cast<char const*>(data), size);
    // The outcome is recorded as a single bit after the command, not the value itself.
    bool written = plat::WriteSetting(keyPath, name, value);
    if (m_RecordingDemoBuffer) {
        WriteDemoCommand(false, DEMO_REGISTRY_WRITE);
        m_DemoBuffer.WriteBits(written ? 1 : 0, 1);
    }
}

void AppBase::RegistryWriteString(std::string const& valueName, std::string const& text)
{
    // The size is the text length without a terminating zero.
    RegistryWrite(
        valueName, plat::REG_SZ, reinterpret_cast<uint8_t const*>(text.data()), static_cast<uint32_t>(text.size()));
}

void AppBase::RegistryWriteInteger(std::string const& valueName, int32_t value)
{
    uint8_t bytes[4];
    // Bytes go out lowest first, whatever the machine's own order: 300 is 0x12C and becomes 2C 01
    // 00 00. Shifting the unsigned form gives negative numbers a defined result too; -1 becomes
    // four FF bytes.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    RegistryWrite(valueName, plat::REG_DWORD, bytes, 4);
}

void AppBase::RegistryWriteBoolean(std::string const& valueName, bool value)
{
    RegistryWriteInteger(valueName, value ? 1 : 0);
}

// On entry *size is the room in data; on success it is the number of bytes stored there. On
// failure type, data and size are left as they were.
bool AppBase::RegistryReadKey(std::string const& valueName, uint32_t* type, uint8_t* data, uint32_t* size)
{
    if (m_RegKey.empty())
        return false;
    if (m_PlayingDemoBuffer) {
        DemoEvent event;
        // False comes back when the user has closed the game, when no read event can be taken, or
        // when the recorded read itself found nothing.
        if (m_ClosedByUser || !TakeDemoEvent(DEMO_REGISTRY_READ, event) || !event.m_Flag)
            return false;
        // A recorded value never lands past the caller's buffer.
        if (event.m_Data.size() > *size)
            return false;
        *type = event.m_Type;
        *size = static_cast<uint32_t>(event.m_Data.size());
        std::memcpy(data, event.m_Data.data(), event.m_Data.size());
        return true;
    }
    std::string keyPath;
    std::string name;
    SplitValueName(m_RegKey, valueName, keyPath, name);
    plat::SettingValue value;
    // A value too large for the caller's buffer counts as not found, and is recorded that way, so
    // a replay gives the same answer.
    bool found = plat::ReadSetting(keyPath, name, value) && value.m_Data.size() <= *size;
    if (m_RecordingDemoBuffer) {
        // The order is the found bit, then type, length and bytes, the last three only for a found
        // value. Whatever decodes this event must follow the same layout.
        WriteDemoCommand(false, DEMO_REGISTRY_READ);
        m_DemoBuffer.WriteBits(found ? 1 : 0, 1);
        if (found) {
            m_DemoBuffer.WriteInt32(static_cast<int32_t>(value.m_Type));
            m_DemoBuffer.WriteInt32(static_cast<int32_t>(value.m_Data.size()));
            m_DemoBuffer.WriteBytes(
                reinterpret_cast<uint8_t const*>(value.m_Data.data()), static_cast<int32_t>(value.m_Data.size()));
        }
    }
    if (!found)
        return false;
    *type = value.m_Type;
    *size = static_cast<uint32_t>(value.m_Data.size());
    std::memcpy(data, value.m_Data.data(), value.m_Data.size());
    return true;
}

bool AppBase::RegistryReadInteger(std::string const& valueName, int32_t* value)
{
    uint32_t type = 0;
    uint8_t bytes[4] = {};
    uint32_t size = sizeof bytes;
    // Anything but a four-byte REG_DWORD is refused, and *value keeps its old content. Callers can
    // therefore preset a default and ignore the result.
    if (!RegistryReadKey(valueName, &type, bytes, &size) || type != plat::REG_DWORD || size != 4)
        return false;
    *value
        = static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
    return true;
}

// Any non-zero number reads as true, though RegistryWriteBoolean stores only 0 or 1.
bool AppBase::RegistryReadBoolean(std::string const& valueName, bool* value)
{
    int32_t number = 0;
    if (!RegistryReadInteger(valueName, &number))
        return false;
    *value = number != 0;
    return true;
}

void AppBase::RegistryEraseValue(std::string const& valueName)
{
    if (m_RegKey.empty())
        return;
    std::string keyPath;
    std::string name;
    SplitValueName(m_RegKey, valueName, keyPath, name);
    plat::EraseSetting(keyPath, name);
}

// Loads the saved settings over the current ones; a value that is missing leaves its field
// unchanged. Volumes go straight into the fields, and Init passes them to the players once those
// exist.
void AppBase::ReadFromRegistry()
{
    // Shutdown saves settings only when this flag is set, so closing before this point can't
    // replace the stored values with defaults.
    m_SaveRegistryAtExit = true;
    m_RegKey = GetString("RegistryKey", m_RegKey);
    if (m_RegKey.empty())
        return;
    int32_t value = 0;
    // Volumes are stored as whole percents: 85 is read as 0.85.
    if (RegistryReadInteger("MusicVolume", &value))
        m_MusicVolume = value / 100.0;
    if (RegistryReadInteger("SfxVolume", &value))
        m_SfxVolume = value / 100.0;
    if (RegistryReadInteger("Muted", &value))
        m_MuteCount = value;
    // ScreenMode is the reverse of the field: 0 means windowed, anything else full screen.
    if (RegistryReadInteger("ScreenMode", &value))
        m_IsWindowed = value == 0;
    if (RegistryReadInteger("PreferredX", &value))
        m_PreferredX = value;
    if (RegistryReadInteger("PreferredY", &value))
        m_PreferredY = value;
    if (RegistryReadInteger("CustomCursors", &value))
        EnableCustomCursors(value != 0);
    RegistryReadBoolean("WaitForVSync", &m_WaitForVSync);
    // InProgress is 1 while the game runs and goes back to 0 in WriteToRegistry, so finding 1 here
    // means the last run never got that far. It must be read before the write below, which would
    // hide the answer.
    if (RegistryReadInteger("InProgress", &value))
        m_LastShutdownWasGraceful = value == 0;
    if (!m_IsScreenSaver)
        RegistryWriteInteger("InProgress", 1);
}

void AppBase::WriteToRegistry()
{
    // The cast drops the fraction, so 0.857 is saved as 85 and comes back as 0.85.
    RegistryWriteInteger("MusicVolume", static_cast<int32_t>(m_MusicVolume * 100));
    RegistryWriteInteger("SfxVolume", static_cast<int32_t>(m_SfxVolume * 100));
    // Only mutes that weren't automatic are saved. With 3 mutes of which 2 are automatic, 1 is
    // stored; with 2 of 2, 0 is stored, and the next run starts with sound.
    RegistryWriteInteger("Muted", m_MuteCount - m_AutoMuteCount > 0 ? 1 : 0);
    RegistryWriteInteger("ScreenMode", m_IsWindowed ? 0 : 1);
    RegistryWriteInteger("PreferredX", m_PreferredX);
    RegistryWriteInteger("PreferredY", m_PreferredY);
    RegistryWriteInteger("CustomCursors", m_CustomCursorsEnabled ? 1 : 0);
    // Marks a clean end for the next start's check in ReadFromRegistry.
    RegistryWriteInteger("InProgress", 0);
    RegistryWriteBoolean("WaitForVSync", m_WaitForVSync);
}

}
