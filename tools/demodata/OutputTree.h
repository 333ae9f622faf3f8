#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Writes generated files into one folder per resource file and the .qrc lists
// that the resource compiler packs them from.
class OutputTree
{
public:
    explicit OutputTree(const QString &root);

    // Stores bytes under <root>/trees/<bundle>/<resourcePath>, to appear as ":/<resourcePath>".
    void add(const QString &bundle, const QString &resourcePath, const QByteArray &bytes);
    // Writes <root>/qrc/<bundle>.qrc for each bundle (an empty one for a bundle without files).
    void writeQrcFiles(const QStringList &bundles) const;

private:
    QString m_root;
    QMap<QString, QStringList> m_paths; // bundle -> resource paths, in order of adding
};

// Writes a file, creating its folder; stops the generator on failure.
void writeFile(const QString &path, const QByteArray &bytes);
