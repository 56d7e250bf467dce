// The stack each thread of trd2html gets: its workers, its committer and a large page's writer.
#pragma once

#include <cstddef>

// None of those threads recurses or keeps large buffers on its stack.
inline constexpr std::size_t ThreadStackSize = std::size_t{1} << 20;

// Makes `ThreadStackSize` the stack of every thread started from here on. At the default of
// 8 MiB each, a process limited in address space spends it on stacks and has none left for
// the documents, which then fail one by one.
void UseSmallThreadStacks();
