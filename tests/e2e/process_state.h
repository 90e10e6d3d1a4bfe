#pragma once

#include <sys/types.h>

// What /proc says of a process of the test's.

// Whether it is in the system call of this number (a read, a lock's wait),
// which is where the user acts.
bool is_in_syscall(pid_t pid, long syscall_number);

// Whether it sleeps in the system call: only a signal or what it waits for
// wakes it.
bool is_asleep_in(pid_t pid, long syscall_number);

// Waits until it sleeps in the system call (it does so on its own time after
// being continued), five seconds at most: where the shell steps in.
void wait_until_asleep_in(pid_t pid, long syscall_number);

// Whether it holds a file lock.
bool holds_a_lock(pid_t pid);

// Its first child; -1 while it has none.
pid_t first_child_of(pid_t pid);
