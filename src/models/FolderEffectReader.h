#pragma once

#include "models/EffectLibrarySet.h"
#include "library/ParsedEffectFile.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

class Effect;
class EffectFile;

// Reads the ZDL (generation 1) or ZD2 (generation 2) effect files of a folder
// and its subfolders into that generation's library, once at start-up. Every
// step goes to the debug log; a file that cannot be read or parsed is skipped.
class FolderEffectReader
{
public:
    using Log = std::function<void(const QString &)>;

    struct Tables {
        QHash<int, QString> typeNameByZdlTypeNumber;
        QHash<QString, QString> typeNameByDeviceType;
        quint32 defaultZicSize = 0;
    };

    FolderEffectReader(quint8 generation, EffectLibrarySet &set, const Tables &tables, Log log);

    // folderUrl: file URL of the folder. prefer: folder effects take over the lookup
    // entries of library effects with the same identifier. True when the folder held
    // at least one file with an effect file name, whether or not any was accepted.
    bool read(const QString &folderUrl, bool prefer);

private:
    QStringList collectFiles(const QString &folder) const;
    // The effect of one file, not yet in the library; null when the file is refused.
    Effect *readFile(const QString &path);
    void addToLibrary(Effect *effect, bool prefer);
    ParsedEffectFile parse(const QByteArray &data, const QString &fileName) const;
    void fillZdl(const QString &path, EffectFile *file);
    void fillZd2(const QString &path, const ParsedEffectFile &parsed, Effect *effect, EffectFile *file);
    void applySideFile(const QString &path, Effect *effect, EffectFile *file);
    // Why a folder file may not go to the pedal under this name; empty when it may.
    QString nameRefusal(const QString &inDeviceFileName) const;
    // Renames all but one of the accepted files that share an in-device name.
    void giveDistinctNames(const QVector<Effect *> &accepted);
    void log(const QString &text) const { m_log(text); }

    const quint8 m_generation;
    EffectLibrarySet &m_set;
    const Tables m_tables;
    const Log m_log;
};
