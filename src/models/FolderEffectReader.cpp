/*
 * Reads a folder tree of effect files of one generation into the library: ZDL when the generation
 * is 1, ZD2 otherwise. read collects the matching files, and readFile parses each one into an
 * Effect with one EffectFile. It fills in the icon and companion files, applies an optional JSON
 * side file and refuses in-device names that would harm the pedal. giveDistinctNames then
 * renumbers clashing in-device names across the accepted batch. Only after that does addToLibrary
 * append each effect to the model and index it. Each step writes to the log.
 */
#include "models/FolderEffectReader.h"

#include "library/PedalFileName.h"

#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "library/EffectFileNaming.h"
#include "models/EffectModel.h"
#include "library/EffectPicture.h"
#include "library/LibraryTables.h"
#include "library/Zd2Parser.h"
#include "library/ZdlParser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace {

// Side files are small JSON objects; anything larger is not read.
constexpr qint64 maxSideFileBytes = 1024 * 1024;
// Companion icon files: a header and at most 255 columns of 32 bands.
constexpr qint64 maxZicBytes = 1024 * 1024;

// Ends the closing log line of each file and of each run.
const QString lineBreak = QStringLiteral("\n");

// The first existing file among the path with its last four characters replaced
// by each suffix in turn; empty when none exists.
QString companion(const QString &path, const QStringList &suffixes)
{
    // Assumes a dot and three letters at the end. For "a/fx.zd2" the stem is "a/fx", and the
    // candidates become "a/fx" plus each suffix.
    const QString stem = path.left(path.size() - 4);
    for (const QString &suffix : suffixes)
        if (QFileInfo(stem + suffix).isFile())
            return stem + suffix;
    return {};
}

// The eight spellings of an extension, in the order they are tried.
QStringList caseVariants(const QString &extension)
{
    // Only the first three characters are used, so the extension must have at least three.
    const QString e = extension.toLower(); // three letters, e.g. "zic"
    auto word = [&](bool a, bool b, bool c) {
        return QStringLiteral(".") + (a ? e[0].toUpper() : e[0]) + (b ? e[1].toUpper() : e[1])
               + (c ? e[2].toUpper() : e[2]);
    };
    // Order: all lower case, one capital in each position, two capitals, then all capitals. "zic"
    // gives .zic .Zic .zIc .ziC .ZIc .ZiC .zIC .ZIC.
    return {word(0, 0, 0), word(1, 0, 0), word(0, 1, 0), word(0, 0, 1),
            word(1, 1, 0), word(1, 0, 1), word(0, 1, 1), word(1, 1, 1)};
}

}

FolderEffectReader::FolderEffectReader(quint8 generation, EffectLibrarySet &set, const Tables &tables, Log log)
    : m_generation(generation), m_set(set), m_tables(tables), m_log(std::move(log))
{
}

// Returns false only when the folder is missing or holds no matching file. A run in which every
// file is refused still returns true. prefer is passed on to addToLibrary.
bool FolderEffectReader::read(const QString &folderUrl, bool prefer)
{
    const bool zdl = m_generation == 1;
    const QString dashes(42, QLatin1Char('-'));
    log(dashes);
    log(zdl ? QStringLiteral("Start reading effects ZDL from folder")
            : QStringLiteral("Start reading effects ZD2 from folder"));
    log(dashes);

    // toLocalFile yields an empty string for a URL that is not a local file, and that case ends in
    // the folder error below.
    const QString folder = QUrl(folderUrl).toLocalFile();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        log((zdl ? QStringLiteral("Error: folder with ZDL effects not found or access denied")
                 : QStringLiteral("Error: folder with zd2 effects not found or access denied"))
            + lineBreak);
        return false;
    }

    const QStringList paths = collectFiles(folder);
    if (paths.isEmpty()) {
        log((zdl ? QStringLiteral("End reading effects ZDL: effects not found")
                 : QStringLiteral("End reading effects ZD2: effects not found"))
            + lineBreak);
        return false;
    }
    // Every file is read before any is added, so giveDistinctNames sees the whole batch when it
    // resolves clashing names.
    QVector<Effect *> accepted;
    for (const QString &path : paths)
        if (Effect *effect = readFile(path))
            accepted.append(effect);
    giveDistinctNames(accepted);
    for (Effect *effect : accepted)
        addToLibrary(effect, prefer);
    log((zdl ? QStringLiteral("Reading ZDL effects from folder complete")
             : QStringLiteral("Reading ZD2 effects from folder complete"))
        + lineBreak);
    return true;
}

