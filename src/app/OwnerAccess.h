// What a replaced convert.ini needs so that its owner can still read and write it, each system
// its own (PosixOwnerAccess.cpp, Win32OwnerAccess.cpp).
#pragma once

#include <string>

// Called on the file at `path` just after it replaced the earlier one.
void KeepOwnerAccess(const std::string& path);
