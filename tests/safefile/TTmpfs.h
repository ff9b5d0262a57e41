// A small tmpfs of a test's own, for a drive that is full, nearly full or
// read-only. Mounting needs root; without it the test that wants one skips.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class TTmpfs
{
public:
    explicit TTmpfs(int kilobytes)
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        if (!FDir.isValid())
            FReason = QStringLiteral("no temporary folder");
        else if (::mount("tmpfs", Native(), "tmpfs", 0, options.constData()) != 0)
            FReason = QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
        else
            FMounted = true;
    }
    ~TTmpfs()
    {
        if (FMounted)
            ::umount2(Native(), MNT_DETACH);
    }

    bool Mounted() const { return FMounted; }
    QString Reason() const { return FReason; }
    QString Path() const { return FDir.path(); }
    QString File(const QString &name) const { return FDir.filePath(name); }

    bool MakeReadOnly()
    {
        return ::mount("tmpfs", Native(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Takes up the rest of the space with one filler file.
    void Fill()
    {
        QFile filler(File(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray chunk(1024, 'f');
        while (filler.write(chunk) == chunk.size() && filler.flush()) {
        }
    }
    // Gives back some of what Fill took, for a drive that is nearly full.
    void Free(int kilobytes)
    {
        QFile filler(File(QStringLiteral("filler")));
        filler.resize(qMax<qint64>(0, filler.size() - qint64(kilobytes) * 1024));
    }

private:
    const char *Native()
    {
        FNative = QFile::encodeName(FDir.path());
        return FNative.constData();
    }

    QTemporaryDir FDir;
    QByteArray FNative;
    QString FReason;
    bool FMounted = false;
};

