#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// The process's crash handler. A fault on any thread (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT, SIGTRAP) or an exception nothing catches lands in a signal
// handler that only does what is safe inside one: it writes a crash record (the
// fields below, from memory prepared beforehand), runs the report program with
// fork and execve and waits for it, then puts the signal's default action back
// and raises the signal again, so the process ends the way the fault would have
// ended it. The handler serves one crash: a fault inside it, or a crash on a
// second thread meanwhile, ends the process at once.
//
// The record is a file of fields, each a 32-bit tag, a 32-bit byte count and
// the bytes, all little-endian, after the 8 bytes "FWCRASH1". The report
// program is run as: program record-path.
enum CrashField : uint32_t {
    CRASH_SIGNAL = 1, // int32
    CRASH_SIGNAL_CODE = 2, // int32, the kernel's si_code
    CRASH_FAULT_ADDRESS = 3, // uint64
    CRASH_THREAD = 4, // uint64 kernel thread id
    CRASH_REGISTERS = 5, // uint64 each, in the order of CrashRegisterNames
    CRASH_BACKTRACE = 6, // uint64 return addresses, innermost first
    CRASH_FRAME_WALK = 7, // uint64 pairs: program counter, frame pointer
    CRASH_MAPS = 8, // the text of /proc/self/maps
    CRASH_PROGRAM = 9, // the program file's path
    CRASH_EXCEPTION = 10, // the text of an uncaught exception
    CRASH_STATE_TEXT = 11, // the application's state at the crash, written by its field writer
    CRASH_FOLDER = 12, // the folder that crash.txt goes to
    // Tags from 100 on are the application's own (SetCrashFieldWriter).
    CRASH_APPLICATION = 100,
};

// The registers of CRASH_REGISTERS, in their order.
extern char const* const CrashRegisterNames[];
constexpr int CrashRegisterCount = 20;

// Writes the fields of the application into the record. It runs inside the
// signal handler: it may only read memory and call WriteCrashField.
using CrashFieldWriter = void (*)(int file, void* context);

// Installs the handler for the calling thread and all threads made afterwards
// that call PrepareThreadForCrashes, and keeps the report program's path. The
// record goes to folder/crash.rec; an empty folder is the working folder.
void InstallCrashHandler(std::string const& reportProgram, std::string const& folder);
// Puts the previous actions back.
void UninstallCrashHandler();
bool IsCrashHandlerInstalled();
// Where the record and crash.txt go from now on.
void SetCrashFolder(std::string const& folder);
// The application's writer; null removes it.
void SetCrashFieldWriter(CrashFieldWriter writer, void* context);
// Gives the calling thread its own signal stack, so that a stack overflow still
// reaches the handler. The stack is released when the thread ends.
void PrepareThreadForCrashes();
// Safe inside the signal handler.
void WriteCrashField(int file, uint32_t tag, void const* bytes, size_t count);

// The name the crash text gives a signal (the classic exception names: "Access
// Violation" and the like) with its classic code, from the signal, its si_code
// and whether the fault lies next to the stack pointer (a stack overflow).
// False for a signal without one (SIGABRT, say).
bool GetCrashName(int32_t signal, int32_t signalCode, bool nearStack, std::string& name, uint32_t& code);
// The signal's own name ("SIGSEGV").
std::string GetSignalName(int32_t signal);

// The path of the running program's file.
std::string GetProgramPath();

}