QStringList FolderEffectReader::collectFiles(const QString &folder) const
{
    // ZDL lists all eight case spellings. ZD2 needs only four, because the digit has no case.
    const QStringList patterns =
        m_generation == 1
            ? QStringList{"*.zdl", "*.Zdl", "*.zDl", "*.zdL", "*.ZDl", "*.ZdL", "*.zDL", "*.ZDL"}
            : QStringList{"*.zd2", "*.Zd2", "*.zD2", "*.ZD2"};
    QStringList paths;
    // Hidden files are skipped; symbolic links to folders are not followed, so a
    // link back up the tree cannot make the walk endless.
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    return paths;
}

ParsedEffectFile FolderEffectReader::parse(const QByteArray &data, const QString &fileName) const
{
    // Each generation's parser gets its own table for turning a type into a type name.
    return m_generation == 1 ? ZdlParser::parse(data, fileName, m_tables.typeNameByZdlTypeNumber)
                             : Zd2Parser::parse(data, fileName, m_tables.typeNameByDeviceType);
}

Effect *FolderEffectReader::readFile(const QString &path)
{
    log(QStringLiteral("Start reading file ") + path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("Error opening file") + lineBreak);
        return nullptr;
    }
    // Stays null unless parsing succeeds and the in-device name passes nameRefusal. The caller
    // receives the new Effect.
    Effect *added = nullptr;
    // One byte past the limit is enough to tell a file that is too big.
    const QByteArray data = file.read(EffectFileLimits::maxBytes + 1);
    // The parser gets only the file name, not the path. Its log lines are forwarded before the
    // verdict is logged.
    const ParsedEffectFile parsed = parse(data, QFileInfo(path).fileName());
    for (const QString &line : parsed.log)
        log(line);
    if (!parsed.ok) {
        log(QStringLiteral("Effect NOT added"));
    } else {
        // The file starts with no type index, no type number and empty descriptions. It is marked
        // as supporting every model number of its generation.
        auto *effectFile = new EffectFile();
        effectFile->setInDeviceFileName(parsed.inDeviceFileName);
        effectFile->setEffectIndex(parsed.effectIndex);
        effectFile->setEffectIndexHex(parsed.effectIndexHex);
        effectFile->setFileName(path);
        effectFile->setVersion(parsed.version);
        effectFile->setShrinked(false);
        effectFile->setByteSize(parsed.byteSize);
        effectFile->setPageSize(parsed.pageSize);
        const QHash<QString, int> &models = m_generation == 1 ? DeviceManager::gen1ModelNumberByName()
                                                              : DeviceManager::gen2ModelNumberByName();
        for (int number : models)
            effectFile->setSupportedDevice(number, 1);
        effectFile->setTypeIndex(EffectFile::NoTypeIndex);
        effectFile->setTypeNumber(EffectFile::NoTypeNumber);
        effectFile->setDescriptionEng(QString());
        effectFile->setDescriptionRus(QString());
        effectFile->setDescriptionChs(QString());

        // Name, type and type number come from the parser, and the generation-specific fill can
        // still change the description and icon.
        auto *effect = new Effect();
        effect->setName(parsed.name);
        effect->setType(parsed.type);
        effect->setTypeNumber(parsed.typeNumber);
        if (m_generation == 1)
            fillZdl(path, effectFile);
        else
            fillZd2(path, parsed, effect, effectFile);
        effect->setDevicesContain({LibraryTables::fromFolderName()});
        effect->setIsFromResource(false);
        effect->setChecked(false);
        effect->setLocked(false);
        effect->appendEffectFile(effectFile);
        effect->setCurrentEffectFileNumber(0);
        // The pedal-side values and both update flags are cleared, since these describe a copy on
        // the pedal.
        effect->setVersionInDevice(QString());
        effect->setByteSizeInDevice(0);
        effect->setPageSizeInDevice(0);
        effect->setVersionUpdateAvailable(false);
        effect->setSmallSizeUpdateAvailable(false);
        // Defaults are taken from the values set so far, so a ZD2 description from fillZd2 becomes
        // the default description too. A side file's descriptions later replace both the value and
        // its default.
        effect->setDefaultTypeNumber(effect->typeNumber());
        effect->setDefaultDescriptionEng(effect->descriptionEng());
        effect->setDefaultDescriptionRus(effect->descriptionRus());
        effect->setDefaultDescriptionChs(effect->descriptionChs());

        // The side file shares the effect file's stem, and only the ".json" and ".JSON" spellings
        // are tried.
        const QString stem = path.left(path.lastIndexOf(QLatin1Char('.')));
        QString sideFile = stem + QStringLiteral(".json");
        if (!QFileInfo(sideFile).isFile())
            sideFile = stem + QStringLiteral(".JSON");
        if (QFileInfo(sideFile).isFile()) {
            // A ZD2 file copied from a pedal has one too: it keeps the file's name on the pedal.
            log(QStringLiteral("Json found - ") + sideFile);
            applySideFile(sideFile, effect, effectFile);
        } else if (m_generation == 1) {
            log(QStringLiteral("Json not found"));
        }

        // A name the pedal cannot take, or one of its own files, would damage what is on
        // the pedal: such a file is not offered for writing.
        const QString refusal = nameRefusal(effectFile->inDeviceFileName());
        if (!refusal.isEmpty()) {
            log(QStringLiteral("Error: in-device file name \"%1\" refused: %2")
                    .arg(effectFile->inDeviceFileName(), refusal));
            log(QStringLiteral("Effect NOT added"));
            delete effect;
            delete effectFile;
            file.close();
            log(QStringLiteral("Completed reading file") + lineBreak);
            return nullptr;
        }

        added = effect;
        log(QStringLiteral("Effect added"));
    }
    file.close();
    log(QStringLiteral("Completed reading file") + lineBreak);
    return added;
}

