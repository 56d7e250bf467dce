// An LD_PRELOAD library that makes chosen system calls of an unmodified program fail, for the
// calls that libfiu's preload does not reach (syncfs, linkat, renameat, O_TMPFILE opens) and
// for failures that need counting (the third write, the fsync of folders only). It also keeps a
// log of the steps that put pages in place, so that a test can tell what the program did and
// where a kill landed.
//
// PARSETTA_FAULTS holds rules separated by ";", each a call name and options separated by ",":
//     syncfs                          every syncfs fails with EIO
//     fsync,on=folder,errno=EROFS     every fsync of a folder fails with EROFS
//     write,on=file,after=2,times=1   the third write to a regular file fails, once
//     linkat,after=5,hold=30000       the sixth linkat waits 30 s first, then goes on
//     folder,name=sub,after=1,times=1,swap=../away
//                                     the second open of a folder named "sub" finds it moved
//                                     to "sub.moved" and a link to "../away" in its place
// Calls: fsync fdatasync syncfs write rename renameat renameat2 linkat tmpfile (an open or openat
// with O_TMPFILE) folder (any other open or openat with O_DIRECTORY) read. Options: after=N
// (matching calls that go through first), times=N (failures, all from then on when absent),
// errno=NAME or number (EIO when absent), on=file or on=folder (only descriptors or paths of that
// kind), hold=MS (wait instead of failing: a moment at which a test can kill the program),
// name=NAME (only paths whose last part is NAME), swap=TO (instead of failing, the path is renamed
// to PATH.moved and a link to TO put in its place before the call goes on: a folder swapped for a
// link at that very moment).
//
// PARSETTA_FAULT_LOG names a file that gets one line per step after it: "syncfs", "fsync file",
// "fsync folder", "rename", "renameat", "linkat", each followed by " failed" when it failed.
// Syncfs, the renames and linkat also log "CALL start" before they begin, and a held call logs
// "hold CALL" when it starts to wait, so that a test can tell where a kill landed.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

enum TCall {
    Fsync,
    Fdatasync,
    Syncfs,
    Write,
    Rename,
    Renameat,
    Renameat2,
    Linkat,
    Tmpfile,
    Folder,
    Read,
    Calls
};
static const char* const CallNames[Calls] = {"fsync",   "fdatasync", "syncfs",    "write",
                                             "rename",  "renameat",  "renameat2", "linkat",
                                             "tmpfile", "folder",    "read"};

enum TKind { AnyKind, FileKind, FolderKind };

struct TRule {
    enum TCall Call;
    enum TKind On;
    long After;
    long Times; // -1: every matching call after the first `After`
    int Error;
    long HoldMs;      // 0: fail instead of waiting
    long Seen;        // matching calls so far, counted atomically
    char Name[64];    // empty: any path
    char SwapTo[256]; // empty: fail instead of swapping
};

#define MaxRules 8
static struct TRule Rules[MaxRules];
static int RuleCount = 0;
static int LogFd = -1;

static const struct {
    const char* Name;
    int Value;
} ErrorNames[] = {{"EIO", EIO},     {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT},
                  {"EROFS", EROFS}, {"EPERM", EPERM},   {"EACCES", EACCES},
                  {"EXDEV", EXDEV}, {"EINVAL", EINVAL}, {"EOPNOTSUPP", EOPNOTSUPP},
                  {"EBADF", EBADF}, {"ENOMEM", ENOMEM}};

static int ErrorNumber(const char* text) {
    for (size_t i = 0; i < sizeof ErrorNames / sizeof ErrorNames[0]; ++i) {
        if (strcmp(text, ErrorNames[i].Name) == 0) {
            return ErrorNames[i].Value;
        }
    }
    return atoi(text) > 0 ? atoi(text) : EIO;
}

// Reads one rule such as "write,on=file,after=2"; a rule with an unknown call is left out.
static void ParseRule(char* text) {
    if (RuleCount == MaxRules) {
        return;
    }
    struct TRule rule = {Calls, AnyKind, 0, -1, EIO, 0, 0, "", ""};
    char* save = NULL;
    for (char* part = strtok_r(text, ",", &save); part != NULL; part = strtok_r(NULL, ",", &save)) {
        char* value = strchr(part, '=');
        if (value == NULL) {
            for (int call = 0; call < Calls; ++call) {
                if (strcmp(part, CallNames[call]) == 0) {
                    rule.Call = (enum TCall)call;
                }
            }
            continue;
        }
        *value++ = '\0';
        if (strcmp(part, "after") == 0) {
            rule.After = atol(value);
        } else if (strcmp(part, "times") == 0) {
            rule.Times = atol(value);
        } else if (strcmp(part, "errno") == 0) {
            rule.Error = ErrorNumber(value);
        } else if (strcmp(part, "hold") == 0) {
            rule.HoldMs = atol(value);
        } else if (strcmp(part, "name") == 0) {
            snprintf(rule.Name, sizeof rule.Name, "%s", value);
        } else if (strcmp(part, "swap") == 0) {
            snprintf(rule.SwapTo, sizeof rule.SwapTo, "%s", value);
        } else if (strcmp(part, "on") == 0) {
            rule.On = strcmp(value, "folder") == 0 ? FolderKind : FileKind;
        }
    }
    if (rule.Call != Calls) {
        Rules[RuleCount++] = rule;
    }
}

