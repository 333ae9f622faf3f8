/*
 * Holds the fixed table of known pedal models, looks models up by name or number, and derives the
 * port name a pedal shows.
 */
#include "PedalModels.h"

namespace PedalModels {

const QVector<PedalModel> &all()
{
    // Built once on first use; the references from all() and the pointers from byName() and
    // byNumber() point into this static table and stay valid for the rest of the program.
    static const QVector<PedalModel> models = [] {
        const QString ms = QStringLiteral("ZOOM MS Series");
        const QString g = QStringLiteral("ZOOM G Series");
        const QString msPlus = QStringLiteral("ZOOM MS Plus Series");
        // Each entry's number equals its index in the table, which byNumber() relies on.
        return QVector<PedalModel>{
            {0, "MS-50G", 0x58, 0x00, "3.10", ms},
            {1, "MS-60B", 0x5F, 0x00, "2.10", ms},
            {2, "MS-70CDR", 0x61, 0x00, "2.10", ms},
            {3, "G1on", 0x63, 0x00, "1.21", g},
            {4, "G1Xon", 0x64, 0x00, "1.21", g},
            {5, "B1on", 0x65, 0x00, "1.30", g},
            {6, "B1Xon", 0x66, 0x00, "1.30", g},
            {7, "G1on-AK", 0x71, 0x00, "1.21", g},
            {8, "G1Xon-K", 0x73, 0x00, "1.21", g},
            {9, "G1 Four", 0x6E, 0x0C, "2.00", g},
            {10, "G1X Four", 0x6E, 0x0D, "2.00", g},
            {11, "B1 Four", 0x6E, 0x0E, "2.00", g},
            {12, "B1X Four", 0x6E, 0x0F, "2.00", g},
            {13, "A1 Four", 0x6E, 0x11, "1.01", g},
            {14, "A1X Four", 0x6E, 0x12, "1.01", g},
            {15, "G3n", 0x6E, 0x02, "2.20", g},
            {16, "G3Xn", 0x6E, 0x03, "2.20", g},
            {17, "B3n", 0x6E, 0x04, "2.20", g},
            {18, "G5n", 0x6E, 0x00, "1.10", g},
            {19, "MS-50G+", 0x6E, 0x20, "1.00", msPlus},
            {20, "MS-60B+", 0x6E, 0x22, "1.00", msPlus},
            {21, "MS-70CDR+", 0x6E, 0x21, "1.00", msPlus},
            {22, "MS-200D+", 0x6E, 0x23, "1.00", msPlus},
        };
    }();
    return models;
}

const PedalModel *byName(const QString &name)
{
    // The first entry whose name matches, ignoring case, wins.
    for (const PedalModel &model : all())
        if (model.name.compare(name, Qt::CaseInsensitive) == 0)
            return &model;
    return nullptr;
}

const PedalModel *byNumber(int number)
{
    // Indexes the table directly, so any number outside 0 to 22 gives nullptr.
    return number >= 0 && number < all().size() ? &all().at(number) : nullptr;
}

QString portName(const PedalModel &model)
{
    // A client named X gives the port name "X MIDI 1".
    return model.clientName + QStringLiteral(" MIDI 1");
}

}
