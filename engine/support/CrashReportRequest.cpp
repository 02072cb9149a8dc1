/*
 * Turns a CrashReport into the bytes of one HTTP POST with a multipart form. The caller first
 * picks a boundary with ChooseCrashReportBoundary and then hands that same string to
 * BuildCrashReportRequest, which does not check it against the contents again.
 */
#include "engine/support/CrashReportRequest.h"

#include "engine/support/StringHelpers.h"

namespace Engine {

namespace {

    std::string Part(std::string const& boundary, std::string const& name, std::string const& value)
    {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    }

    bool Occurs(CrashReport const& report, std::string const& boundary)
    {
        for (auto const& field : report.m_ExtraFields)
            if (field.first.find(boundary) != std::string::npos || field.second.find(boundary) != std::string::npos)
                return true;
        // The host is not searched because it goes only into the request's head, where the
        // boundary separates nothing.
        for (std::string const* text : { &report.m_ProductName, &report.m_ProductVersion, &report.m_UserText,
                 &report.m_ErrorTitle, &report.m_ErrorText, &report.m_DemoFile })
            if (text->find(boundary) != std::string::npos)
                return true;
        return false;
    }

}

std::string ChooseCrashReportBoundary(CrashReport const& report, std::function<uint64_t()> const& random)
{
    // The loop ends only when a draw is absent from the report, so random has to vary between
    // calls. A draw of 0x1f gives the dashes followed by 000000000000001f.
    for (;;) {
        std::string boundary
            = std::string(27, '-') + FormatString("%016llx", static_cast<unsigned long long>(random()));
        if (!Occurs(report, boundary))
            return boundary;
    }
}

std::string BuildCrashReportRequest(CrashReport const& report, std::string const& boundary)
{
    std::string body;
    for (auto const& field : report.m_ExtraFields)
        body += Part(boundary, field.first, field.second);
    body += Part(boundary, "prod", report.m_ProductName);
    body += Part(boundary, "version", report.m_ProductVersion);
    body += Part(boundary, "usertext", report.m_UserText);
    body += Part(boundary, "errortitle", report.m_ErrorTitle);
    body += Part(boundary, "errortext", report.m_ErrorText);
    // The flag decides, not the contents: a recording that could not be read is still sent, as an
    // empty part.
    if (report.m_HasDemoFile)
        body += "--" + boundary
            + "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"marrowby.dmo\"\r\n"
              "Content-Type: application/octet-stream\r\n\r\n"
            + report.m_DemoFile + "\r\n";
    body += "--" + boundary + "--\r\n";

    // The head comes last because Content-Length needs the finished body's size, in bytes and
    // without the head. The boundary is named here without the two dashes that precede it in the
    // body.
    return "POST /brevant_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + boundary
        + "\r\nUser-Agent: Mozilla/4.0 (compatible; marrowby)\r\nHost: " + report.m_SubmitHost
        + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}
