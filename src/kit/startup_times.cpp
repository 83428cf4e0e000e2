// The start-up report: with FUNYAMO_STARTUP_TIMES=1 in the environment, the steps of start-up
// and the moment the first frame reaches the display are printed on standard error, to find
// where the wait for the first frame goes. Without it, noting a step costs one test.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>

#include "kit/backend.h"
#include "kit/kit.h"

namespace {

struct StartupStep {
    const char* name;
    int64_t ns;
    int64_t cpuNs; // the process's processor time, which a busy machine disturbs less
};

struct StartupReport {
    int checked; // the environment was read
    int on;
    int reported;
    int count;
    StartupStep steps[32];
};
StartupReport report;

int64_t ClockNs(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

void NoteStartupStep(const char* step) {
    if (!report.checked) {
        const char* value = std::getenv("FUNYAMO_STARTUP_TIMES");
        report.on = value && value[0] == '1';
        report.checked = 1;
    }
    if (!report.on || report.reported || report.count >= static_cast<int>(std::size(report.steps)))
        return;
    report.steps[report.count++] =
        StartupStep{step, ClockNs(CLOCK_MONOTONIC), ClockNs(CLOCK_PROCESS_CPUTIME_ID)};
}

void ReportStartupSteps() {
    NoteStartupStep("first frame shown");
    if (!report.on || report.reported || report.count == 0)
        return;
    report.reported = 1;
    // Each step with the time it took since the one before (and the processor time of it),
    // the time since the first step and the moment it ended on the system's monotonic clock,
    // which a launcher can set against the moment it started the program; the first step
    // takes the processor time spent before it, loading the libraries included.
    const int64_t first = report.steps[0].ns;
    for (int i = 0; i < report.count; i++) {
        const StartupStep& s = report.steps[i];
        const StartupStep before = i > 0 ? report.steps[i - 1] : StartupStep{"", s.ns, 0};
        std::fprintf(stderr,
                     "funyamo: start-up: %-26s %7.1f ms (cpu %6.1f)  at %7.1f ms  (%lld ns)\n",
                     s.name, (s.ns - before.ns) / 1e6, (s.cpuNs - before.cpuNs) / 1e6,
                     (s.ns - first) / 1e6, static_cast<long long>(s.ns));
    }
}