__attribute__((constructor)) static void ReadRules(void) {
    const char* rules = getenv("PARSETTA_FAULTS");
    if (rules != NULL) {
        char* copy = strdup(rules);
        char* save = NULL;
        for (char* rule = strtok_r(copy, ";", &save); rule != NULL;
             rule = strtok_r(NULL, ";", &save)) {
            ParseRule(rule);
        }
        free(copy);
    }
    const char* log = getenv("PARSETTA_FAULT_LOG");
    if (log != NULL) {
        // Not through our own wrappers: an open with O_TMPFILE is all they look at, and this is
        // none.
        LogFd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
}

// Sets `pointer` to the next definition of the function `name` (ours being the first). ISO C
// has no conversion from dlsym's object pointer to a function pointer; POSIX gives this one.
#define NEXT(pointer, name) (*(void**)(&(pointer)) = dlsym(RTLD_NEXT, name))

// One line, in one write: lines of several threads never mix.
static void Log(const char* step, const char* detail, int failed) {
    if (LogFd < 0) {
        return;
    }
    char line[96];
    const int length = snprintf(line, sizeof line, "%s%s%s%s\n", step, detail[0] ? " " : "", detail,
                                failed ? " failed" : "");
    static ssize_t (*realWrite)(int, const void*, size_t) = NULL;
    if (realWrite == NULL) {
        NEXT(realWrite, "write");
    }
    if (length > 0 && (size_t)length < sizeof line) {
        (void)realWrite(LogFd, line, (size_t)length);
    }
}

static enum TKind KindOfMode(mode_t mode) {
    return S_ISDIR(mode) ? FolderKind : S_ISREG(mode) ? FileKind : AnyKind;
}

static enum TKind KindOfFd(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 ? KindOfMode(info.st_mode) : AnyKind;
}

static enum TKind KindOfPath(int dirFd, const char* path) {
    struct stat info;
    return fstatat(dirFd, path, &info, AT_SYMLINK_NOFOLLOW) == 0 ? KindOfMode(info.st_mode)
                                                                 : AnyKind;
}

static const char* KindName(enum TKind kind) {
    return kind == FolderKind ? "folder" : kind == FileKind ? "file" : "";
}

static void Hold(const struct TRule* rule) {
    Log("hold", CallNames[rule->Call], 0);
    const struct timespec wait = {rule->HoldMs / 1000, (rule->HoldMs % 1000) * 1000000};
    nanosleep(&wait, NULL);
}

// True when the last part of `path` (trailing slashes aside) is `name`.
static int NameMatches(const char* name, const char* path) {
    size_t end = strlen(path);
    while (end > 1 && path[end - 1] == '/') {
        --end;
    }
    size_t start = end;
    while (start > 0 && path[start - 1] != '/') {
        --start;
    }
    return end - start == strlen(name) && strncmp(path + start, name, end - start) == 0;
}

// Puts a link to `to` where the entry `path` of `dirFd` was, which moves to PATH.moved.
static void Swap(int dirFd, const char* path, const char* to) {
    char moved[4096];
    snprintf(moved, sizeof moved, "%s.moved", path);
    int (*realRenameat)(int, const char*, int, const char*) = NULL;
    NEXT(realRenameat, "renameat");
    const int swapped =
        realRenameat(dirFd, path, dirFd, moved) == 0 && symlinkat(to, dirFd, path) == 0;
    Log("swap", path, !swapped);
}

// True when this call must fail; then errno is set. `kind` is the descriptor's or path's;
// `path` (in `dirFd`) the path the call names, or NULL.
static int InjectedAt(enum TCall call, enum TKind kind, int dirFd, const char* path) {
    for (int i = 0; i < RuleCount; ++i) {
        struct TRule* rule = &Rules[i];
        if (rule->Call != call || (rule->On != AnyKind && rule->On != kind) ||
            (rule->Name[0] != '\0' && (path == NULL || !NameMatches(rule->Name, path)))) {
            continue;
        }
        const long seen = __atomic_fetch_add(&rule->Seen, 1, __ATOMIC_SEQ_CST);
        if (seen < rule->After || (rule->Times >= 0 && seen >= rule->After + rule->Times)) {
            continue;
        }
        if (rule->HoldMs > 0) {
            Hold(rule);
            continue;
        }
        if (rule->SwapTo[0] != '\0' && path != NULL) {
            Swap(dirFd, path, rule->SwapTo);
            continue;
        }
        errno = rule->Error;
        return 1;
    }
    return 0;
}

static int Injected(enum TCall call, enum TKind kind) {
    return InjectedAt(call, kind, AT_FDCWD, NULL);
}

// A flush of a descriptor: fsync, fdatasync or syncfs.
static int Flush(enum TCall call, int fd) {
    const enum TKind kind = KindOfFd(fd);
    const char* detail = call == Syncfs ? "" : KindName(kind);
    if (call == Syncfs) {
        Log("syncfs start", "", 0);
    }
    int result = -1;
    if (!Injected(call, kind)) {
        int (*real)(int) = NULL;
        NEXT(real, CallNames[call]);
        result = real(fd);
    }
    const int error = errno;
    Log(CallNames[call], detail, result != 0);
    errno = error;
    return result;
}

int fsync(int fd) {
    return Flush(Fsync, fd);
}

int fdatasync(int fd) {
    return Flush(Fdatasync, fd);
}

int syncfs(int fd) {
    return Flush(Syncfs, fd);
}

ssize_t write(int fd, const void* bytes, size_t size) {
    static ssize_t (*real)(int, const void*, size_t) = NULL;
    if (real == NULL) {
        NEXT(real, "write");
    }
    if (RuleCount > 0 && fd != LogFd && Injected(Write, KindOfFd(fd))) {
        const int error = errno;
        Log("write", "file", 1);
        errno = error;
        return -1;
    }
    return real(fd, bytes, size);
}

ssize_t read(int fd, void* bytes, size_t size) {
    static ssize_t (*real)(int, void*, size_t) = NULL;
    if (real == NULL) {
        NEXT(real, "read");
    }
    if (RuleCount > 0 && Injected(Read, KindOfFd(fd))) {
        return -1;
    }
    return real(fd, bytes, size);
}

// A step that puts a page in place: rename or linkat, logged before and after.
#define PUBLISH_STEP(call, kind, realCall)                                                         \
    do {                                                                                           \
        Log(CallNames[call], "start", 0);                                                          \
        int result = -1;                                                                           \
        if (!Injected(call, kind)) {                                                               \
            result = realCall;                                                                     \
        }                                                                                          \
        const int error = errno;                                                                   \
        Log(CallNames[call], "", result != 0);                                                     \
        errno = error;                                                                             \
        return result;                                                                             \
    } while (0)

int rename(const char* from, const char* to) {
    int (*real)(const char*, const char*) = NULL;
    NEXT(real, "rename");
    PUBLISH_STEP(Rename, KindOfPath(AT_FDCWD, from), real(from, to));
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    int (*real)(int, const char*, int, const char*) = NULL;
    NEXT(real, "renameat");
    PUBLISH_STEP(Renameat, KindOfPath(fromDir, from), real(fromDir, from, toDir, to));
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    int (*real)(int, const char*, int, const char*, unsigned) = NULL;
    NEXT(real, "renameat2");
    PUBLISH_STEP(Renameat2, KindOfPath(fromDir, from), real(fromDir, from, toDir, to, flags));
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    int (*real)(int, const char*, int, const char*, int) = NULL;
    NEXT(real, "linkat");
    PUBLISH_STEP(Linkat, FileKind, real(fromDir, from, toDir, to, flags));
}

// O_TMPFILE includes O_DIRECTORY, so test both of its bits.
static int IsTmpfile(int flags) {
#ifdef O_TMPFILE
    return (flags & O_TMPFILE) == O_TMPFILE;
#else
    (void)flags;
    return 0;
#endif
}

// True when the open must fail: one with O_TMPFILE, or one of a folder.
static int OpenRefused(int dirFd, const char* path, int flags) {
    if (IsTmpfile(flags)) {
        return Injected(Tmpfile, FolderKind);
    }
    return (flags & O_DIRECTORY) != 0 && InjectedAt(Folder, KindOfPath(dirFd, path), dirFd, path);
}

// The mode argument is there only when the flags ask for a new file.
#define MODE_ARGUMENT(flags)                                                                       \
    mode_t mode = 0;                                                                               \
    if ((flags & O_CREAT) != 0 || IsTmpfile(flags)) {                                              \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        mode = va_arg(arguments, mode_t);                                                          \
        va_end(arguments);                                                                         \
    }

int open(const char* path, int flags, ...) {
    MODE_ARGUMENT(flags)
    if (OpenRefused(AT_FDCWD, path, flags)) {
        return -1;
    }
    int (*real)(const char*, int, ...) = NULL;
    NEXT(real, "open");
    return real(path, flags, mode);
}

int openat(int dirFd, const char* path, int flags, ...) {
    MODE_ARGUMENT(flags)
    if (OpenRefused(dirFd, path, flags)) {
        return -1;
    }
    int (*real)(int, const char*, int, ...) = NULL;
    NEXT(real, "openat");
    return real(dirFd, path, flags, mode);
}
