// Read-only file mappings on Windows. The file is opened sharing reads,
// writes and deletion, so other programs may go on using it; while a view
// of it exists the system refuses to shorten it, so no page of the view can
// vanish under the reader.
#include "platform/filemapping.h"

#include "platform/filestream.h"
#include "platform/windowsfiles.h"

namespace corvane {

namespace {

[[noreturn]] void failOpening(const QString &path)
{
    throw Error(cannotOpenMessage(path, systemReason(int(::GetLastError()))));
}

} // namespace

FileMapping FileMapping::openRead(const QString &path, int64_t length)
{
    // Only a regular file: the path may have been replaced by a folder or a
    // device since the file was read. Other programs may go on using it.
    windows::FileFacts facts;
    const windows::OwnedHandle file(windows::openExistingForReading(
        path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_ATTRIBUTE_NORMAL, facts));
    const int64_t size = length >= 0 ? length : facts.size;
    FileMapping mapping;
    // An empty file cannot be mapped, and needs no bytes.
    if (size > 0) {
        const windows::OwnedHandle section(::CreateFileMappingW(file.handle, nullptr, PAGE_READONLY, 0, 0, nullptr));
        if (!section.valid())
            failOpening(path);
        const void *data = ::MapViewOfFile(section.handle, FILE_MAP_READ, 0, 0, SIZE_T(size));
        if (!data)
            failOpening(path);
        mapping.data_ = static_cast<const char *>(data);
        mapping.size_ = size;
    }
    return mapping; // the view keeps the file's pages after both handles close
}

void FileMapping::release()
{
    if (data_)
        ::UnmapViewOfFile(data_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace corvane
