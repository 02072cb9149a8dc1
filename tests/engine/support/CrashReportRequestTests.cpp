/*
 * Checks the multipart HTTP request that carries a crash report, and the choice of the boundary
 * between its parts. Report supplies a small report that the tests extend. One test compares the
 * whole request, the next looks at the order of the parts and the length, and the last feeds
 * chosen random numbers to the boundary search.
 */
#include "engine/support/CrashReportRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// The user's text, the extra fields and the demo file are left unset, so the plain request has an
// empty usertext part and no demofile part.
CrashReport Report()
{
    CrashReport report;
    report.m_ProductName = "Floeward 2";
    report.m_ProductVersion = "2.0";
    report.m_ErrorTitle = "Exception at 000F:00001234";
    report.m_ErrorText = "Exception: Access Violation\r\n";
    report.m_SubmitHost = "reports.example:8080";
    return report;
}

// The names of the form's parts in order.
std::vector<std::string> PartNames(std::string const& request)
{
    std::vector<std::string> names;
    // Starting the marker at "form-data" keeps the name inside filename="..." from being taken for
    // another part.
    std::string const marker = "form-data; name=\"";
    for (size_t at = request.find(marker); at != std::string::npos; at = request.find(marker, at + 1)) {
        size_t start = at + marker.size();
        names.push_back(request.substr(start, request.find('"', start) - start));
    }
    return names;
}

}

TEST(CrashReportRequestTests, TheRequestIsTheFormByteForByte)
{
    // Each delimiter is two dashes and the boundary, so "--B" shows up as "----B", with two more
    // dashes after the last one.
    std::string request = BuildCrashReportRequest(Report(), "--B");
    std::string body
        = "----B\r\nContent-Disposition: form-data; name=\"prod\"\r\n\r\nFloeward 2\r\n"
          "----B\r\nContent-Disposition: form-data; name=\"version\"\r\n\r\n2.0\r\n"
          "----B\r\nContent-Disposition: form-data; name=\"usertext\"\r\n\r\n\r\n"
          "----B\r\nContent-Disposition: form-data; name=\"errortitle\"\r\n\r\nException at 000F:00001234\r\n"
          "----B\r\nContent-Disposition: form-data; name=\"errortext\"\r\n\r\n"
          "Exception: Access Violation\r\n\r\n"
          "----B--\r\n";
    EXPECT_EQ(request,
        "POST /brevant_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=--B\r\n"
        "User-Agent: Mozilla/4.0 (compatible; marrowby)\r\nHost: reports.example:8080\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

TEST(CrashReportRequestTests, ExtraFieldsComeFirstAndTheDemoFileSixth)
{
    CrashReport report = Report();
    // Given as zone, level but expected as level, zone: the extra fields come out sorted by name.
    report.m_ExtraFields = { { "zone", "3" }, { "level", "12" } };
    report.m_HasDemoFile = true;
    // The literal is split because \x01 would otherwise swallow the d and e of "demo" as
    // hexadecimal digits. The length 6 is needed because the text begins with a zero byte.
    report.m_DemoFile = std::string("\0\x01"
                                    "demo",
        6);
    std::string request = BuildCrashReportRequest(report, "XYZ");
    EXPECT_EQ(PartNames(request),
        (std::vector<std::string>{
            "level", "zone", "prod", "version", "usertext", "errortitle", "errortext", "demofile" }));
    EXPECT_NE(request.find("filename=\"marrowby.dmo\"\r\nContent-Type: application/octet-stream\r\n\r\n"
                  + report.m_DemoFile + "\r\n--XYZ--\r\n"),
        std::string::npos);
    // The length counts everything after the blank line that ends the head.
    size_t head = request.find("\r\n\r\n") + 4;
    // The 16 skips "Content-Length: ", and stoul stops at the line end after the digits.
    size_t length = request.find("Content-Length: ") + 16;
    EXPECT_EQ(std::stoul(request.substr(length)), request.size() - head);
}

TEST(CrashReportRequestTests, ABoundaryThatOccursInTheReportIsDrawnAgain)
{
    CrashReport report = Report();
    // The first two draws give the boundary that the demo file contains, so both are turned down
    // and the third is taken. Counting the draws shows that the search stops there.
    std::vector<uint64_t> draws = { 0x1234, 0x1234, 0xBEEF };
    size_t next = 0;
    auto random = [&] { return draws[next++]; };
    std::string first = std::string(27, '-') + "0000000000001234";
    report.m_HasDemoFile = true;
    report.m_DemoFile = "bytes " + first + " more";
    EXPECT_EQ(ChooseCrashReportBoundary(report, random), std::string(27, '-') + "000000000000beef");
    EXPECT_EQ(next, 3u);
}
