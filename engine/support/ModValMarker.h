#pragma once

#include "engine/support/ModVal.h"

// M(literal) marks a constant for ReparseModValues (M1 to M9 are the same, for
// places where M is taken). Each use leaves its record in the program's data.
// The names are short and so are likely to clash with other headers: include
// this one after every other.
#define FLOEWARD_MODVAL_TEXT2(x) #x
#define FLOEWARD_MODVAL_TEXT(x) FLOEWARD_MODVAL_TEXT2(x)
#define FLOEWARD_MODVAL(literal)                                                                                       \
    ::Engine::ModValue(                                                                                                \
        [] {                                                                                                           \
            static ::Engine::ModValRecord record = { 1, nullptr,                                                       \
                "GAMEMODVAL" __FILE__ FLOEWARD_MODVAL_TEXT(__COUNTER__) "," FLOEWARD_MODVAL_TEXT(__LINE__) };          \
            return &record;                                                                                            \
        }(),                                                                                                           \
        literal)
#define M(literal) FLOEWARD_MODVAL(literal)
#define M1(literal) FLOEWARD_MODVAL(literal)
#define M2(literal) FLOEWARD_MODVAL(literal)
#define M3(literal) FLOEWARD_MODVAL(literal)
#define M4(literal) FLOEWARD_MODVAL(literal)
#define M5(literal) FLOEWARD_MODVAL(literal)
#define M6(literal) FLOEWARD_MODVAL(literal)
#define M7(literal) FLOEWARD_MODVAL(literal)
#define M8(literal) FLOEWARD_MODVAL(literal)
#define M9(literal) FLOEWARD_MODVAL(literal)
