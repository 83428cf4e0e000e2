#include "resource_samples.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>

namespace {

FILE* samples = nullptr;

long ResidentKib() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    long size = 0, resident = -1;
    if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
        resident = -1;
    std::fclose(statm);
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Entries of /proc/self/fd, leaving out the one that reads it.
int OpenDescriptors() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int count = 0;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            count++;
    closedir(dir);
    return count - 1;
}

} // namespace

bool OpenResourceSamples(const std::string& path) {
    samples = std::fopen(path.c_str(), "w");
    if (!samples)
        return false;
    std::fputs("frame,rss_kib,open_files\n", samples);
    return true;
}

void SampleResources(int frame) {
    if (!samples)
        return;
    // The sample file itself is one of the descriptors counted; the same one every time.
    std::fprintf(samples, "%d,%ld,%d\n", frame, ResidentKib(), OpenDescriptors());
    std::fflush(samples);
}

void CloseResourceSamples() {
    if (samples)
        std::fclose(samples);
    samples = nullptr;
}
