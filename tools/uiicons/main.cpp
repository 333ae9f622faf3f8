// Draws the interface's icons as white glyphs on a transparent ground; the QML tints them.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace {

using Draw = std::function<void(QPainter &, double)>;

// Strokes are white with round caps and joins. Callers pass a width as a fraction of s, so lines
// scale with the icon: at s = 20, pen(s * 0.1) is 2 px wide.
QPen pen(double width) { return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Draws the shackle as the upper half of an ellipse: Qt arc angles are in sixteenths of a degree,
// counterclockwise from three o'clock, so 0 to 180 * 16 is the top half. When open, the arc moves
// 0.18 s right and 0.04 s up, and only the left leg is drawn.
void padlock(QPainter &p, double s, bool open)
{
    p.setPen(pen(s * 0.1));
    p.setBrush(Qt::NoBrush);
    const QRectF shackle(s * 0.3, s * 0.1, s * 0.4, s * 0.45);
    if (open)
        p.drawArc(shackle.translated(s * 0.18, -s * 0.04), 0, 180 * 16);
    else
        p.drawArc(shackle, 0, 180 * 16);
    p.drawLine(QPointF(s * 0.3, s * 0.32), QPointF(s * 0.3, s * 0.45));
    if (!open)
        p.drawLine(QPointF(s * 0.7, s * 0.32), QPointF(s * 0.7, s * 0.45));
    // The body is filled with no pen, so the stroke does not widen its outline. It starts at 0.45
    // s, where the legs end. At s = 20 it spans x 4 to 16 and y 9 to 18, with 1.2 px corners.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(s * 0.2, s * 0.45, s * 0.6, s * 0.45), s * 0.06, s * 0.06);
}

// Draws a shaft down the centre from 0.15 s to 0.7 s. The two head strokes, each reaching 0.25 s
// down or up, go on the end that up selects. The upload and write icons use up; the import and
// down_updates icons use down.
void arrow(QPainter &p, double s, bool up)
{
    p.setPen(pen(s * 0.12));
    const double top = s * 0.15, bottom = s * 0.7;
    p.drawLine(QPointF(s * 0.5, top), QPointF(s * 0.5, bottom));
    if (up) {
        p.drawLine(QPointF(s * 0.5, top), QPointF(s * 0.25, top + s * 0.25));
        p.drawLine(QPointF(s * 0.5, top), QPointF(s * 0.75, top + s * 0.25));
    } else {
        p.drawLine(QPointF(s * 0.5, bottom), QPointF(s * 0.25, bottom - s * 0.25));
        p.drawLine(QPointF(s * 0.5, bottom), QPointF(s * 0.75, bottom - s * 0.25));
    }
    // The base line under the arrow is drawn in both directions.
    p.drawLine(QPointF(s * 0.18, s * 0.88), QPointF(s * 0.82, s * 0.88));
}

// The ring is inset 0.06 s, so a 0.07 s pen stays inside the square. The text is bold, centred in
// the whole square, and based on the painter's current font. The pixel size is truncated: at s =
// 48 it is int(28.8) = 28.
void circleWithText(QPainter &p, double s, const QString &text)
{
    p.setPen(pen(s * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    QFont f = p.font();
    f.setPixelSize(int(s * 0.6));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, text);
}

// Builds a sixteen-point outline, one point every pi / 8. The radius alternates between 0.46 s and
// 0.34 s, giving eight teeth. At s = 24 the radii are 11.04 and 8.16 px.
void gear(QPainter &p, double s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath path;
    const QPointF c(s / 2, s / 2);
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double r = (i % 2 == 0) ? s * 0.46 : s * 0.34;
        const QPointF pt = c + QPointF(qCos(a) * r, qSin(a) * r);
        // The first point starts the subpath; closeSubpath then joins the last point back to it.
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    // The hole is subtracted from the path rather than painted over, so the centre stays
    // transparent on the transparent ground.
    QPainterPath hole;
    hole.addEllipse(c, s * 0.15, s * 0.15);
    p.drawPath(path.subtracted(hole));
}

void page(QPainter &p, double s)
{
    p.setPen(pen(s * 0.08));
    p.setBrush(Qt::NoBrush);
    QPolygonF poly;
    poly << QPointF(s * 0.22, s * 0.08) << QPointF(s * 0.6, s * 0.08) << QPointF(s * 0.8, s * 0.28)
         << QPointF(s * 0.8, s * 0.92) << QPointF(s * 0.22, s * 0.92);
    p.drawPolygon(poly);
}

// Draws the outer body, then a shutter touching the top edge, then a label that sits on the bottom
// edge.
void floppy(QPainter &p, double s)
{
    p.setPen(pen(s * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76), s * 0.06, s * 0.06);
    p.drawRect(QRectF(s * 0.3, s * 0.12, s * 0.4, s * 0.22));
    p.drawRect(QRectF(s * 0.28, s * 0.55, s * 0.44, s * 0.33));
}

// The list is built once, on the first call, as a function-local static. Each entry pairs a file
// name with a pixel size and a draw function. main passes that size as s, so every coordinate is a
// fraction of the icon's side.
const QList<QPair<QString, QPair<int, Draw>>> &icons()
{
    static const QList<QPair<QString, QPair<int, Draw>>> list = {
        {"effects_24", {24, [](QPainter &p, double s) {
             p.setPen(pen(s * 0.08));
             // Three vertical lines stand at x 0.2, 0.5 and 0.8 s. Filled knobs sit at heights
             // 0.3, 0.5 and 0.7 s, so each knob is lower than the one before.
             for (int i = 0; i < 3; ++i) {
                 const double x = s * (0.2 + i * 0.3);
                 p.drawLine(QPointF(x, s * 0.1), QPointF(x, s * 0.9));
                 p.setBrush(Qt::white);
                 p.drawEllipse(QPointF(x, s * (0.3 + 0.2 * i)), s * 0.1, s * 0.1);
             }
         }}},
        {"fw_change_24", {24, [](QPainter &p, double s) {
             p.setPen(pen(s * 0.08));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(s * 0.25, s * 0.25, s * 0.5, s * 0.5));
             // Three pins stick out of each side of the square, at 0.35, 0.5 and 0.65 s along it.
             for (int i = 0; i < 3; ++i) {
                 const double o = s * (0.35 + i * 0.15);
                 p.drawLine(QPointF(o, s * 0.08), QPointF(o, s * 0.25));
                 p.drawLine(QPointF(o, s * 0.75), QPointF(o, s * 0.92));
                 p.drawLine(QPointF(s * 0.08, o), QPointF(s * 0.25, o));
                 p.drawLine(QPointF(s * 0.75, o), QPointF(s * 0.92, o));
             }
         }}},
        {"experimental_24", {24, [](QPainter &p, double s) {
             p.setPen(pen(s * 0.08));
             p.setBrush(Qt::NoBrush);
             QPolygonF flask;
             flask << QPointF(s * 0.38, s * 0.1) << QPointF(s * 0.38, s * 0.4) << QPointF(s * 0.15, s * 0.88)
                   << QPointF(s * 0.85, s * 0.88) << QPointF(s * 0.62, s * 0.4) << QPointF(s * 0.62, s * 0.1);
             // A polyline rather than a polygon, so the neck of the flask stays open at the top.
             p.drawPolyline(flask);
             p.drawLine(QPointF(s * 0.28, s * 0.62), QPointF(s * 0.72, s * 0.62));
         }}},
        {"custom_effects_24", {24, [](QPainter &p, double s) {
             p.setPen(pen(s * 0.08));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(s * 0.1, s * 0.2, s * 0.8, s * 0.6));
             p.drawLine(QPointF(s * 0.25, s * 0.65), QPointF(s * 0.45, s * 0.4));
             p.drawLine(QPointF(s * 0.45, s * 0.4), QPointF(s * 0.6, s * 0.55));
             p.drawLine(QPointF(s * 0.6, s * 0.55), QPointF(s * 0.75, s * 0.35));
         }}},
        {"settings_24", {24, [](QPainter &p, double s) { gear(p, s); }}},
        {"about_24", {24, [](QPainter &p, double s) { circleWithText(p, s, "i"); }}},
        {"down_updates_24", {24, [](QPainter &p, double s) { arrow(p, s, false); }}},
        {"info_48", {48, [](QPainter &p, double s) { circleWithText(p, s, "i"); }}},
        {"error_48", {48, [](QPainter &p, double s) { circleWithText(p, s, "!"); }}},
        {"question_48", {48, [](QPainter &p, double s) { circleWithText(p, s, "?"); }}},
        {"unavailable_96", {96, [](QPainter &p, double s) {
             p.setPen(pen(s * 0.06));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.6));
             p.drawLine(QPointF(s * 0.29, s * 0.71), QPointF(s * 0.71, s * 0.29));
         }}},
        {"delete_20", {20, [](QPainter &p, double s) {
             p.setPen(pen(s * 0.12));
             p.drawLine(QPointF(s * 0.22, s * 0.22), QPointF(s * 0.78, s * 0.78));
             p.drawLine(QPointF(s * 0.78, s * 0.22), QPointF(s * 0.22, s * 0.78));
         }}},
        {"upload_20", {20, [](QPainter &p, double s) { arrow(p, s, true); }}},
        {"update_20", {20, [](QPainter &p, double s) {
             p.setPen(pen(s * 0.11));
             p.setBrush(Qt::NoBrush);
             // The arc runs from 60 degrees through 280 degrees, leaving an 80 degree gap on the
             // right. Its start point is (0.5 + 0.32 cos 60, 0.5 - 0.32 sin 60), about (0.66,
             // 0.22) of s. That is where the two head strokes meet.
             p.drawArc(QRectF(s * 0.18, s * 0.18, s * 0.64, s * 0.64), 60 * 16, 280 * 16);
             p.drawLine(QPointF(s * 0.66, s * 0.22), QPointF(s * 0.82, s * 0.08));
             p.drawLine(QPointF(s * 0.66, s * 0.22), QPointF(s * 0.86, s * 0.32));
         }}},
        {"check_20", {20, [](QPainter &p, double s) {
             p.setPen(pen(s * 0.13));
             p.drawLine(QPointF(s * 0.15, s * 0.52), QPointF(s * 0.4, s * 0.76));
             p.drawLine(QPointF(s * 0.4, s * 0.76), QPointF(s * 0.85, s * 0.24));
         }}},
        {"lock_20", {20, [](QPainter &p, double s) { padlock(p, s, false); }}},
        {"unlock_20", {20, [](QPainter &p, double s) { padlock(p, s, true); }}},
        {"properties_20", {20, [](QPainter &p, double s) { circleWithText(p, s, "i"); }}},
        {"select_all_16", {16, [](QPainter &p, double s) {
             p.setPen(pen(s * 0.1));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
             p.drawLine(QPointF(s * 0.25, s * 0.5), QPointF(s * 0.42, s * 0.68));
             p.drawLine(QPointF(s * 0.42, s * 0.68), QPointF(s * 0.75, s * 0.3));
         }}},
        {"unselect_all_16", {16, [](QPainter &p, double s) {
             p.setPen(pen(s * 0.1));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
         }}},
        {"new_24", {24, [](QPainter &p, double s) {
             page(p, s);
             // Draws a plus centred at (0.51 s, 0.58 s) inside the page, using the pen that page
             // left set.
             p.drawLine(QPointF(s * 0.51, s * 0.4), QPointF(s * 0.51, s * 0.76));
             p.drawLine(QPointF(s * 0.33, s * 0.58), QPointF(s * 0.69, s * 0.58));
         }}},
        {"open_24", {24, [](QPainter &p, double s) {
             p.setPen(pen(s * 0.08));
             p.setBrush(Qt::NoBrush);
             QPolygonF folder;
             folder << QPointF(s * 0.08, s * 0.82) << QPointF(s * 0.08, s * 0.2) << QPointF(s * 0.38, s * 0.2)
                    << QPointF(s * 0.46, s * 0.3) << QPointF(s * 0.84, s * 0.3) << QPointF(s * 0.84, s * 0.45);
             p.drawPolyline(folder);
             QPolygonF lid;
             lid << QPointF(s * 0.08, s * 0.82) << QPointF(s * 0.24, s * 0.45) << QPointF(s * 0.95, s * 0.45)
                 << QPointF(s * 0.8, s * 0.82);
             p.drawPolygon(lid);
         }}},
        {"save_24", {24, [](QPainter &p, double s) { floppy(p, s); }}},
        {"save_as_24", {24, [](QPainter &p, double s) {
             // At 0.8 scale the floppy spans 0.096 s to 0.704 s, which leaves the lower right
             // corner free for the slanted stroke. The pen is reset because floppy set a width of
             // 0.064 s.
             floppy(p, s * 0.8);
             p.setPen(pen(s * 0.08));
             p.drawLine(QPointF(s * 0.55, s * 0.95), QPointF(s * 0.95, s * 0.55));
         }}},
        {"import_24", {24, [](QPainter &p, double s) { arrow(p, s, false); }}},
        {"write_24", {24, [](QPainter &p, double s) { arrow(p, s, true); }}},
        {"view_group_24", {24, [](QPainter &p, double s) {
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             // Squares at x 0.08, 0.38 and 0.68 s, each 0.24 s wide, end at 0.92 s. This matches
             // the full-width bars above and below.
             p.drawRect(QRectF(s * 0.08, s * 0.1, s * 0.84, s * 0.1));
             for (int i = 0; i < 3; ++i)
                 p.drawRect(QRectF(s * (0.08 + i * 0.3), s * 0.32, s * 0.24, s * 0.24));
             p.drawRect(QRectF(s * 0.08, s * 0.66, s * 0.84, s * 0.1));
         }}},
        {"view_flow_24", {24, [](QPainter &p, double s) {
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             for (int r = 0; r < 3; ++r)
                 for (int c = 0; c < 3; ++c)
                     p.drawRect(QRectF(s * (0.08 + c * 0.3), s * (0.08 + r * 0.3), s * 0.24, s * 0.24));
         }}},
        {"view_table_24", {24, [](QPainter &p, double s) {
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             // Rows start at 0.1, 0.32, 0.54 and 0.76 s and are 0.12 s high, so the last one ends
             // at 0.88 s.
             for (int r = 0; r < 4; ++r)
                 p.drawRect(QRectF(s * 0.08, s * (0.1 + r * 0.22), s * 0.84, s * 0.12));
         }}},
    };
    return list;
}

}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The output folder is the first argument, or "icons" relative to the working directory.
    // mkpath also creates missing parents and accepts a folder that already exists.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("icons");
    QDir().mkpath(out);
    for (const auto &icon : icons()) {
        const int size = icon.second.first;
        // The image is cleared to transparent, so unpainted pixels keep alpha 0. Antialiasing
        // leaves partial alpha only at the glyph edges.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        icon.second.second(painter, size);
        // Painting is ended before the image is saved.
        painter.end();
        // The first failed save returns 1 at once. Icons later in the list are not written, while
        // files already saved stay.
        if (!image.save(out + "/" + icon.first + ".png"))
            return 1;
    }
    return 0;
}
