#include "library/DataFiles.h"

#include <QFile>
#include <QResource>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// Maps a file read-only so that its first page ends at a 2 MB boundary. The system's file
// cache may hold a file in pieces of up to 2 MB (all of it just after it was written); a
// read makes the whole piece around it resident when the piece lies within one 2 MB span of
// addresses. Mapped so, the piece at the start of the file (with the resource header that
// every file is opened by) straddles the boundary: reading the header makes a page
// resident, not up to 2 MB.
const uchar *mapOffAlignment(int fd, size_t size)
{
    const size_t piece = size_t(2) << 20;
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    void *reserved = ::mmap(nullptr, size + 2 * piece, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED)
        return nullptr;
    const quintptr start = quintptr(reserved);
    const quintptr target = (start + page + piece - 1) / piece * piece - page;
    void *data = ::mmap(reinterpret_cast<void *>(target), size, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0);
    // The reservation around the file is given back.
    const quintptr end = start + size + 2 * piece;
    const quintptr dataEnd = (target + size + page - 1) / page * page;
    ::munmap(reserved, target - start);
    ::munmap(reinterpret_cast<void *>(dataEnd), end - dataEnd);
    if (data == MAP_FAILED) {
        ::munmap(reinterpret_cast<void *>(target), dataEnd - target);
        return nullptr;
    }
    return static_cast<const uchar *>(data);
}
#endif

// Maps one resource file for the life of the program and offers its contents at the
// resource root.
bool mount(const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0 && info.st_size >= 20; // the header's size
    const size_t size = sized ? size_t(info.st_size) : 0;
    const uchar *data = sized ? mapOffAlignment(fd, size) : nullptr;
    ::close(fd);
    if (!data)
        return false;
    if (QResource::registerResource(data))
        return true;
    ::munmap(const_cast<uchar *>(data), size);
    return false;
#else
    return QResource::registerResource(path);
#endif
}

}

namespace DataFiles {

QStringList names()
{
    return {QStringLiteral("effects_zdl.dat"), QStringLiteral("icons_zdl.dat"),
            QStringLiteral("dependencies_zdl.dat"), QStringLiteral("common_zd2.dat"),
            QStringLiteral("effects_zd2.dat"), QStringLiteral("icons_zd2.dat"),
            QStringLiteral("zic.dat"), QStringLiteral("drums.dat"), QStringLiteral("firmware.dat"),
            QStringLiteral("icons_devices.dat")};
}

QString dataDirectory(const QString &executableDir)
{
    return executableDir + QStringLiteral("/../Resources/data/");
}

QStringList mountAll(const QString &directory)
{
    QStringList failed;
    for (const QString &name : names()) {
        if (!mount(directory + name))
            failed << name;
    }
    return failed;
}

}