void FolderEffectReader::addToLibrary(Effect *effect, bool prefer)
{
    // Relies on readFile having appended exactly one EffectFile.
    const EffectFile *effectFile = effect->effectFiles().first();
    EffectModel *model = m_set.effectModel;
    // The row is read before the append, so it is the new effect's row.
    const int row = model->rowCount();
    model->appendEffect(effect);
    model->setAllEffectsCount(model->allEffectsCount() + 1);
    // The effect is appended and counted in every case; prefer decides only the lookups. If
    // library row 5 already has index X and the folder effect lands at row 120 with X, prefer maps
    // X and its in-device name to 120. Without prefer, X stays at 5.
    if (prefer || !m_set.effectIndexHash.contains(effectFile->effectIndex())) {
        m_set.effectIndexHash.insert(effectFile->effectIndex(), row);
        m_set.effectInDeviceFileNameHash.insert(effectFile->inDeviceFileName(), row);
    }
}

// Returns an empty string when the name is accepted, otherwise the reason. Checks run in order:
// PedalFileName::check, the pedal's own names, a case-insensitive match with the model's common
// files, then the generation's extension. For generation 2, "FX.zd2" passes the last check and
// "FX.ZDL" fails it.
QString FolderEffectReader::nameRefusal(const QString &inDeviceFileName) const
{
    const QString problem = PedalFileName::check(inDeviceFileName);
    if (!problem.isEmpty())
        return problem;
    if (PedalFileName::isPedalOwnedName(inDeviceFileName))
        return QStringLiteral("it is the name of a file that the pedal keeps beside the effects");
    const QMap<QString, BaseFile *> common = m_set.effectModel->commonFiles();
    for (auto it = common.cbegin(); it != common.cend(); ++it)
        if (it.key().compare(inDeviceFileName, Qt::CaseInsensitive) == 0)
            return QStringLiteral("it is the name of a file that the pedal keeps beside the effects");
    const QString extension = m_generation == 1 ? QStringLiteral(".ZDL") : QStringLiteral(".ZD2");
    if (!inDeviceFileName.endsWith(extension, Qt::CaseInsensitive))
        return QStringLiteral("an effect file's name ends in %1").arg(extension);
    return QString();
}

