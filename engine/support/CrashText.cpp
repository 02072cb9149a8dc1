/*
 * Writes the readable report of a crash from its parsed record. MakeCrashText takes the
 * instruction and stack pointers from the saved registers, names the exception, and then appends
 * the module, the stack, the registers and the system in that order. One AddressNamer serves the
 * whole report, so a module's ELF file is loaded at most once however many stack frames lie in it.
 * Values absent from the record appear as zeros or empty text, so a partly written record still
 * gives a report.
 */
#include "engine/support/CrashText.h"

#include "engine/support/StringHelpers.h"
#include "platform/CrashHandler.h"
#include "platform/ElfFile.h"
#include "platform/SystemInfo.h"

#include <map>
#include <memory>

namespace Engine {

namespace {

    // In bytes: a fault closer than this to the stack pointer, on either side, is passed to
    // GetCrashName as near the stack.
    constexpr uint64_t StackOverflowReach = 64 * 1024;

    std::string FileNamePart(std::string const& path)
    {
        size_t slash = path.find_last_of("/\\");
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    // Turns addresses of the crashed process into module names and logical
    // addresses through its memory map and the modules' ELF headers.
    class AddressNamer {
    public:
        explicit AddressNamer(std::string const& maps)
            : m_Mappings(ParseMemoryMaps(maps))
        {
        }

        // Module file name, section and offset; empty and 0 outside every module.
        void Name(uint64_t address, std::string& module, uint32_t& section, uint64_t& offset)
        {
            // Callers reuse the same variables from one address to the next, so old results must
            // go before the search.
            module.clear();
            section = 0;
            offset = 0;
            for (MemoryMapping const& mapping : m_Mappings) {
                // Anonymous memory and entries such as "[stack]" have no file to look into; only
                // absolute paths count as modules.
                if (address < mapping.m_Start || address >= mapping.m_End || mapping.m_Path.empty()
                    || mapping.m_Path[0] != '/')
                    continue;
                plat::ElfFile const* file = Load(mapping.m_Path);
                uint32_t foundSection = 0;
                uint64_t foundOffset = 0;
                // Locate takes a position in the file, not in memory. With a mapping that starts
                // at 0x400000 and has file offset 0x1000, address 0x400234 becomes 0x1234.
                if (file && file->Locate(address - mapping.m_Start + mapping.m_FileOffset, foundSection, foundOffset)) {
                    module = FileNamePart(mapping.m_Path);
                    section = foundSection;
                    offset = foundOffset;
                }
                // The mapping that holds the address has been found, so the search ends even if
                // its file gave no section.
                return;
            }
        }

    private:
        plat::ElfFile const* Load(std::string const& path)
        {
            auto found = m_Files.find(path);
            if (found == m_Files.end()) {
                auto file = std::make_unique<plat::ElfFile>();
                // A failed load is remembered as a null entry, so the same path is not tried again
                // for each frame.
                if (!file->Load(path))
                    file.reset();
                found = m_Files.emplace(path, std::move(file)).first;
            }
            // The map keeps ownership; the pointer is good for as long as the namer lives.
            return found->second.get();
        }

        std::vector<MemoryMapping> m_Mappings;
        std::map<std::string, std::unique_ptr<plat::ElfFile>> m_Files;
    };

    uint64_t Register(CrashRecord const& record, char const* name)
    {
        // Values are matched to names by position, and the second bound covers a record that holds
        // fewer registers than the platform lists. A missing register reads as 0, the same as one
        // that held 0.
        for (int i = 0; i < plat::CrashRegisterCount && i < static_cast<int>(record.m_Registers.size()); ++i)
            if (std::string(plat::CrashRegisterNames[i]) == name)
                return record.m_Registers[i];
        return 0;
    }

    std::string Hex64(uint64_t value)
    {
        return FormatString("%016llX", static_cast<unsigned long long>(value));
    }

    std::string StackText(CrashRecord const& record, AddressNamer& namer, uint64_t pc)
    {
        std::string text;
        std::string module;
        uint32_t section = 0;
        uint64_t offset = 0;
        // The return addresses of the unwinder, from the faulting instruction on
        // (the frames before it are the handler's own).
        size_t first = record.m_Backtrace.size();
        // If the faulting instruction is not in the backtrace, first stays at the end, the next
        // loop adds nothing and the frame walk below is used instead.
        for (size_t i = 0; i < record.m_Backtrace.size(); ++i)
            if (record.m_Backtrace[i] == pc) {
                first = i;
                break;
            }
        for (size_t i = first; i < record.m_Backtrace.size(); ++i) {
            uint64_t address = record.m_Backtrace[i];
            // A return address lies after its call; the call itself names the caller.
            namer.Name(i == first ? address : address - 1, module, section, offset);
            // The first column shows the return address itself, while section and offset belong to
            // the byte before it, except in the first line. Offsets are cut to their low 32 bits
            // to fit eight digits.
            text += FormatString(
                "%s %04X:%08X %s\r\n", Hex64(address).c_str(), section, static_cast<uint32_t>(offset), module.c_str());
        }
        if (!text.empty())
            return text;
        // The unwinder found nothing: the saved frame pointers, with two blanks between columns.
        for (size_t i = 0; i < record.m_FrameWalk.size(); ++i) {
            uint64_t address = record.m_FrameWalk[i].first;
            namer.Name(i == 0 ? address : address - 1, module, section, offset);
            text += FormatString("%s  %s  %04X:%08X %s\r\n", Hex64(address).c_str(),
                Hex64(record.m_FrameWalk[i].second).c_str(), section, static_cast<uint32_t>(offset), module.c_str());
        }
        return text;
    }

    std::string RegisterText(CrashRecord const& record)
    {
        auto line = [&](std::initializer_list<char const*> names) {
            std::string text;
            // Names are padded to three characters so that the colons line up: R8 prints as "R8
            // :".
            for (char const* name : names)
                text += FormatString("%s%-3s:%s", text.empty() ? "" : " ", name, Hex64(Register(record, name)).c_str());
            return text + "\r\n";
        };
        // Four 16-bit selectors share this one value, CS lowest, then GS, FS and SS. For example,
        // 0x002B000000000033 prints CS:0033 GS:0000 FS:0000 SS:002B.
        uint64_t segments = Register(record, "CSGSFS");
        return line({ "RAX", "RBX", "RCX", "RDX" }) + line({ "RSI", "RDI", "RBP", "RSP" })
            + line({ "R8", "R9", "R10", "R11" }) + line({ "R12", "R13", "R14", "R15" })
            + FormatString(
                "RIP:%s Flags:%s\r\n", Hex64(Register(record, "RIP")).c_str(), Hex64(Register(record, "EFL")).c_str())
            + FormatString("CS:%04X GS:%04X FS:%04X SS:%04X\r\n", static_cast<unsigned>(segments & 0xFFFF),
                static_cast<unsigned>((segments >> 16) & 0xFFFF), static_cast<unsigned>((segments >> 32) & 0xFFFF),
                static_cast<unsigned>((segments >> 48) & 0xFFFF));
    }

    std::string SystemText(CrashRecord const& record)
    {
        // The kernel and SDL descriptions are asked for while the text is made; only the OpenGL
        // version comes from the record.
        std::string text = "System: " + plat::GetKernelDescription() + "\r\n";
        if (!record.HasApplication())
            return text;
        std::string const glVersion = record.Field(CRASH_GL_VERSION);
        if (!glVersion.empty())
            text += "GL Ver: " + glVersion + "\r\n";
        return text + "SDL Ver: " + plat::GetSDLVersion() + "\r\n";
    }

}

CrashText MakeCrashText(CrashRecord const& record)
{
    CrashText result;
    result.m_ProgramModule = FileNamePart(record.m_Program);
    AddressNamer namer(record.m_Maps);
    uint64_t pc = Register(record, "RIP");
    uint64_t stack = Register(record, "RSP");
    // Only a fault the kernel raised has an address; a signal sent by a process
    // (code 0 or below) has none.
    uint64_t fault = record.m_SignalCode > 0 ? record.m_FaultAddress : 0;
    // Subtracting the smaller from the larger keeps the unsigned distance from wrapping. With the
    // stack at 0x7000 and the fault at 0x6FF8 the distance is 8, which is near. A fault of 0
    // stands for no address and is never near.
    bool nearStack = fault != 0 && (fault > stack ? fault - stack : stack - fault) < StackOverflowReach;

    std::string name;
    uint32_t code = 0;
    std::string& text = result.m_Text;
    // When the platform has no name for the signal, the signal number is printed in the place of
    // the code.
    if (plat::GetCrashName(record.m_Signal, record.m_SignalCode, nearStack, name, code))
        text = FormatString("Exception: %s (code 0x%x) at address %s in thread %llX\r\n", name.c_str(), code,
            Hex64(pc).c_str(), static_cast<unsigned long long>(record.m_Thread));
    else
        text = FormatString("Unknown exception: (code 0x%x) at address %s in thread %llX\r\n",
            static_cast<unsigned>(record.m_Signal), Hex64(pc).c_str(),
            static_cast<unsigned long long>(record.m_Thread));
    text += FormatString("Signal: %s (%d), code %d, fault address %s\r\n", plat::GetSignalName(record.m_Signal).c_str(),
        record.m_Signal, record.m_SignalCode, Hex64(fault).c_str());
    if (!record.m_Exception.empty())
        text += "Uncaught exception: " + record.m_Exception + "\r\n";

    std::string module;
    uint32_t section = 0;
    uint64_t offset = 0;
    // The program counter is looked up as it is, without stepping back a byte, because it points
    // at the faulting instruction and is no return address.
    namer.Name(pc, module, section, offset);
    text += "Module: " + module + "\r\n";
    text += FormatString("Logical Address: %04X:%08X\r\n\r\n", section, static_cast<uint32_t>(offset));
    // The title repeats the logical address of the text, so the two agree; outside every module
    // both read 0000:00000000.
    result.m_Title = FormatString("Exception at %04X:%08X", section, static_cast<uint32_t>(offset));

    text += StackText(record, namer, pc) + "\r\n";
    text += RegisterText(record) + "\r\n";
    text += SystemText(record);
    // The state text goes last and only into a record with application fields, the same condition
    // that adds the SDL line above.
    if (record.HasApplication() && !record.m_StateText.empty())
        text += "\r\n" + record.m_StateText;
    return result;
}

}
