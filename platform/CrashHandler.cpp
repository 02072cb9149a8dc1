/*
 * Turns a fatal signal or an uncaught exception into a record file and then lets the process die
 * of that signal. InstallCrashHandler fills the static gState and hooks the signals; HandleSignal
 * then runs WriteRecord, RunReportProgram and EndWithSignal in that order, using what was
 * prepared. HandleTerminate joins the same path by storing the exception's text and aborting. A
 * crash can arrive while a setter runs, so the setters fill in their data first and publish it
 * with an atomic store last.
 */
#include "platform/CrashHandler.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

extern char** environ;

namespace plat {

// The order must match Order in WriteRegisters entry by entry, since the record holds bare values:
// index 16, for instance, is RIP in both.
char const* const CrashRegisterNames[CrashRegisterCount] = { "RAX", "RBX", "RCX", "RDX", "RSI", "RDI", "RBP", "RSP",
    "R8", "R9", "R10", "R11", "R12", "R13", "R14", "R15", "RIP", "EFL", "CSGSFS", "TRAPNO" };

namespace {

    // The position in this array is also the index into m_Previous, which pairs a signal with its
    // own earlier action.
    constexpr int CaughtSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP };
    constexpr int SignalCount = sizeof(CaughtSignals) / sizeof(CaughtSignals[0]);
    constexpr size_t PathCapacity = 4096;
    constexpr size_t MapsCapacity = 512 * 1024;
    constexpr int MaxFrames = 128;
    constexpr size_t SignalStackSize = 256 * 1024;

    // Everything the handler touches is here, prepared before any crash: it
    // allocates nothing.
    struct HandlerState {
        std::atomic<bool> m_Installed{ false };
        // Set by the first crash; HandleSignal writes no record when it finds this set, so two
        // crashes do not fill the buffers below at once.
        std::atomic<bool> m_Entered{ false };
        struct sigaction m_Previous[SignalCount];
        std::terminate_handler m_PreviousTerminate = nullptr;
        char m_ReportProgram[PathCapacity] = {};
        char m_ProgramPath[PathCapacity] = {};
        // Two slots: SetPaths fills the one not in use and then switches m_CurrentPath, so a crash
        // during the copying still finds the old pair whole.
        char m_RecordPaths[2][PathCapacity] = {};
        char m_Folders[2][PathCapacity] = {};
        std::atomic<int> m_CurrentPath{ 0 };
        char m_Exception[PathCapacity] = {};
        std::atomic<size_t> m_ExceptionLength{ 0 };
        std::atomic<CrashFieldWriter> m_Writer{ nullptr };
        std::atomic<void*> m_WriterContext{ nullptr };
        void* m_Frames[MaxFrames] = {};
        uint64_t m_Walk[MaxFrames * 2] = {};
        // Static because half a megabyte would not fit on the 256 KiB signal stack.
        char m_Maps[MapsCapacity] = {};
    };

    HandlerState gState;

    // Cuts text that is too long but keeps the terminator: a capacity of 4096 takes at most 4095
    // bytes of text. The capacity must be at least 1.
    void CopyText(char* destination, size_t capacity, std::string const& text)
    {
        size_t count = text.size() < capacity - 1 ? text.size() : capacity - 1;
        std::memcpy(destination, text.data(), count);
        destination[count] = 0;
    }

    // Continues after short writes and interruptions; on any other error it gives up, and the
    // caller is not told.
    void WriteAll(int file, void const* bytes, size_t count)
    {
        auto const* next = static_cast<char const*>(bytes);
        while (count > 0) {
            ssize_t written = write(file, next, count);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            next += written;
            count -= static_cast<size_t>(written);
        }
    }

    // Reads memory that may not be mapped without faulting: the kernel reports a
    // bad address instead.
    bool ReadMemory(uint64_t address, uint64_t& value)
    {
        iovec local{ &value, sizeof(value) };
        iovec remote{ reinterpret_cast<void*>(address), sizeof(value) };
        // A short read counts as a failure too, so a true result means that all 8 bytes arrived.
        return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(sizeof(value));
    }

