/* spawn_timer RUNS PROGRAM...
 * Starts each program RUNS times, in interleaved rounds so that all of them see the same machine
 * load, with standard input and output on /dev/null, and prints the median wall time of one run
 * of each, in microseconds, one line per program: "<microseconds> <program>". */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

static int by_value(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s RUNS PROGRAM...\n", argv[0]);
        return 2;
    }
    const int runs = atoi(argv[1]);
    const int count = argc - 2;
    double* times = malloc(sizeof(double) * (size_t)runs * (size_t)count);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    for (int round = 0; round < runs; ++round) {
        for (int p = 0; p < count; ++p) {
            char* child_argv[] = {argv[p + 2], NULL};
            pid_t pid;
            const double start = now_us();
            if (posix_spawn(&pid, argv[p + 2], &actions, NULL, child_argv, environ) != 0) {
                perror(argv[p + 2]);
                return 1;
            }
            int status;
            waitpid(pid, &status, 0);
            times[p * runs + round] = now_us() - start;
        }
    }
    for (int p = 0; p < count; ++p) {
        qsort(times + p * runs, (size_t)runs, sizeof(double), by_value);
        printf("%.1f %s\n", times[p * runs + runs / 2], argv[p + 2]);
    }
    free(times);
    return 0;
}
