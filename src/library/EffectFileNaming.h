#pragma once

#include <QString>

// Names derived from the name of an effect file found in a folder.
namespace EffectFileNaming {

// The effect's name: the file name up to its first ".", at most 11 characters
// ("160_COMP-v1.01.ZDL" gives "160_COMP-v1").
QString displayName(const QString &fileName);

// The name the file gets in the pedal's file system: version and size suffixes
// removed from the stem, at most 8 characters, upper case, with the extension
// ("160_COMP-v1.01.ZDL" gives "160_COMP.ZDL", "BASSDRV-1.10_SH.ZD2" "BASSDRV.ZD2").
QString inDeviceFileName(const QString &fileName);

// "0x" and eight lower-case hexadecimal digits.
QString hexText(quint32 value);

// NAME with "~" and N at the end of its stem, the stem shortened so that the
// result keeps the 8.3 form ("160_COMP.ZDL" and 1 give "160_CO~1.ZDL").
QString numberedName(const QString &name, int n);

}
