#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class EffectIconModel;
class LibraryOptions;

// The icon workbench: finds the picture inside a library effect file, lets the
// user edit it in one of five pixel grids and writes it as PNG or compressed bytes.
class CustomEffectManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(EffectIconModel *effectIconModel READ effectIconModel NOTIFY effectIconModelChanged)
    Q_PROPERTY(int iconOffset READ iconOffset WRITE setIconOffset NOTIFY iconOffsetChanged)
    Q_PROPERTY(int iconLength READ iconLength WRITE setIconLength NOTIFY iconLengthChanged)
    Q_PROPERTY(int iconLengthHex READ iconLengthHex WRITE setIconLengthHex NOTIFY iconLengthHexChanged)

public:
    // The five grids, in the order they are kept (the first one is 128 x 64).
    enum IconModel { Icon_128x96 = 0, Icon_23x32, Icon_24x32, Icon_22x32, Icon_47x32 };
    Q_ENUM(IconModel)

    // What the workbench needs of an effect row: the path its bytes are read from
    // and the relative path of its picture. Both are empty for a row that does
    // not exist.
    struct EffectRowFiles {
        bool valid = false;
        QString effectFilePath;
        QString iconFile;
    };
    using EffectRowLookup = std::function<EffectRowFiles(int row)>;

    static CustomEffectManager *instance();

    // A workbench whose grid follows the generation of options (the program's when null).
    explicit CustomEffectManager(LibraryOptions *options = nullptr, QObject *parent = nullptr);
    ~CustomEffectManager() override;

    EffectIconModel *effectIconModel() const { return m_current; }
    EffectIconModel *iconModel(IconModel which) const { return m_models.value(which); }
    int iconOffset() const { return m_iconOffset; }
    int iconLength() const { return m_iconLength; }
    int iconLengthHex() const { return m_iconLengthHex; }

    // Replaces how rows are looked up (the library's current effect model by default).
    void setEffectRowLookup(EffectRowLookup lookup) { m_lookup = std::move(lookup); }
    // Folder the PNG files and "icon.hex" are written under ("<documents>/Stompvault").
    void setOutputFolder(const QString &folder) { m_outputFolder = folder; }
    QString outputFolder() const { return m_outputFolder; }

public slots:
    void setIconOffset(int value);
    void setIconLength(int value);
    void setIconLengthHex(int value);

    void startReadIconFromZdl(int effectIndex);
    void continueReadIconFromZdl();
    void findByPattern23x32(int effectIndex);
    void findByPattern24x32(int effectIndex);
    void findByPattern22x32(int effectIndex);
    void findByPattern47x32(int effectIndex);
    void saveIcon(int effectIndex);
    void calcIconSizeHex();
    void saveIconHex();

signals:
    void effectIconModelChanged();
    void iconOffsetChanged();
    void iconLengthChanged();
    void iconLengthHexChanged();

private:
    void followEffectGeneration();
    void setCurrentModel(IconModel which);
    void decode(const QByteArray &data);
    void findByPattern(IconModel which, int effectIndex);
    QByteArray readEffectFile(int effectIndex, bool *ok) const;
    EffectRowFiles lookup(int effectIndex) const;

    QVector<EffectIconModel *> m_models;
    EffectIconModel *m_current = nullptr;
    int m_iconOffset = 0;
    int m_iconLength = 0;
    int m_iconLengthHex = 0;
    int m_effectRow = -1;
    LibraryOptions *m_options;
    EffectRowLookup m_lookup;
    QString m_outputFolder;
};
