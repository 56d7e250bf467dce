#include "OwnerAccess.h"

// The replacing file is a new one with no read-only mark; of the earlier file it keeps only the
// security descriptor, which its owner may always change. Nothing is left to give back.
void KeepOwnerAccess(const std::string&) {}