void FolderEffectReader::giveDistinctNames(const QVector<Effect *> &accepted)
{
    // Folder files whose names shorten to the same in-device name would overwrite each
    // other on the pedal. Within each such group the file first in path order keeps the
    // name, so that the choice does not depend on the order the file system lists them.
    QSet<QString> taken;
    // Names already in the model are reserved in upper case, so no renamed file matches them in
    // any spelling.
    for (const Effect *effect : m_set.effectModel->effects())
        for (const EffectFile *file : effect->effectFiles())
            taken.insert(file->inDeviceFileName().toUpper());
    // Grouping is by the upper-cased name, so "fx.zd2" and "FX.ZD2" fall into one group.
    QMap<QString, QVector<EffectFile *>> groups;
    for (const Effect *effect : accepted) {
        EffectFile *file = effect->effectFiles().first();
        // Every accepted name is reserved too, so a numbered name cannot take a name that another
        // group keeps.
        taken.insert(file->inDeviceFileName().toUpper());
        groups[file->inDeviceFileName().toUpper()].append(file);
    }
    for (QVector<EffectFile *> &group : groups) {
        if (group.size() < 2)
            continue;
        // Sorted by full path with QString's case-sensitive ordering; the first file after sorting
        // keeps its name.
        std::sort(group.begin(), group.end(),
                  [](const EffectFile *a, const EffectFile *b) { return a->fileName() < b->fileName(); });
        for (int i = 1; i < group.size(); ++i) {
            EffectFile *file = group[i];
            const QString old = file->inDeviceFileName();
            QString name;
            // Tries n = 1, 2 and so on until numberedName gives a name that is neither taken nor
            // refused. The empty starting name forces at least one try.
            for (int n = 1; name.isEmpty() || taken.contains(name.toUpper()) || !nameRefusal(name).isEmpty(); ++n)
                name = EffectFileNaming::numberedName(old, n);
            // Reserving the new name keeps later files in this group or another from receiving it.
            taken.insert(name.toUpper());
            file->setInDeviceFileName(name);
            log(QStringLiteral("In-device file name of %1 changed from %2 to %3: another file of the folder "
                               "has the same in-device name")
                    .arg(file->fileName(), old, name));
        }
    }
}

void FolderEffectReader::fillZdl(const QString &path, EffectFile *file)
{
    QString picture;
    // Drops the dot and three-letter extension to build the PNG names.
    const QString stem = path.left(path.size() - 4);
    // Both spellings are tried; a later one that opens replaces an earlier one.
    for (const QString &suffix : {QStringLiteral(".png"), QStringLiteral(".PNG")}) {
        QFile candidate(stem + suffix);
        // A PNG that exists but cannot be opened is only logged and leaves any earlier pick in
        // place.
        if (!candidate.exists())
            continue;
        if (candidate.open(QIODevice::ReadOnly))
            picture = candidate.fileName();
        else
            log(QStringLiteral("Icon file found, no cant read"));
    }
    if (picture.isEmpty()) {
        // Without a readable PNG, a fixed default icon path is used.
        picture = QStringLiteral("effects_zdl/icons/default.png");
        log(QStringLiteral("Icon file not found"));
    } else {
        log(QStringLiteral("Icon file: ") + picture);
    }
    file->setIconFile(picture);
}

