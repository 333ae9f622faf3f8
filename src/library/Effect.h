/*
 * Exposes each attribute of an effect as a Qt property backed by a plain member, with a change
 * signal for every one except isFromResource. It also holds a list of EffectFile pointers and an
 * index that picks the current one. Reads return copies or a const reference, and writes go
 * through the setters in Effect.cpp. appendEffectFile, setCurrentEffectFileNumber and
 * setIsFromResource are neither slots nor property writers, so only C++ calls them. No setter
 * changes any field other than its own.
 */
#pragma once

#include "library/EffectFile.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

// One effect of the library: what the user sees and selects, the files that
// can be written for it, and what is known of its copy on the connected pedal.
class Effect : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(quint8 typeNumber READ typeNumber WRITE setTypeNumber NOTIFY typeNumberChanged)
    Q_PROPERTY(QString iconFile READ iconFile WRITE setIconFile NOTIFY iconFileChanged)
    Q_PROPERTY(QString iconFileUrl READ iconFileUrl WRITE setIconFileUrl NOTIFY iconFileUrlChanged)
    Q_PROPERTY(QString descriptionEng READ descriptionEng WRITE setDescriptionEng NOTIFY descriptionEngChanged)
    Q_PROPERTY(QString descriptionRus READ descriptionRus WRITE setDescriptionRus NOTIFY descriptionRusChanged)
    Q_PROPERTY(QString descriptionChs READ descriptionChs WRITE setDescriptionChs NOTIFY descriptionChsChanged)
    Q_PROPERTY(QStringList devicesContain READ devicesContain WRITE setDevicesContain NOTIFY devicesContainChanged)
    Q_PROPERTY(quint32 currentEffectFileNumber READ currentEffectFileNumber NOTIFY currentEffectFileNumberChanged)
    Q_PROPERTY(QVector<EffectFile *> effectFiles READ effectFiles NOTIFY effectFilesChanged)
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged)
    Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY lockedChanged)
    Q_PROPERTY(bool isFromResource READ isFromResource CONSTANT)
    Q_PROPERTY(bool available READ available WRITE setAvailable NOTIFY availableChanged)
    Q_PROPERTY(QString fileNameInDevice READ fileNameInDevice WRITE setFileNameInDevice NOTIFY fileNameInDeviceChanged)
    Q_PROPERTY(QString versionInDevice READ versionInDevice WRITE setVersionInDevice NOTIFY versionInDeviceChanged)
    Q_PROPERTY(quint32 m_byteSizeInDevice READ byteSizeInDevice WRITE setByteSizeInDevice NOTIFY byteSizeInDeviceChanged)
    Q_PROPERTY(quint32 m_pageSizeInDevice READ pageSizeInDevice WRITE setPageSizeInDevice NOTIFY pageSizeInDeviceChanged)
    Q_PROPERTY(bool versionUpdateAvailable READ versionUpdateAvailable WRITE setVersionUpdateAvailable NOTIFY versionUpdateAvailableChanged)
    Q_PROPERTY(bool smallSizeUpdateAvailable READ smallSizeUpdateAvailable WRITE setSmallSizeUpdateAvailable NOTIFY smallSizeUpdateAvailableChanged)
    Q_PROPERTY(bool skipVersionUpdate READ skipVersionUpdate WRITE setSkipVersionUpdate NOTIFY skipVersionUpdateChanged)
    Q_PROPERTY(bool skipSmallSizeUpdate READ skipSmallSizeUpdate WRITE setSkipSmallSizeUpdate NOTIFY skipSmallSizeUpdateChanged)
    Q_PROPERTY(quint8 defaultTypeNumber READ defaultTypeNumber WRITE setDefaultTypeNumber NOTIFY defaultTypeNumberChanged)
    Q_PROPERTY(QString defaultDescriptionEng READ defaultDescriptionEng WRITE setDefaultDescriptionEng NOTIFY defaultDescriptionEngChanged)
    Q_PROPERTY(QString defaultDescriptionRus READ defaultDescriptionRus WRITE setDefaultDescriptionRus NOTIFY defaultDescriptionRusChanged)
    Q_PROPERTY(QString defaultDescriptionChs READ defaultDescriptionChs WRITE setDefaultDescriptionChs NOTIFY defaultDescriptionChsChanged)
    Q_PROPERTY(Action action READ action WRITE setAction NOTIFY actionChanged)

