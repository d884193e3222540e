// Renders pictures at 4x, each on the window's teal with its file name under it,
// into one PNG for review. Usage: contact_sheet <output.png> <picture>...

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

const int Scale = 4;
const int Columns = 8;
// 272 by 160 pixels: room for a picture of 64 by 32 at scale, with margins and a line for the
// name.
const int CellWidth = 64 * Scale + 16;
const int CellHeight = 32 * Scale + 32;

void drawCell(QPainter& painter, const QString& file, int index)
{
    const QImage image(file);
    // Cells fill row by row: index 9 is column 1 of row 1, with its origin at 280, 168.
    const QPoint origin((index % Columns) * CellWidth + 8, (index / Columns) * CellHeight + 8);
    painter.drawImage(QRect(origin, image.size() * Scale), image);
    painter.drawText(QRect(origin.x(), origin.y() + 32 * Scale + 2, CellWidth - 16, 20),
                     Qt::AlignLeft | Qt::AlignTop, QFileInfo(file).fileName());
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to be set before the application object, which chooses its platform when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: contact_sheet <output.png> <picture>...\n");
        return 2;
    }
    const QStringList files = args.mid(1);
    // Rounds up: 8 files take one row, 9 take two.
    const int rows = (int(files.size()) + Columns - 1) / Columns;
    QImage sheet(Columns * CellWidth, rows * CellHeight, QImage::Format_RGB32);
    sheet.fill(QColor(0, 128, 128));
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    for (int i = 0; i < files.size(); ++i)
        drawCell(painter, files[i], i);
    // Finishes the drawing before the image is saved.
    painter.end();
    return sheet.save(args[0]) ? 0 : 1;
}