void FolderEffectReader::fillZd2(const QString &path, const ParsedEffectFile &parsed, Effect *effect, EffectFile *file)
{
    // Stays empty unless ZIC decoding or the parsed icon chunk yields a URL.
    QString iconUrl;
    const QString zic = companion(path, caseVariants(QStringLiteral("zic")));
    if (!zic.isEmpty()) {
        file->setZicFile(zic);
        log(QStringLiteral("found ZIC: ") + zic);
        QFile zicFile(zic);
        if (!zicFile.open(QIODevice::ReadOnly)) {
            log(QStringLiteral("ZIC file read error"));
        } else {
            // The recorded sizes use the whole file's size, while at most maxZicBytes bytes are
            // handed to the decoder. Both sizes are set only when decoding returns "ok".
            const qint64 size = zicFile.size();
            const QByteArray bytes = zicFile.read(maxZicBytes);
            zicFile.close();
            const QString result = EffectPicture::decodeZic(bytes, &iconUrl);
            if (result == QLatin1String("ok")) {
                file->setZicByteSize(quint32(size));
                file->setZicPageSize(BaseFile::pageCountOf(quint32(size)));
                log(QStringLiteral("ZIC file successfully decoded"));
            } else {
                log(result);
            }
        }
    } else {
        log(QStringLiteral("ZIC file not found"));
        // With no companion ZIC, the built-in default and the size from the tables stand in for
        // it.
        file->setZicFile(QStringLiteral(":/effects_zd2/zic/default.ZIC"));
        file->setZicByteSize(m_tables.defaultZicSize);
        file->setZicPageSize(BaseFile::pageCountOf(m_tables.defaultZicSize));
        // A parsed icon chunk with a usable URL sets no icon file, and the effect shows the URL
        // instead.
        if (!parsed.hasIconChunk) {
            log(QStringLiteral("Icon label not found"));
            file->setIconFile(QStringLiteral("effects_zd2/icons/default.png"));
        } else {
            iconUrl = EffectPicture::iconChunkToUrl(parsed.iconChunk);
            if (iconUrl.isEmpty())
                file->setIconFile(QStringLiteral("effects_zd2/icons/default.png"));
        }
        log(QStringLiteral("Icon reading from file completed"));
    }
    // Set even when empty, so an effect with no decoded icon gets an empty URL.
    effect->setIconFileUrl(iconUrl);

    file->setNeedZir(false);
    const QString zir = companion(path, caseVariants(QStringLiteral("zir")));
    // A ZIR file is optional. needZir turns true only when one is found, and its size comes from
    // the file system without reading its content.
    if (!zir.isEmpty()) {
        const quint32 size = quint32(QFileInfo(zir).size());
        file->setNeedZir(true);
        file->setZirFile(zir);
        file->setZirByteSize(size);
        file->setZirPageSize(BaseFile::pageCountOf(size));
        log(QStringLiteral("ZIR: ") + zir);
    }
    if (file->zirFile().isEmpty())
        log(QStringLiteral("ZIR file not found"));

    // The parser's description is set here, before readFile copies the defaults, so it also
    // becomes the default description.
    effect->setDescriptionEng(parsed.description);
}