    void WriteRegisters(int file, ucontext_t const* context)
    {
        static constexpr int Order[CrashRegisterCount]
            = { REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RSI, REG_RDI, REG_RBP, REG_RSP, REG_R8, REG_R9, REG_R10,
                  REG_R11, REG_R12, REG_R13, REG_R14, REG_R15, REG_RIP, REG_EFL, REG_CSGSFS, REG_TRAPNO };
        uint64_t values[CrashRegisterCount] = {};
        if (context)
            for (int i = 0; i < CrashRegisterCount; ++i)
                values[i] = static_cast<uint64_t>(context->uc_mcontext.gregs[Order[i]]);
        WriteCrashField(file, CRASH_REGISTERS, values, sizeof(values));

        // The chain of saved frame pointers from the faulting frame outwards.
        if (!context)
            return;
        uint64_t pc = static_cast<uint64_t>(context->uc_mcontext.gregs[REG_RIP]);
        uint64_t frame = static_cast<uint64_t>(context->uc_mcontext.gregs[REG_RBP]);
        int count = 0;
        // Where code keeps frame pointers, the word at frame is the caller's frame pointer and the
        // word at frame + 8 the return address. The first pair is stored before any read, so even
        // a ruined RBP yields one entry.
        while (count < MaxFrames) {
            gState.m_Walk[count * 2] = pc;
            gState.m_Walk[count * 2 + 1] = frame;
            ++count;
            uint64_t nextFrame = 0;
            uint64_t nextPc = 0;
            if (!ReadMemory(frame, nextFrame) || !ReadMemory(frame + 8, nextPc))
                break;
            // The stack grows downwards, so a caller's frame lies at a higher address. Demanding
            // that keeps a damaged chain from looping: from frame 0x7000, a next frame of 0x7000
            // or 0x6ff0 ends the walk, and so does 0x7013, which is not a multiple of 8.
            if (nextFrame % 8 != 0 || nextFrame <= frame || nextPc == 0)
                break;
            pc = nextPc;
            frame = nextFrame;
        }
        WriteCrashField(file, CRASH_FRAME_WALK, gState.m_Walk, static_cast<size_t>(count) * 16);
    }

    void WriteMaps(int file)
    {
        int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
        if (maps < 0)
            return;
        size_t length = 0;
        // One read may return only part of the text. It is gathered first because a field's length
        // precedes its bytes; text past MapsCapacity is cut.
        while (length < MapsCapacity) {
            ssize_t count = read(maps, gState.m_Maps + length, MapsCapacity - length);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            length += static_cast<size_t>(count);
        }
        close(maps);
        WriteCrashField(file, CRASH_MAPS, gState.m_Maps, length);
    }

    // Fields go to the file without buffering, so if a later step faults, those before it remain
    // in the record. The application's writer comes last, after the fields the handler fills by
    // itself.
    void WriteRecord(int signal, siginfo_t* info, ucontext_t const* context, char const* recordPath, char const* folder)
    {
        int file = open(recordPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file < 0)
            return;
        WriteAll(file, "FWCRASH1", 8);
        int32_t number = signal;
        int32_t code = info ? info->si_code : 0;
        uint64_t address = info ? reinterpret_cast<uint64_t>(info->si_addr) : 0;
        uint64_t thread = static_cast<uint64_t>(syscall(SYS_gettid));
        WriteCrashField(file, CRASH_SIGNAL, &number, sizeof(number));
        WriteCrashField(file, CRASH_SIGNAL_CODE, &code, sizeof(code));
        WriteCrashField(file, CRASH_FAULT_ADDRESS, &address, sizeof(address));
        WriteCrashField(file, CRASH_THREAD, &thread, sizeof(thread));
        WriteRegisters(file, context);

        // backtrace was called once at installation, so its unwinder is loaded and
        // it takes no lock or memory here.
        int frames = backtrace(gState.m_Frames, MaxFrames);
        uint64_t addresses[MaxFrames];
        for (int i = 0; i < frames; ++i)
            addresses[i] = reinterpret_cast<uint64_t>(gState.m_Frames[i]);
        WriteCrashField(file, CRASH_BACKTRACE, addresses, static_cast<size_t>(frames > 0 ? frames : 0) * 8);

        WriteMaps(file);
        WriteCrashField(file, CRASH_PROGRAM, gState.m_ProgramPath, strlen(gState.m_ProgramPath));
        WriteCrashField(file, CRASH_FOLDER, folder, strlen(folder));
        size_t exceptionLength = gState.m_ExceptionLength.load();
        // HandleTerminate stores the length after the text, so a nonzero length means that the
        // text is complete.
        if (exceptionLength > 0)
            WriteCrashField(file, CRASH_EXCEPTION, gState.m_Exception, exceptionLength);
        if (CrashFieldWriter writer = gState.m_Writer.load())
            writer(file, gState.m_WriterContext.load());
        fsync(file);
        close(file);
    }

