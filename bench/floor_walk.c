/* The floor for a scan on Linux: walks a tree with getdents64 and one statx per entry on N threads
 * sharing one last-in-first-out stack of folders, and keeps nothing but sums. Whatever a real scanner
 * does beyond this is its own cost.
 *
 *   floor_walk PATH [THREADS]      (THREADS defaults to 8)
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

/* Layout of one record as the kernel writes it for the raw system call. Records vary in length and
   the name starts at byte 19, before the padded end of the struct, so step by d_reclen and not by
   sizeof. */
struct dirent64_ {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

/* Guards the stack, its two sizes, pending and the totals. */
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
static char** stack;
static size_t stackSize, stackCapacity;
/* Folders pushed but not yet finished, including those being read right now. An empty stack alone
   does not end the walk, since a busy worker may still push; pending at zero does. */
static long pending;
static long long totalFiles, totalFolders, totalBytes, totalSkipped;

/* Takes over the path strings but not the array holding them, which the caller reuses. A folder's
   children go in under one lock. */
static void pushAll(char** paths, size_t n)
{
    if (n == 0) return;
    pthread_mutex_lock(&lock);
    if (stackSize + n > stackCapacity) {
        /* Twice what is needed now: 10 paths on top of 60 give room for 140. */
        stackCapacity = (stackSize + n) * 2;
        stack = realloc(stack, stackCapacity * sizeof *stack);
        if (!stack) abort();
    }
    memcpy(stack + stackSize, paths, n * sizeof *paths);
    stackSize += n;
    pending += (long)n;
    pthread_cond_broadcast(&cond);
    pthread_mutex_unlock(&lock);
}

/* Hands the caller a path to free, or NULL once the walk is over. It sleeps while the stack is
   empty but some folder is still being read. */
static char* pop(void)
{
    pthread_mutex_lock(&lock);
    while (stackSize == 0 && pending > 0) pthread_cond_wait(&cond, &lock);
    char* path = stackSize > 0 ? stack[--stackSize] : NULL;
    pthread_mutex_unlock(&lock);
    return path;
}

static void finishOne(void)
{
    pthread_mutex_lock(&lock);
    /* The last folder wakes all sleepers, so that each one sees the end and leaves. */
    if (--pending == 0) pthread_cond_broadcast(&cond);
    pthread_mutex_unlock(&lock);
}

static void* worker(void* unused)
{
    (void)unused;
    /* One buffer per thread, kept off the thread's stack and aligned for the 8-byte fields of the
       records. */
    static __thread char buffer[65536] __attribute__((aligned(8)));
    long long files = 0, folders = 0, bytes = 0, skipped = 0;
    char** found = NULL;
    size_t foundCapacity = 0;
    char* path;
    while ((path = pop())) {
        /* With O_NOFOLLOW a path that is itself a symbolic link fails to open and counts as
           skipped, the starting path included. */
        const int fd = open(*path ? path : "/", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            ++skipped;
        } else {
            ++folders;
            size_t nFound = 0;
            const size_t pathLength = strlen(path);
            long n;
            while ((n = syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0) {
                for (long pos = 0; pos < n;) {
                    const struct dirent64_* d = (const struct dirent64_*)(buffer + pos);
                    /* Advanced before the continue below, which would otherwise loop on the same
                       record forever. */
                    pos += d->d_reclen;
                    const char* name = d->d_name;
                    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
                    struct statx st;
                    /* Looked up relative to the open folder, so the full path is not resolved
                       again. Links are not followed and count as files. */
                    if (statx(fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                              STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_MTIME | STATX_BLOCKS,
                              &st) != 0) {
                        ++skipped;
                    } else if (S_ISDIR(st.stx_mode)) {
                        const size_t nameLength = strlen(name);
                        /* Two extra bytes for the slash and the terminating zero: "/a" and "b"
                           need 5. An empty path gives "/b". */
                        char* child = malloc(pathLength + nameLength + 2);
                        if (!child) abort();
                        memcpy(child, path, pathLength);
                        child[pathLength] = '/';
                        memcpy(child + pathLength + 1, name, nameLength + 1);
                        if (nFound == foundCapacity) {
                            foundCapacity = foundCapacity ? foundCapacity * 2 : 64;
                            found = realloc(found, foundCapacity * sizeof *found);
                            if (!found) abort();
                        }
                        found[nFound++] = child;
                    } else {
                        ++files;
                        /* stx_blocks counts units of 512 bytes, so 8 blocks add 4,096. This is
                           allocated space, and a file with several hard links is added once per
                           name met. */
                        bytes += (long long)st.stx_blocks * 512;
                    }
                }
            }
            /* A listing that breaks off counts as both a folder and a skip; entries read before
               that stay in the sums. */
            if (n < 0) ++skipped;
            close(fd);
            /* Must come before finishOne: with one folder pending and 3 children, pending goes 1,
               4, 3. The other way round it would touch 0 and send the other workers home early. */
            pushAll(found, nFound);
        }
        free(path);
        /* Runs for folders that failed to open too, or pending would not reach zero and pop would
           wait forever. */
        finishOne();
    }
    free(found);
    pthread_mutex_lock(&lock);
    /* Added once per thread at its end, which keeps the lock out of the per-entry loop. */
    totalFiles += files;
    totalFolders += folders;
    totalBytes += bytes;
    totalSkipped += skipped;
    pthread_mutex_unlock(&lock);
    return NULL;
}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: %s PATH [THREADS]\n", argv[0]);
        return 2;
    }
    const int threads = argc == 3 ? atoi(argv[2]) : 8;
    /* Also catches text that is not a number, for which atoi gives 0. */
    if (threads < 1) {
        fprintf(stderr, "floor_walk: THREADS must be at least 1\n");
        return 2;
    }
    /* The root "/" is kept as the empty path so that children read "/name". */
    char* root = strdup(strcmp(argv[1], "/") == 0 ? "" : argv[1]);
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    /* Pushed before any thread starts, since a worker that found pending at 0 would quit at once.
       A worker frees the string. */
    pushAll(&root, 1);
    pthread_t* ids = calloc((size_t)threads, sizeof *ids);
    for (int i = 0; i < threads; ++i) pthread_create(&ids[i], NULL, worker, NULL);
    for (int i = 0; i < threads; ++i) pthread_join(ids[i], NULL);
    clock_gettime(CLOCK_MONOTONIC, &end);
    /* The nanosecond part may be negative and still sums correctly: from 1.9 to 3.1 is 2 - 0.8 =
       1.2. */
    const double seconds = (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9;
    printf("files=%lld folders=%lld skipped=%lld bytes=%lld seconds=%.3f threads=%d\n", totalFiles, totalFolders,
           totalSkipped, totalBytes, seconds, threads);
    free(ids);
    free(stack);
    return 0;
}
