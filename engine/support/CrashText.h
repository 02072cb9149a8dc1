#pragma once

#include "engine/support/CrashRecord.h"

#include <string>

namespace Engine {

// The readable crash text of a record, every line ending in "\r\n": the
// exception line, the module and logical address (section:offset) of the
// faulting instruction, the stack, the registers, the system and, when an
// application wrote its fields, its state text. The title is "Exception at
// SSSS:OOOOOOOO" with the same logical address.
struct CrashText {
    std::string m_Title;
    std::string m_Text;
    // The program's own file name, as the module column shows it.
    std::string m_ProgramModule;
};

CrashText MakeCrashText(CrashRecord const& record);

}
