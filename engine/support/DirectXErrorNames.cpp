#include "engine/support/DirectXErrorNames.h"

#include "engine/support/StringHelpers.h"

namespace Engine {

namespace {

    struct ResultCodeName {
        ResultCode m_Code = 0;
        char const* m_Name = nullptr;
    };

#define FLOEWARD_RESULT_CODE_NAME(name, code) { name, #name },
    constexpr ResultCodeName ResultCodeNames[] = { FLOEWARD_RESULT_CODES(FLOEWARD_RESULT_CODE_NAME) };
#undef FLOEWARD_RESULT_CODE_NAME

}

std::string GetDirectXErrorName(ResultCode code)
{
    // The names are only looked up for error texts, so a plain search is enough.
    for (auto const& entry : ResultCodeNames) {
        if (entry.m_Code == code)
            return entry.m_Name;
    }
    return FormatString("%x", static_cast<unsigned>(code));
}

}
