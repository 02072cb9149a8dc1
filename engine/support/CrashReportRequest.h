#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Engine {

// What a crash report sends to the crash-report server.
struct CrashReport {
    std::map<std::string, std::string> m_ExtraFields; // the application's own, sent first in name order
    std::string m_ProductName;
    std::string m_ProductVersion;
    std::string m_UserText;
    std::string m_ErrorTitle;
    std::string m_ErrorText;
    bool m_HasDemoFile = false;
    std::string m_DemoFile; // its bytes; empty when it could not be read
    std::string m_SubmitHost; // host, optionally ":" and a port
};

// The boundary of the report's form: 27 dashes and 16 hexadecimal digits drawn
// from random, drawn again while it occurs in any part of the report (the demo
// file is binary and may hold anything).
std::string ChooseCrashReportBoundary(CrashReport const& report, std::function<uint64_t()> const& random);

// The whole request (head and multipart body) that posts the report to
// "/brevant_error.php" on the report's host: the extra fields, "prod",
// "version", "usertext", "errortitle", "errortext" and, with a demo file,
// "demofile" (as "marrowby.dmo"), then the closing boundary.
std::string BuildCrashReportRequest(CrashReport const& report, std::string const& boundary);

}
