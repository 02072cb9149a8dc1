#pragma once

// A console reporter that also keeps every benchmark's items per second by
// name, so that a program can print our rate beside its peers' at the end:
// "ours/<operation>" is compared with "<peer>/<operation>" for each peer.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(std::vector<Run> const& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (Run const& run : runs) {
            auto found = run.counters.find("items_per_second");
            if (found != run.counters.end())
                m_Rates[run.benchmark_name()] = found->second;
        }
    }

    // One line per operation: our Mpixels/s, each peer's, and ours / peer
    // (a "-" where a peer has no such operation).
    void PrintRatios(std::vector<std::string> const& peers) const
    {
        std::printf("\n%-44s %10s", "operation", "ours");
        for (std::string const& peer : peers)
            std::printf(" %10s", peer.c_str());
        for (std::string const& peer : peers)
            std::printf(" %10s", ("/" + peer).c_str());
        std::printf("\n");
        for (auto const& [name, rate] : m_Rates) {
            if (name.rfind("ours/", 0) != 0)
                continue;
            std::string operation = name.substr(5);
            std::printf("%-44s %10.1f", operation.c_str(), rate / 1e6);
            std::vector<double> peerRates;
            for (std::string const& peer : peers) {
                auto found = m_Rates.find(peer + "/" + operation);
                peerRates.push_back(found != m_Rates.end() ? found->second : 0.0);
                if (peerRates.back() > 0)
                    std::printf(" %10.1f", peerRates.back() / 1e6);
                else
                    std::printf(" %10s", "-");
            }
            for (double peerRate : peerRates) {
                if (peerRate > 0)
                    std::printf(" %10.2f", rate / peerRate);
                else
                    std::printf(" %10s", "-");
            }
            std::printf("\n");
        }
        std::printf("(Mpixels/s)\n");
    }

private:
    std::map<std::string, double> m_Rates;
};