void FolderEffectReader::applySideFile(const QString &path, Effect *effect, EffectFile *file)
{
    QFile sideFile(path);
    if (!sideFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        log(QStringLiteral("Json file opening error") + lineBreak);
        return;
    }
    // A file over the limit is not read, and an empty buffer is handed to the parser instead.
    const QByteArray bytes = sideFile.size() > maxSideFileBytes ? QByteArray() : sideFile.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Only a top-level JSON object is used; an array or a scalar is refused.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        log(QStringLiteral("Json file parsing error") + lineBreak);
        return;
    }
    log(QStringLiteral("Json parsing ..."));
    const QJsonObject json = document.object();
    // A missing key and a JSON null count alike as absent. text gives an empty string for any
    // non-string value, so a number under "name" is logged as empty.
    auto absent = [&json](const char *key) {
        const QJsonValue value = json.value(QLatin1String(key));
        return value.isUndefined() || value.isNull();
    };
    auto text = [&json](const char *key) { return json.value(QLatin1String(key)).toString(); };

    if (absent("name")) {
        log(QStringLiteral("Name key not exist"));
    } else if (text("name").isEmpty()) {
        log(QStringLiteral("Name from jsonis empty"));
    } else {
        effect->setName(text("name"));
        log(QStringLiteral("Name from json: ") + effect->name());
    }

    if (absent("inDeviceFileName")) {
        log(QStringLiteral("InDeviceFileName key not exist"));
    } else if (text("inDeviceFileName").isEmpty()) {
        log(QStringLiteral("InDeviceFileName  from json is empty"));
    } else {
        // This name replaces the parsed one before readFile runs nameRefusal on it, so a bad name
        // here refuses the whole effect.
        file->setInDeviceFileName(text("inDeviceFileName"));
        log(QStringLiteral("InDeviceFileName from json: ") + file->inDeviceFileName());
    }

    if (absent("iconFile")) {
        log(QStringLiteral("IconFile key not exist"));
    } else if (!text("iconFile").isEmpty()) {
        // The icon path is taken relative to the side file's folder and used only if it is a file
        // that opens. An empty value is ignored without a log line.
        const QString picture = QFileInfo(path).path() + QLatin1Char('/') + text("iconFile");
        QFile candidate(picture);
        if (QFileInfo(picture).isFile() && candidate.open(QIODevice::ReadOnly)) {
            file->setIconFile(picture);
            log(QStringLiteral("Icon file from json: ") + picture);
        } else {
            log(QStringLiteral("Icon file from json found, no cant read, ") + picture);
        }
    }

    if (absent("descriptionEng")) {
        log(QStringLiteral("DescriptionEng key not exist"));
    } else if (text("descriptionEng").isEmpty()) {
        log(QStringLiteral("DescriptionEng from json is empty"));
    } else {
        effect->setDescriptionEng(text("descriptionEng"));
        effect->setDefaultDescriptionEng(text("descriptionEng"));
        log(QStringLiteral("DescriptionEng  from json: ") + text("descriptionEng"));
    }

    if (absent("descriptionRus")) {
        log(QStringLiteral("DescriptionRus key not exist"));
    } else if (text("descriptionRus").isEmpty()) {
        log(QStringLiteral("DescriptionRus  from json is empty"));
    } else {
        effect->setDescriptionRus(text("descriptionRus"));
        effect->setDefaultDescriptionRus(text("descriptionRus"));
        log(QStringLiteral("DescriptionRus from json: ") + text("descriptionRus"));
    }

    // Only the two shared dependency files of the first generation are accepted.
    auto accepted = [](const QString &name) {
        return name == QLatin1String("CMN_DRV.ZDL") || name == QLatin1String("CMN_BASS.ZDL");
    };
    const QString invalid = QStringLiteral("Dependencies  from json is empty or invalid");
    // Takes an array or a single string. Only exact, case-sensitive matches of the two names are
    // kept, and other entries are dropped silently. ["CMN_DRV.ZDL","X"] adds only CMN_DRV.ZDL. The
    // invalid message is logged only when the file's dependency list ends up empty.
    const QJsonValue dependencies = json.value(QLatin1String("dependencies"));
    if (absent("dependencies")) {
        log(QStringLiteral("Dependencies key not exist"));
    } else if (dependencies.isArray()) {
        for (const QJsonValue &entry : dependencies.toArray()) {
            if (accepted(entry.toString())) {
                file->addDependency(entry.toString());
                log(QStringLiteral("Dependencies from json: ") + entry.toString());
            }
        }
        if (file->dependenciesRef().isEmpty())
            log(invalid);
    } else if (accepted(dependencies.toString())) {
        file->addDependency(dependencies.toString());
        log(QStringLiteral("Dependencies from json: ") + dependencies.toString());
    } else {
        log(invalid);
    }
    log(QStringLiteral("Json parsing ended"));
}