public:
    // The pending pedal operation of a normal-mode write.
    enum Action { UndefinedAction = 0, NoneAction, UploadAction, UpdateAction, DeleteAction };
    // Q_ENUM registers Action with the meta-object system, so the action property can carry it and
    // QML sees it by its value names, such as UploadAction.
    Q_ENUM(Action)

    explicit Effect(QObject *parent = nullptr);

    QString name() const { return m_name; }
    QString type() const { return m_type; }
    quint8 typeNumber() const { return m_typeNumber; }
    QString iconFile() const { return m_iconFile; }
    QString iconFileUrl() const { return m_iconFileUrl; }
    QString descriptionEng() const { return m_descriptionEng; }
    QString descriptionRus() const { return m_descriptionRus; }
    QString descriptionChs() const { return m_descriptionChs; }
    QStringList devicesContain() const { return m_devicesContain; }
    // Read-only to QML, because the property has no WRITE; only C++ moves it through
    // setCurrentEffectFileNumber.
    quint32 currentEffectFileNumber() const { return m_currentEffectFileNumber; }
    // Returns a copy of the vector, but the EffectFile objects it points to are the same ones this
    // Effect holds.
    QVector<EffectFile *> effectFiles() const { return m_effectFiles; }
    // Avoids the copy. The reference lives as long as this Effect, but appendEffectFile can
    // reallocate the vector, so iterators taken from it must not be kept across an append.
    const QVector<EffectFile *> &effectFilesRef() const { return m_effectFiles; }
    bool checked() const { return m_checked; }
    bool locked() const { return m_locked; }
    bool isFromResource() const { return m_isFromResource; }
    bool available() const { return m_available; }
    QString fileNameInDevice() const { return m_fileNameInDevice; }
    QString versionInDevice() const { return m_versionInDevice; }
    quint32 byteSizeInDevice() const { return m_byteSizeInDevice; }
    quint32 pageSizeInDevice() const { return m_pageSizeInDevice; }
    bool versionUpdateAvailable() const { return m_versionUpdateAvailable; }
    bool smallSizeUpdateAvailable() const { return m_smallSizeUpdateAvailable; }
    bool skipVersionUpdate() const { return m_skipVersionUpdate; }
    bool skipSmallSizeUpdate() const { return m_skipSmallSizeUpdate; }
    quint8 defaultTypeNumber() const { return m_defaultTypeNumber; }
    QString defaultDescriptionEng() const { return m_defaultDescriptionEng; }
    QString defaultDescriptionRus() const { return m_defaultDescriptionRus; }
    QString defaultDescriptionChs() const { return m_defaultDescriptionChs; }
    Action action() const { return m_action; }

    // The file at currentEffectFileNumber, or null when the effect has none there.
    EffectFile *currentEffectFile() const;

    // Not a slot, so QML cannot call it; effectFilesChanged follows every call.
    void appendEffectFile(EffectFile *file);
    void setCurrentEffectFileNumber(quint32 value);
    void setIsFromResource(bool value);

public slots:
    // These are public slots, so each setter can be connected to a signal or called from QML.
    void setName(const QString &value);
    void setType(const QString &value);
    void setTypeNumber(quint8 value);
    void setIconFile(const QString &value);
    void setIconFileUrl(const QString &value);
    void setDescriptionEng(const QString &value);
    void setDescriptionRus(const QString &value);
    void setDescriptionChs(const QString &value);
    // Always signals, even for an equal list.
    void setDevicesContain(const QStringList &value);
    void setChecked(bool value);
    void setLocked(bool value);
    void setAvailable(bool value);
    void setFileNameInDevice(const QString &value);
    void setVersionInDevice(const QString &value);
    void setByteSizeInDevice(quint32 value);
    void setPageSizeInDevice(quint32 value);
    void setVersionUpdateAvailable(bool value);
    void setSmallSizeUpdateAvailable(bool value);
    void setSkipVersionUpdate(bool value);
    void setSkipSmallSizeUpdate(bool value);
    void setDefaultTypeNumber(quint8 value);
    void setDefaultDescriptionEng(const QString &value);
    void setDefaultDescriptionRus(const QString &value);
    void setDefaultDescriptionChs(const QString &value);
    void setAction(Action value);

signals:
    void nameChanged();
    void typeChanged();
    void typeNumberChanged();
    void iconFileChanged();
    void iconFileUrlChanged();
    void descriptionEngChanged();
    void descriptionRusChanged();
    void descriptionChsChanged();
    void devicesContainChanged();
    void currentEffectFileNumberChanged();
    void effectFilesChanged();
    void checkedChanged();
    void lockedChanged();
    void isFromResourceChanged();
    void availableChanged();
    void fileNameInDeviceChanged();
    void versionInDeviceChanged();
    void byteSizeInDeviceChanged();
    void pageSizeInDeviceChanged();
    void versionUpdateAvailableChanged();
    void smallSizeUpdateAvailableChanged();
    void skipVersionUpdateChanged();
    void skipSmallSizeUpdateChanged();
    void defaultTypeNumberChanged();
    void defaultDescriptionEngChanged();
    void defaultDescriptionRusChanged();
    void defaultDescriptionChsChanged();
    void actionChanged();

private:
    QString m_name;
    QString m_type;
    quint8 m_typeNumber = 0;
    QString m_iconFile;
    QString m_iconFileUrl;
    QString m_descriptionEng;
    QString m_descriptionRus;
    QString m_descriptionChs;
    QStringList m_devicesContain;
    // An index into m_effectFiles that starts at 0, which names the first file once one is
    // appended.
    quint32 m_currentEffectFileNumber = 0;
    // Kept in append order, and currentEffectFile() indexes it directly.
    QVector<EffectFile *> m_effectFiles;
    bool m_checked = false;
    bool m_locked = false;
    // Starts true, so an Effect counts as coming from a resource until setIsFromResource(false) is
    // called.
    bool m_isFromResource = true;
    // Starts true, while checked and locked start false.
    bool m_available = true;
    QString m_fileNameInDevice;
    QString m_versionInDevice;
    // The pedal-side byte and page sizes are stored as last set; nothing in this class relates
    // them to each other or to the sizes of any EffectFile.
    quint32 m_byteSizeInDevice = 0;
    quint32 m_pageSizeInDevice = 0;
    // The two update-available flags and the two skip flags are independent members: no setter
    // clears or sets one when another changes.
    bool m_versionUpdateAvailable = false;
    bool m_smallSizeUpdateAvailable = false;
    bool m_skipVersionUpdate = false;
    bool m_skipSmallSizeUpdate = false;
    // The default* members are kept beside the current type number and descriptions. The
    // current-value setters never touch them, so the two sets can differ.
    quint8 m_defaultTypeNumber = 0;
    QString m_defaultDescriptionEng;
    QString m_defaultDescriptionRus;
    QString m_defaultDescriptionChs;
    // UndefinedAction (0) is the starting value and stays distinct from NoneAction, so an action
    // that was never set can be told from one set to none.
    Action m_action = UndefinedAction;
};
