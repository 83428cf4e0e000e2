#include "resource_samples.h"

#include <dirent.h>
#include <malloc.h>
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

// What the program's live allocations hold, in KiB: what a leak makes grow. Memory the
// allocator keeps after a free is resident but not counted here. -1 where the C library
// does not say.
long HeapInUseKib() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#else
    return -1;
#endif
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
    std::fputs("frame,rss_kib,open_files,heap_kib\n", samples);
    return true;
}

void SampleResources(int frame) {
    if (!samples)
        return;
    // The sample file itself is one of the descriptors counted; the same one every time.
    std::fprintf(samples, "%d,%ld,%d,%ld\n", frame, ResidentKib(), OpenDescriptors(),
                 HeapInUseKib());
    std::fflush(samples);
}

void CloseResourceSamples() {
    if (samples)
        std::fclose(samples);
    samples = nullptr;
}