    // Blocks until the report program has ended, so the crashed process still exists while it
    // runs. With an empty program path nothing is started and the record is all there is.
    void RunReportProgram(char* recordPath)
    {
        if (!gState.m_ReportProgram[0])
            return;
        char* arguments[] = { gState.m_ReportProgram, recordPath, nullptr };
        // The system call itself: the library's fork runs fork handlers (the
        // sanitizer's among them) that may take locks the crashed thread holds.
        pid_t child = static_cast<pid_t>(syscall(SYS_fork));
        if (child == 0) {
            execve(gState.m_ReportProgram, arguments, environ);
            // Reached only when execve failed. _exit skips the exit handlers and stream flushing
            // inherited from the parent.
            _exit(127);
        }
        if (child < 0)
            return;
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    }

    void EndWithSignal(int signal)
    {
        struct sigaction action { };
        // The default action has to be back before raise, or the signal would lead into
        // HandleSignal again.
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
        // The signal is blocked while its handler runs: it arrives when the handler
        // returns, and a fault that repeats on return meets the default action too.
        raise(signal);
    }

    void HandleSignal(int signal, siginfo_t* info, void* context)
    {
        int savedErrno = errno;
        if (gState.m_Entered.exchange(true)) {
            // A second crash, or one inside this handler.
            EndWithSignal(signal);
            return;
        }
        // Loaded once, so that the record path and the folder come from the same slot even if
        // SetCrashFolder runs meanwhile.
        int path = gState.m_CurrentPath.load();
        WriteRecord(
            signal, info, static_cast<ucontext_t const*>(context), gState.m_RecordPaths[path], gState.m_Folders[path]);
        RunReportProgram(gState.m_RecordPaths[path]);
        EndWithSignal(signal);
        errno = savedErrno;
    }

    // Runs as ordinary code, not inside a signal handler, so it may allocate and throw. An
    // uncaught std::runtime_error with the message "bad file" is kept as "std::runtime_error: bad
    // file".
    void HandleTerminate()
    {
        // Keeps what the exception says for the record, then aborts into the handler.
        std::string text;
        if (std::exception_ptr current = std::current_exception()) {
            int status = 0;
            std::type_info* type = abi::__cxa_current_exception_type();
            // The result is a malloc'd buffer or null; on null the raw type name is used, and free
            // accepts the null.
            char* name = type ? abi::__cxa_demangle(type->name(), nullptr, nullptr, &status) : nullptr;
            text = name ? name : (type ? type->name() : "unknown type");
            std::free(name);
            try {
                // Throwing the exception again gives access to what(); a type not derived from
                // std::exception is recorded by its name alone.
                std::rethrow_exception(current);
            } catch (std::exception const& error) {
                text += std::string(": ") + error.what();
            } catch (...) {
            }
        } else {
            text = "terminate called without an active exception";
        }
        CopyText(gState.m_Exception, PathCapacity, text);
        gState.m_ExceptionLength.store(strlen(gState.m_Exception));
        std::abort();
    }

    struct SignalStack {
        void* m_Memory = nullptr;
        ~SignalStack()
        {
            if (!m_Memory)
                return;
            // Must be disabled before the memory is unmapped, or a later signal on this thread
            // would be delivered onto a stack that is gone.
            stack_t none{};
            none.ss_flags = SS_DISABLE;
            sigaltstack(&none, nullptr);
            munmap(m_Memory, SignalStackSize);
        }
    };

    thread_local SignalStack tSignalStack;

    // The folder "logs" gives "logs/" and "logs/crash.rec"; an empty one gives "." and
    // "crash.rec".
    void SetPaths(std::string const& folder)
    {
        int next = 1 - gState.m_CurrentPath.load();
        std::string base = folder.empty() ? std::string() : folder;
        if (!base.empty() && base.back() != '/')
            base += '/';
        CopyText(gState.m_Folders[next], PathCapacity, base.empty() ? std::string(".") : base);
        CopyText(gState.m_RecordPaths[next], PathCapacity, base + "crash.rec");
        gState.m_CurrentPath.store(next);
    }

}

