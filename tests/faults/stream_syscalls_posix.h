#pragma once
// The system calls of the file-stream layer as the fault-injection build of
// it calls them (platform/filestream_posix.cpp built with
// CORVANE_STREAM_FAULT_HOOKS). Each does what the system call does unless a
// test has planned a fault for it (stream_faults.h).
#include <sys/types.h>

namespace corvane::faults::sys {

int open(const char *path, int flags, mode_t mode = 0);
ssize_t read(int fd, void *buffer, size_t count);
ssize_t pread(int fd, void *buffer, size_t count, off_t offset);
ssize_t write(int fd, const void *buffer, size_t count);
int close(int fd);
ssize_t copy_file_range(int from, loff_t *fromOffset, int to, loff_t *toOffset, size_t count, unsigned flags);

} // namespace corvane::faults::sys
