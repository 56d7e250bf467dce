// What the window's rules need from the system besides its controls, each binding giving its
// system's way.
#pragma once

#include <string>
#include <vector>

// The folder that holds the running program; empty when the system cannot tell.
std::string ProgramDir();

// The full path of the system's web browser; empty when there is none.
std::string FindWebBrowser();

// Starts `program` with `arguments` as a process of its own, without waiting for it; a program
// that cannot be started is not reported.
void StartProgram(const std::string& program, const std::vector<std::string>& arguments);
