#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A resource tree made for one test: the given files (paths without ":/") are
// packed with rcc and mounted at the resource root until the fixture goes.
class ResourceFixture
{
public:
    explicit ResourceFixture(const QMap<QString, QByteArray> &files);
    ~ResourceFixture();
    bool isMounted() const { return m_mounted; }
    QString errorText() const { return m_error; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_rccFile;
    bool m_mounted = false;
    QString m_error;
};