// SIGSEGV is decided by nearStack alone, other signals by the table. When the result is false,
// name and code are left unchanged.
bool GetCrashName(int32_t signal, int32_t signalCode, bool nearStack, std::string& name, uint32_t& code)
{
    struct Entry {
        int m_Signal;
        int m_Code; // 0: any code
        char const* m_Name;
        uint32_t m_Classic;
    };
    // The first match wins, so rows with a specific code stand before their signal's catch-all:
    // SIGBUS with BUS_ADRALN is a misalignment, with another code an In Page Error. SIGFPE has no
    // catch-all, so an unlisted code gives false.
    static Entry const entries[] = {
        { SIGBUS, BUS_ADRALN, "Data Type Misalignment", 0x80000002 },
        { SIGBUS, 0, "In Page Error", 0xC0000006 },
        { SIGILL, ILL_PRVOPC, "Privileged Instruction", 0xC0000096 },
        { SIGILL, ILL_PRVREG, "Privileged Instruction", 0xC0000096 },
        { SIGILL, 0, "Illegal Instruction", 0xC000001D },
        { SIGFPE, FPE_INTDIV, "Integer Divide by Zero", 0xC0000094 },
        { SIGFPE, FPE_INTOVF, "Integer Overflow", 0xC0000095 },
        { SIGFPE, FPE_FLTDIV, "Divide by Zero", 0xC000008E },
        { SIGFPE, FPE_FLTOVF, "Float Overflow", 0xC0000091 },
        { SIGFPE, FPE_FLTUND, "Float Underflow", 0xC0000093 },
        { SIGFPE, FPE_FLTRES, "Float Inexact Result", 0xC000008F },
        { SIGFPE, FPE_FLTINV, "Float Invalid Operation", 0xC0000090 },
        { SIGFPE, FPE_FLTSUB, "Array Bounds Exceeded", 0xC000008C },
        { SIGTRAP, TRAP_TRACE, "Single step", 0x80000004 },
        { SIGTRAP, 0, "Breakpoint", 0x80000003 },
    };
    if (signal == SIGSEGV) {
        name = nearStack ? "Stack Overflow" : "Access Violation";
        code = nearStack ? 0xC00000FD : 0xC0000005;
        return true;
    }
    for (Entry const& entry : entries) {
        if (entry.m_Signal == signal && (entry.m_Code == 0 || entry.m_Code == signalCode)) {
            name = entry.m_Name;
            code = entry.m_Classic;
            return true;
        }
    }
    return false;
}

std::string GetSignalName(int32_t signal)
{
    // Gives "SEGV" without the prefix, or null for a number it does not know, which is then
    // returned as digits.
    char const* abbreviation = sigabbrev_np(signal);
    return abbreviation ? std::string("SIG") + abbreviation : std::to_string(signal);
}

std::string GetProgramPath()
{
    char path[PathCapacity];
    // readlink adds no terminator, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

void WriteCrashField(int file, uint32_t tag, void const* bytes, size_t count)
{
    // CRASH_SIGNAL takes 12 bytes: tag 1, count 4 and the 4 bytes of the number. The clamped count
    // also limits what is written, so head and bytes agree.
    uint32_t head[2] = { tag, static_cast<uint32_t>(count > UINT32_MAX ? UINT32_MAX : count) };
    WriteAll(file, head, sizeof(head));
    WriteAll(file, bytes, head[1]);
}

void InstallCrashHandler(std::string const& reportProgram, std::string const& folder)
{
    if (gState.m_Installed.exchange(true))
        return;
    // What the handler reads is prepared before the first sigaction, because a signal may arrive
    // right after it.
    CopyText(gState.m_ReportProgram, PathCapacity, reportProgram);
    CopyText(gState.m_ProgramPath, PathCapacity, GetProgramPath());
    SetPaths(folder);
    backtrace(gState.m_Frames, MaxFrames);
    PrepareThreadForCrashes();

    struct sigaction action { };
    action.sa_sigaction = HandleSignal;
    // SA_ONSTACK selects the stack from PrepareThreadForCrashes; without it a stack overflow would
    // leave the handler no room to run.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < SignalCount; ++i)
        sigaction(CaughtSignals[i], &action, &gState.m_Previous[i]);
    gState.m_PreviousTerminate = std::set_terminate(HandleTerminate);
}

void UninstallCrashHandler()
{
    // m_Previous holds saved actions only after an install, so without one there is nothing to put
    // back.
    if (!gState.m_Installed.exchange(false))
        return;
    for (int i = 0; i < SignalCount; ++i)
        sigaction(CaughtSignals[i], &gState.m_Previous[i], nullptr);
    std::set_terminate(gState.m_PreviousTerminate);
}

bool IsCrashHandlerInstalled()
{
    return gState.m_Installed.load();
}

void SetCrashFolder(std::string const& folder)
{
    SetPaths(folder);
}

void SetCrashFieldWriter(CrashFieldWriter writer, void* context)
{
    // Cleared first, so that a crash between these stores skips the application's fields instead
    // of pairing the old writer with the new context.
    gState.m_Writer.store(nullptr);
    gState.m_WriterContext.store(context);
    gState.m_Writer.store(writer);
}

// A second call on a thread keeps the first stack. If mmap or sigaltstack fails, this call sets up
// no signal stack and reports nothing.
void PrepareThreadForCrashes()
{
    if (tSignalStack.m_Memory)
        return;
    void* memory = mmap(nullptr, SignalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = SignalStackSize;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(memory, SignalStackSize);
        return;
    }
    // Stored only after registration succeeded, so the destructor acts only on a stack the kernel
    // was told about.
    tSignalStack.m_Memory = memory;
}

}
