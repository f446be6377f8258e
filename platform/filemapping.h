#pragma once
// A whole file mapped read-only into memory: its bytes are the system's cached
// pages of the file, so they are neither copied nor held twice. Another
// program may go on writing the file; should it shorten the file, the bytes
// that are gone read as zeros instead of ending the program.
#include "platform/error.h"
#include "platform/filestream.h"

#include <QString>
#include <cstdint>

namespace corvane {

class FileMapping {
public:
    FileMapping() = default;
    // Maps the first `length` bytes of the file, or all of it when `length`
    // is negative. Pages are read when first touched. Raises "Cannot open
    // file "<path>". <reason>" when it cannot be opened or mapped.
    static FileMapping openRead(const QString &path, int64_t length = -1);
    // Maps the first `length` bytes of the file that the stream holds open,
    // so that the bytes are those of the very file the stream reads.
    static FileMapping mapOpenFile(const FileStream &file, int64_t length);

    FileMapping(FileMapping &&other) noexcept;
    FileMapping &operator=(FileMapping &&other) noexcept;
    FileMapping(const FileMapping &) = delete;
    FileMapping &operator=(const FileMapping &) = delete;
    ~FileMapping();

    const char *data() const { return data_; }
    // The bytes mapped.
    int64_t size() const { return size_; }

private:
    void release();
    // Maps `size` bytes of the open file (a descriptor or handle); the
    // system's error number when that fails, else 0.
    int map(intptr_t file, int64_t size);
    const char *data_ = nullptr;
    int64_t size_ = 0;
};

} // namespace corvane
