/*
 * Checks the lookup from DirectX result codes to their names. Fixed samples tie some numbers to
 * names, the macro list is walked to show that each constant finds itself, and codes outside the
 * list come back as hexadecimal digits.
 */
#include "engine/support/DirectXErrorNames.h"

#include <gtest/gtest.h>

#include <set>

using namespace Engine;

TEST(DirectXErrorNamesTests, KnownCodesGiveTheirNames)
{
    EXPECT_EQ(GetDirectXErrorName(static_cast<ResultCode>(0x887601C2u)), "DDERR_SURFACELOST");
    EXPECT_EQ(GetDirectXErrorName(static_cast<ResultCode>(0x88780096u)), "DSERR_BUFFERLOST");
    EXPECT_EQ(GetDirectXErrorName(static_cast<ResultCode>(0x8007000Eu)), "E_OUTOFMEMORY");
    // Several DirectX names share this number, so the expected name records which of them the
    // lookup returns.
    EXPECT_EQ(GetDirectXErrorName(static_cast<ResultCode>(0x80004005u)), "DSERR_GENERIC");
    EXPECT_EQ(GetDirectXErrorName(static_cast<ResultCode>(0x80070057u)), "DDERR_INVALIDPARAMS");
    EXPECT_EQ(GetDirectXErrorName(static_cast<ResultCode>(0x88760834u)), "D3DERR_INVALIDSTATEBLOCK");
    EXPECT_EQ(GetDirectXErrorName(DDERR_NOTFLIPPABLE), "DDERR_NOTFLIPPABLE");
}

TEST(DirectXErrorNamesTests, EveryConstantNamesItselfOnce)
{
    // A code given to two names would make one of them look up as the other.
    std::set<ResultCode> codes;
    int count = 0;
// Expanded once for each entry of the list, with #name giving the constant's spelling. The count
// shows how many entries there are and the set shows that no two have the same value, so adding a
// code means raising both totals.
#define FLOEWARD_CHECK_RESULT_CODE(name, code)                                                                         \
    EXPECT_EQ(GetDirectXErrorName(name), #name);                                                                       \
    EXPECT_TRUE(Failed(name)) << #name;                                                                                \
    codes.insert(name);                                                                                                \
    ++count;
    FLOEWARD_RESULT_CODES(FLOEWARD_CHECK_RESULT_CODE)
#undef FLOEWARD_CHECK_RESULT_CODE
    EXPECT_EQ(count, 193);
    EXPECT_EQ(codes.size(), 193u);
}

TEST(DirectXErrorNamesTests, OtherCodesPrintInHexadecimal)
{
    // Success is not an error name either. The digits have no prefix and no leading zeros.
    EXPECT_EQ(GetDirectXErrorName(DD_OK), "0");
    EXPECT_EQ(GetDirectXErrorName(1), "1");
    EXPECT_EQ(GetDirectXErrorName(static_cast<ResultCode>(0x88760001u)), "88760001");
    EXPECT_EQ(GetDirectXErrorName(static_cast<ResultCode>(0x80004003u)), "80004003");
}
