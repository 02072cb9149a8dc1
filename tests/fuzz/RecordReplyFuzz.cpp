// Reads a score server's reply from arbitrary bytes and checks that a refused
// reply leaves the tables as they were and an accepted one holds at most 100
// records a table, with names and labels free of control characters.
#include "game/player/RecordExchange.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string const reply(reinterpret_cast<char const*>(data), size);
    std::vector<kelvo::CRecordTable::CRecord> daily(1);
    std::vector<kelvo::CRecordTable::CRecord> global(2);
    daily[0].m_Name = "kept";
    if (!kelvo::ParseRecordReply(reply, daily, global)) {
        if (daily.size() != 1 || daily[0].m_Name != "kept" || global.size() != 2)
            std::abort();
        return 0;
    }
    for (auto const* table : { &daily, &global }) {
        if (table->size() > 100)
            std::abort();
        for (kelvo::CRecordTable::CRecord const& record : *table) {
            if (record.m_Name != kelvo::WithoutControlCharacters(record.m_Name) || record.m_Name.size() > 256
                || record.m_Level != kelvo::WithoutControlCharacters(record.m_Level))
                std::abort();
        }
    }
    return 0;
}
