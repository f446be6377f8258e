// Windows decides who may add a file to a folder by its access lists, which
// only the system can evaluate truthfully: a file is created in the folder,
// hidden, marked temporary and to be deleted when its handle closes. The
// system removes it on close, also when the program ends abruptly, so nothing
// is left behind.
#include "platform/creatable.h"

#include "platform/error.h"
#include "platform/filestream.h"
#include "platform/paths.h"
#include "platform/windowsfiles.h"

#include <QString>

namespace corvane {

namespace {

// 0 when a file can be added to the folder, else the error a create would meet.
DWORD folderRefusal(const QString &folder)
{
    // A missing folder, or a file in its place, fails the probe as it would
    // fail the create, with the same error.
    const QString base = folder.isEmpty() ? QStringLiteral(".\\") : path::includeTrailingDelimiter(folder);
    for (unsigned attempt = 0;; ++attempt) {
        const QString probe = base + QStringLiteral("~corvane-%1-%2.tmp").arg(::GetCurrentProcessId()).arg(attempt);
        const HANDLE handle = ::CreateFileW(windows::systemPath(probe).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                            CREATE_NEW,
                                            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY
                                                | FILE_FLAG_DELETE_ON_CLOSE,
                                            nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
            return 0;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS || attempt >= 16)
            return error;
    }
}

} // namespace

void refuseIfCannotCreate(const QString &path)
{
    const DWORD refusal = folderRefusal(path::extractFilePath(path));
    if (refusal == 0)
        return;
    // A folder that takes no new file still lets a file that stands there be
    // emptied and written where it is: opened for writing (and closed at
    // once, unchanged) to learn whether it may be.
    const std::wstring name = windows::systemPath(path);
    if (::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
            return;
        }
        throw Error(cannotCreateMessage(path, systemReason(int(::GetLastError()))));
    }
    throw Error(cannotCreateMessage(path, systemReason(int(refusal))));
}

} // namespace corvane
