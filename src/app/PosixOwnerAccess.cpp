#include "OwnerAccess.h"

#include <sys/stat.h>

// The replacing file has the old one's mode; one its owner cannot read and write would never
// give the settings back, so it gets that much at least.
void KeepOwnerAccess(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & (S_IRUSR | S_IWUSR)) != (S_IRUSR | S_IWUSR)) {
        ::chmod(path.c_str(), (info.st_mode & 0777) | S_IRUSR | S_IWUSR);
    }
}
