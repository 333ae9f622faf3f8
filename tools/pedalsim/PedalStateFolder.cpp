/*
 * Keeps the simulator's state between runs as three files in one folder: the mode as a JSON object
 * whose "mode" key is "normal" or "update", the file system as compact JSON, and the flash as raw
 * bytes. Every save writes through QSaveFile, so a file is replaced only when commit succeeds. An
 * empty path, or a folder that could not be created, makes the object invalid. Every load then
 * returns nullopt and every save returns false.
 */
#include "PedalStateFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {
const QString normalText = QStringLiteral("normal");
const QString updateText = QStringLiteral("update");
}

PedalStateFolder::PedalStateFolder(const QString &path) : m_path(path)
{
    // Clearing the path on failure makes isValid false, so no later call touches a folder that
    // does not exist.
    if (!m_path.isEmpty() && !QDir().mkpath(m_path))
        m_path.clear();
}

QString PedalStateFolder::filePath() const
{
    return m_path + QStringLiteral("/pedal.json");
}

std::optional<SimulatedPedal::Mode> PedalStateFolder::loadMode() const
{
    if (!isValid())
        return std::nullopt;
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Unparsable JSON or a missing key gives an empty string, which matches neither word and so
    // ends in nullopt.
    const QString mode = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("mode")).toString();
    if (mode == normalText)
        return SimulatedPedal::Mode::Normal;
    if (mode == updateText)
        return SimulatedPedal::Mode::FirmwareUpdate;
    return std::nullopt;
}

bool PedalStateFolder::saveMode(SimulatedPedal::Mode mode) const
{
    if (!isValid())
        return false;
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QJsonObject state;
    // Any mode other than Normal is written as "update".
    state.insert(QStringLiteral("mode"), mode == SimulatedPedal::Mode::Normal ? normalText : updateText);
    file.write(QJsonDocument(state).toJson());
    return file.commit();
}

std::optional<PedalFileSystem> PedalStateFolder::loadFileSystem() const
{
    if (!isValid())
        return std::nullopt;
    QFile file(m_path + QStringLiteral("/filesystem.json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Broken JSON yields a non-object document, so it is reported as nothing saved rather than as
    // an empty file system.
    if (!document.isObject())
        return std::nullopt;
    return PedalFileSystem::fromJson(document.object());
}

bool PedalStateFolder::saveFileSystem(const PedalFileSystem &fileSystem) const
{
    if (!isValid())
        return false;
    QSaveFile file(m_path + QStringLiteral("/filesystem.json"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(fileSystem.toJson()).toJson(QJsonDocument::Compact));
    return file.commit();
}

std::optional<QByteArray> PedalStateFolder::loadFlash() const
{
    if (!isValid())
        return std::nullopt;
    QFile file(m_path + QStringLiteral("/flash.bin"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives an empty array, not nullopt.
    return file.readAll();
}

bool PedalStateFolder::saveFlash(const QByteArray &contents) const
{
    if (!isValid())
        return false;
    QSaveFile file(m_path + QStringLiteral("/flash.bin"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(contents);
    return file.commit();
}
