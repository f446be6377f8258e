// Read-only file mappings on Windows. The file is opened sharing reads,
// writes and deletion, so other programs may go on using it; while a view
// of it exists the system refuses to shorten it, so no page of the view can
// vanish under the reader.
#include "platform/filemapping.h"

#include "platform/filestream.h"
#include "platform/windowsfiles.h"

namespace corvane {

FileMapping FileMapping::openRead(const QString &path, int64_t length)
{
    // Only a regular file: the path may have been replaced by a folder or a
    // device since the file was read. Other programs may go on using it.
    windows::FileFacts facts;
    const windows::OwnedHandle file(windows::openExistingForReading(
        path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_ATTRIBUTE_NORMAL, facts));
    const int64_t size = length >= 0 ? length : facts.size;
    FileMapping mapping;
    if (const int reason = mapping.map(reinterpret_cast<intptr_t>(file.handle), size); reason != 0)
        throw Error(cannotOpenMessage(path, systemReason(reason)));
    return mapping; // the view keeps the file's pages after the handle closes
}

FileMapping FileMapping::mapOpenFile(const FileStream &file, int64_t length)
{
    FileMapping mapping;
    if (const int reason = mapping.map(reinterpret_cast<intptr_t>(file.nativeHandle()), length); reason != 0)
        throw Error(cannotOpenMessage(file.path(), systemReason(reason)));
    return mapping;
}

int FileMapping::map(intptr_t file, int64_t size)
{
    // An empty file cannot be mapped, and needs no bytes.
    if (size <= 0)
        return 0;
    const windows::OwnedHandle section(
        ::CreateFileMappingW(reinterpret_cast<HANDLE>(file), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!section.valid())
        return int(::GetLastError());
    const void *data = ::MapViewOfFile(section.handle, FILE_MAP_READ, 0, 0, SIZE_T(size));
    if (!data)
        return int(::GetLastError());
    data_ = static_cast<const char *>(data);
    size_ = size;
    return 0;
}

void FileMapping::release()
{
    if (data_)
        ::UnmapViewOfFile(data_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace corvane
