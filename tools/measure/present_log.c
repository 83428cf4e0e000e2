/* Loaded into the game with LD_PRELOAD by window_frames.sh: notes when each frame reaches the
   display (whichever way the window shows it) and how long the showing took, as
   "start_ns duration_ns" lines of CLOCK_MONOTONIC in the file $FUNYAMO_PRESENT_LOG. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

/* The notes are kept in memory and written when the process ends, so that measuring the
   frames adds no write to the system per frame to the process's CPU time. */
enum { MaxNotes = 1 << 20 };
static long long (*notes)[2];
static int noted;

static long long now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void write_notes(void) {
    const char* path = getenv("FUNYAMO_PRESENT_LOG");
    FILE* log = fopen(path ? path : "/dev/null", "w");
    if (!log)
        return;
    for (int i = 0; i < noted; i++)
        fprintf(log, "%lld %lld\n", notes[i][0], notes[i][1]);
    fclose(log);
}

static void note(long long start) {
    if (!notes) {
        notes = malloc(sizeof *notes * MaxNotes);
        if (!notes)
            return;
        atexit(write_notes);
    }
    if (noted < MaxNotes) {
        notes[noted][0] = start;
        notes[noted][1] = now_ns() - start;
        noted++;
    }
}

#define WRAP(ret, name, params, args)                                                              \
    ret name params {                                                                              \
        static ret(*real) params;                                                                  \
        if (!real)                                                                                 \
            *(void**)&real = dlsym(RTLD_NEXT, #name);                                              \
        long long start = now_ns();                                                                \
        ret result = real args;                                                                    \
        note(start);                                                                               \
        return result;                                                                             \
    }

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    if (!real)
        *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    long long start = now_ns();
    real(renderer);
    note(start);
}
WRAP(int, SDL_UpdateWindowSurface, (SDL_Window * window), (window))
WRAP(int, SDL_UpdateWindowSurfaceRects, (SDL_Window * window, const SDL_Rect* rects, int count),
     (window, rects, count))
